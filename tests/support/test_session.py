#!/usr/bin/python3
"""Runs one test in a session of its own, away from the user's desktop session.

  test_session.py -- COMMAND...
  test_session.py --purge

CTest runs every test through this (tests/CMakeLists.txt). The test gets a folder of its own under
/tmp/ovt-<uid>/ holding its HOME (its cache folder, XDG_CACHE_HOME, in it), its runtime folder
(XDG_RUNTIME_DIR) and its TMPDIR,
and a session bus of its own on which no service can be started (so nothing the test does starts the
user's portal, keyring or accessibility services, or touches their files), with no display of the
user's. The folder and the bus go when the test ends, whether it passed or failed, and the shared
folder with the last of them. (The folders are in /tmp, with short names, rather than in the build: a
socket a test makes in its TMPDIR must stay within the 99 bytes libdbus allows a socket's path.) A test that CTest kills on time-out leaves
its folder behind: the next test run through this, or --purge (scripts/test.sh runs it after CTest),
removes it, since its owner is gone, and with it the socket in /tmp/.X11-unix of an X server killed
with the test: a program that starts one in the test's folder writes its display number in a file
named x-display there (realdisplay/xsession.py, realdisplay/orca_session.py), and the socket goes once
no server answers on it (until then the folder stays for a later purge). Exits with COMMAND's status (128 + the signal's number when a signal ended it).
"""
import ctypes
import os
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
OWNER = "owner"
X_SOCKETS = "/tmp/.X11-unix"
X_DISPLAY_MARK = "x-display"


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


def answers(path):
    probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    probe.settimeout(2)
    try:
        probe.connect(path)
        return True
    except socket.timeout:
        return True  # a server there, too busy to accept at once
    except OSError:
        return False
    finally:
        probe.close()


def remove_stale_x_sockets(folder):
    """Removes the sockets of the X servers started in `folder` that no longer answer. False while
    one of them still answers: its server has not ended yet, and the folder waits for a later purge.
    A socket made after the server's number was written belongs to a later server of another test."""
    settled = True
    for parent, _folders, files in os.walk(folder):
        if X_DISPLAY_MARK not in files:
            continue
        mark = os.path.join(parent, X_DISPLAY_MARK)
        try:
            written = os.stat(mark).st_mtime_ns
            with open(mark) as f:
                number = int(f.read().strip().lstrip(":"))
        except (OSError, ValueError):
            continue
        path = os.path.join(X_SOCKETS, "X%d" % number)
        try:
            found = os.lstat(path)
        except OSError:
            continue
        if not stat.S_ISSOCK(found.st_mode) or found.st_uid != os.getuid() or found.st_ctime_ns > written:
            continue
        if answers(path):
            settled = False
            continue
        try:
            os.unlink(path)
        except OSError:
            pass
    return settled


def remove_abandoned(root):
    """Folders whose test is no longer running (CTest killed it on time-out)."""
    for name in os.listdir(root):
        folder = os.path.join(root, name)
        try:
            with open(os.path.join(folder, OWNER)) as f:
                pid = int(f.read().strip())
        except (OSError, ValueError):
            # Not yet written by a test that is just starting, or not ours: left alone for a minute.
            try:
                if time.time() - os.stat(folder).st_mtime < 60:
                    continue
            except OSError:
                continue
            pid = None
        if (pid is None or not alive(pid)) and remove_stale_x_sockets(folder):
            shutil.rmtree(folder, ignore_errors=True)


def end_with_parent():
    """The bus ends with this wrapper, also when CTest kills it."""
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_PDEATHSIG = 1
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def start_bus(folder, runtime):
    socket = os.path.join(runtime, "bus")
    config = os.path.join(folder, "bus.conf")
    with open(config, "w") as f:
        f.write(BUS_CONFIG.format(socket=socket))
    bus = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=end_with_parent)
    deadline = time.monotonic() + 10
    while not os.path.exists(socket):
        if bus.poll() is not None or time.monotonic() > deadline:
            stop(bus)
            return None, "unix:path=" + socket  # an address that leads nowhere: still not the user's
        time.sleep(0.005)
    return bus, "unix:path=" + socket


def stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def remove_root_if_empty(root):
    try:
        os.rmdir(root)
    except OSError:
        pass  # another test's folder is still there, or it is gone already


def make_folder(root):
    for _ in range(10):
        os.makedirs(root, mode=0o700, exist_ok=True)
        try:
            return tempfile.mkdtemp(prefix="", dir=root)
        except FileNotFoundError:
            continue  # the last test of another run removed the shared folder just then
    raise OSError("cannot make a folder under " + root)


def main():
    args = sys.argv[1:]
    root = os.path.join("/tmp", "ovt-%d" % os.getuid())
    if args == ["--purge"]:
        if os.path.isdir(root):
            remove_abandoned(root)
            remove_root_if_empty(root)
        return 0
    if len(args) < 2 or args[0] != "--":
        print("usage: test_session.py -- COMMAND... | --purge", file=sys.stderr)
        return 2
    command = args[1:]
    if os.path.isdir(root):
        remove_abandoned(root)
    folder = make_folder(root)
    bus = child = None

    def on_signal(signum, _frame):
        if child is not None and child.poll() is None:
            child.send_signal(signum)
        raise SystemExit(128 + signum)

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    try:
        with open(os.path.join(folder, OWNER), "w") as f:
            f.write(str(os.getpid()))
        home, runtime, tmp = (os.path.join(folder, name) for name in ("home", "run", "t"))
        os.mkdir(home, 0o700)
        os.mkdir(runtime, 0o700)
        os.mkdir(tmp, 0o700)
        bus, address = start_bus(folder, runtime)
        env = dict(os.environ)
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "DISPLAY",
                     "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE",
                     "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"):
            env.pop(name, None)
        # The cache folder is named outright: Mesa (in the compositors and in Wayland clients) takes it
        # from XDG_CACHE_HOME, else from the account's home in the password database, never from HOME.
        env.update({"HOME": home, "XDG_CACHE_HOME": os.path.join(home, ".cache"), "XDG_RUNTIME_DIR": runtime,
                    "TMPDIR": tmp, "DBUS_SESSION_BUS_ADDRESS": address})
        child = subprocess.Popen(command, env=env)
        status = child.wait()
        return 128 - status if status < 0 else status
    finally:
        stop(child)
        stop(bus)
        remove_stale_x_sockets(folder)
        shutil.rmtree(folder, ignore_errors=True)
        remove_root_if_empty(root)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""A private X session for tests that read what a real screen shows.

  xsession.py [--size WxH] [--no-wm] -- COMMAND...

Starts Xvfb on a free display (-displayfd) with its framebuffer in a private directory (-fbdir), the
openbox window manager on it, then COMMAND with DISPLAY, QT_QPA_PLATFORM=xcb and OMBREVALTE_FRAMEBUFFER
(the xwd file holding exactly what the screen shows) set. COMMAND also gets a private configuration
and runtime directory, and a system bus address that leads nowhere, so a test never touches the
user's preferences or a real NetworkManager. Everything started is stopped on exit, also on failure
or signal. Exits with COMMAND's status, or 77 (skipped) when Xvfb or openbox is missing.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def start_xvfb(fbdir, size):
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-fbdir", fbdir, "-screen", "0", size + "x24",
         "-nolisten", "tcp", "-noreset", "+extension", "XTEST"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True)
    os.close(write_fd)
    number = b""
    deadline = time.monotonic() + 15
    while time.monotonic() < deadline and not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_fd)
    if not number.strip():
        server.kill()
        raise RuntimeError("Xvfb gave no display number")
    return server, ":" + number.decode().strip()


def start_openbox(env, home):
    ready = os.path.join(home, "openbox-ready")
    wm = subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch " + ready], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    deadline = time.monotonic() + 15
    while not os.path.exists(ready):
        if time.monotonic() > deadline or wm.poll() is not None:
            raise RuntimeError("openbox did not start")
        time.sleep(0.02)
    return wm


def stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--size", default="1600x1000")
    parser.add_argument("--no-wm", action="store_true")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command")
    if not shutil.which("Xvfb") or (not options.no_wm and not shutil.which("openbox")):
        print("xsession: Xvfb or openbox is not installed; skipped", file=sys.stderr)
        return 77

    home = tempfile.mkdtemp(prefix="ombrevalte-x-")
    server = wm = child = None

    def on_signal(signum, _frame):
        raise SystemExit(128 + signum)

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    try:
        fbdir = os.path.join(home, "fb")
        os.mkdir(fbdir)
        server, display = start_xvfb(fbdir, options.size)
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY"):
            env.pop(name, None)
        env.update({
            "DISPLAY": display,
            "QT_QPA_PLATFORM": "xcb",
            "XDG_SESSION_TYPE": "x11",
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_RUNTIME_DIR": runtime,
            "HOME": home,
            "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + os.path.join(home, "no-system-bus"),
            "OMBREVALTE_FRAMEBUFFER": os.path.join(fbdir, "Xvfb_screen0"),
        })
        if not options.no_wm:
            wm = start_openbox(env, home)
        child = subprocess.Popen(command, env=env)
        return child.wait()
    finally:
        stop(child)
        stop(wm)
        stop(server)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

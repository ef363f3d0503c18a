#!/usr/bin/python3
"""A second start of the program in the same session raises the first one's window and ends.

  second_start_check.py <ombrevalte executable>

Run by xsession.py (a private X display with openbox). Starts a session bus of its own (no service
to activate on it), starts the program with the demonstration, minimises its window, starts it again
with --show about, and checks that the second start ended at once with status 0, that one process of
the program remains, that the first window is shown again and is the active one, and that the About
window opened in the first process. Never touches the network: both starts pass --no-update-check.
"""
import os
import shutil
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


def xdotool(*args, env):
    result = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=30)
    return result.stdout.split() if result.returncode == 0 else []


def wait_for(predicate, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def window_state(window, env):
    """'normal', 'iconic' or 'withdrawn' from the window's WM_STATE, as xprop reads it."""
    result = subprocess.run(["xprop", "-id", window, "WM_STATE"], env=env, capture_output=True, text=True,
                            timeout=10)
    for state in ("Normal", "Iconic", "Withdrawn"):
        if "window state: " + state in result.stdout:
            return state.lower()
    return ""


def programs(executable, bus_address):
    """Process ids running this very executable in this check's session (its bus address in their
    environment): other tests may run the same build at the same time."""
    wanted = ("DBUS_SESSION_BUS_ADDRESS=" + bus_address).encode()
    found = []
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                if os.readlink("/proc/%s/exe" % pid) != executable:
                    continue
                with open("/proc/%s/environ" % pid, "rb") as f:
                    if wanted in f.read().split(b"\0"):
                        found.append(int(pid))
            except OSError:
                pass
    return sorted(found)


def main():
    executable = os.path.realpath(sys.argv[1])
    if not shutil.which("dbus-daemon") or not shutil.which("xdotool") or not shutil.which("xprop"):
        print("skipped: dbus-daemon, xdotool or xprop missing", file=sys.stderr)
        return 77
    work = tempfile.mkdtemp(prefix="second-start-")
    bus = first = second = None
    try:
        socket = os.path.join(work, "bus")
        config = os.path.join(work, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(socket=socket))
        bus = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(socket), 15, "the session bus")
        address = "unix:path=" + socket
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address)

        first = subprocess.Popen([executable, "--no-update-check", "--demo"], env=env)
        main_window = wait_for(lambda: xdotool("search", "--onlyvisible", "--pid", str(first.pid),
                                               "--name", "^Ombrevalte$", env=env), 60, "the first window")[0]
        xdotool("windowminimize", "--sync", main_window, env=env)
        wait_for(lambda: window_state(main_window, env) == "iconic", 15, "the window to be minimised")

        second = subprocess.Popen([executable, "--no-update-check", "--show", "about"], env=env)
        status = second.wait(timeout=30)
        assert status == 0, "the second start ended with status %d" % status
        assert first.poll() is None, "the first process ended"
        running = programs(executable, address)
        assert running == [first.pid], "processes of the program: %s" % running

        wait_for(lambda: window_state(main_window, env) == "normal", 15, "the first window to be shown again")
        wait_for(lambda: xdotool("search", "--onlyvisible", "--pid", str(first.pid), "--name", "propos",
                                 env=env), 15, "the About window in the first process")
        # The About window comes forward last; the main window was raised and activated before it.
        active = xdotool("getactivewindow", env=env)
        mine = set(xdotool("search", "--pid", str(first.pid), env=env))
        assert active and active[0] in mine, "the active window %s is not the first process's" % active
        print("second start: one process (%d), its window shown again and active" % first.pid)
        return 0
    finally:
        for process in (second, first, bus):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

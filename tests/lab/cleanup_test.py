#!/usr/bin/python3
"""The lab removes everything it made: after a failing command and after a SIGTERM in the
middle of building, no namespace, /etc/netns entry or working folder of it is left."""
import glob
import os
import signal
import subprocess
import sys
import tempfile
import time

NETLAB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "netlab.py")


def leftovers(pid):
    """What a lab run by process `pid` could have left: its names all start with ov<pid>-, so labs of
    other test runs on the same machine never count."""
    prefix = "ov%d-" % pid
    namespaces = {n for n in subprocess.run(["ip", "netns", "list"], capture_output=True, text=True).stdout.split()
                  if n.startswith(prefix)}
    etc = set(glob.glob("/etc/netns/" + prefix + "*"))
    work = set(glob.glob(os.path.join(tempfile.gettempdir(), prefix + "*")))
    return (namespaces, etc, work) if namespaces or etc or work else None


def lab_commands_alive():
    for path in glob.glob("/proc/[0-9]*/cmdline"):
        try:
            with open(path, "rb") as cmdline:
                if cmdline.read().split(b"\0")[:2] == [b"sleep", b"3141"]:
                    return True
        except OSError:
            pass
    return False


def main():
    if os.geteuid() != 0:
        print("skipped: the lab's clean-up needs root to make network namespaces", file=sys.stderr)
        return 77
    failures = []

    failing = subprocess.Popen([sys.executable, NETLAB, "run", "--hosts", "2", "--", "false"])
    if failing.wait(60) != 1:
        failures.append("a failing command gave %d, expected 1" % failing.returncode)
    if leftovers(failing.pid):
        failures.append("left over after a failing command: %r" % (leftovers(failing.pid),))

    # Interrupted while building, then while its command runs.
    for delay in (0.5, 4.0):
        interrupted = subprocess.Popen([sys.executable, NETLAB, "run", "--hosts", "4", "--", "sleep", "3141"])
        time.sleep(delay)
        interrupted.send_signal(signal.SIGTERM)
        code = interrupted.wait(60)
        if code == 0:
            failures.append("an interrupted lab reported success")
        if leftovers(interrupted.pid):
            failures.append("left over after SIGTERM at %.1f s: %r" % (delay, leftovers(interrupted.pid)))
        if lab_commands_alive():
            failures.append("the lab's command survived a SIGTERM at %.1f s" % delay)

    for failure in failures:
        print("cleanup_test: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""A display test killed with all its processes, as CTest kills one on time-out, leaves nothing in /tmp
once the purge of `test_session.py --purge` has run (scripts/test.sh runs it after CTest): neither its folder under
/tmp/ovt-<uid>/ nor the socket its X server had in /tmp/.X11-unix.

  killed_session_check.py <test_session.py> <xsession.py>

Exits 77 (skipped) without Xvfb.
"""
import importlib.util
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time


def wait_for(predicate, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except (OSError, IndexError):
                continue
            if int(fields[1]) == pid:
                found.append(int(entry))
    return found


def kill_tree(pid, killed):
    """As CTest ends a test on time-out: the process stopped, its descendants killed, then itself."""
    try:
        os.kill(pid, signal.SIGSTOP)
    except ProcessLookupError:
        return
    for child in children(pid):
        kill_tree(child, killed)
    os.kill(pid, signal.SIGKILL)
    killed.append(pid)


def gone(pid):
    """Ended: no process, or one whose files are all closed (a zombie)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except (OSError, IndexError):
        return True


def answers(path):
    probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    probe.settimeout(2)
    try:
        probe.connect(path)
        return True
    except OSError:
        return False
    finally:
        probe.close()


def same_socket(path, seen):
    try:
        there = os.lstat(path)
    except FileNotFoundError:
        return False
    return (there.st_ino, there.st_ctime_ns) == (seen.st_ino, seen.st_ctime_ns)


def main():
    wrapper_script, xsession = sys.argv[1:3]
    # The purge scripts/test.sh runs (test_session.py --purge), called here without a moment's delay.
    spec = importlib.util.spec_from_file_location("test_session", wrapper_script)
    purge = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(purge)
    if not shutil.which("Xvfb"):
        print("skipped: Xvfb not installed", file=sys.stderr)
        return 77
    root = os.path.join("/tmp", "ovt-%d" % os.getuid())
    work = tempfile.mkdtemp(prefix="killed-")
    said = os.path.join(work, "display")
    wrapper = subprocess.Popen(
        [sys.executable, wrapper_script, "--", sys.executable, xsession, "--no-wm", "--",
         "sh", "-c", 'echo "$DISPLAY" > "$0.new" && mv "$0.new" "$0" && exec sleep 600', said])
    try:
        def display():
            try:
                with open(said) as f:
                    return f.read().strip()
            except OSError:
                return ""

        number = wait_for(display, 60, "the test's display").lstrip(":")
        x_socket = "/tmp/.X11-unix/X" + number
        assert answers(x_socket), "no X server answers on " + x_socket
        ours = os.lstat(x_socket)

        def folder():
            for name in os.listdir(root):
                try:
                    with open(os.path.join(root, name, "owner")) as f:
                        if f.read().strip() == str(wrapper.pid):
                            return os.path.join(root, name)
                except OSError:
                    pass
            return ""

        session = folder()
        assert session, "no folder of the killed test under " + root
        killed = []
        kill_tree(wrapper.pid, killed)
        # The wrapper is reaped only once all the rest has ended, then the purge follows at once: until
        # then its folder is not abandoned, and no other test's start removes it first.
        wait_for(lambda: all(gone(pid) for pid in killed), 30, "the killed processes to end")
        wrapper.wait()
        if not same_socket(x_socket, ours):
            print("skipped: another test's X server took display %s before the purge" % number, file=sys.stderr)
            return 77
        purge.remove_abandoned(root)
        assert not os.path.exists(session), "the killed test's folder is left: " + session
        # Once ours is gone, another test's server may take the same number with a socket of its own.
        assert not same_socket(x_socket, ours), "the killed X server's socket is left: " + x_socket
        print("a killed display test leaves neither its folder nor its X socket")
        return 0
    finally:
        if wrapper.poll() is None:
            kill_tree(wrapper.pid, [])
            wrapper.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

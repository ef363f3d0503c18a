#!/usr/bin/python3
"""A program that draws with Mesa in a test's session keeps its shader cache in the session's HOME, not
in the user's own ~/.cache (Mesa takes the account's home from the password database, not from HOME).

  session_cache_check.py

Run through test_session.py. Starts weston headless with its GL renderer, which compiles shaders at
start, waits until it has mapped its shader cache's index, and checks where that index lies.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_session import stop  # noqa: E402  (the sessions' own way to end a process)


def mapped_cache_index(pid):
    try:
        with open("/proc/%d/maps" % pid) as f:
            for line in f:
                if line.rstrip().endswith("/mesa_shader_cache/index"):
                    return line.split(None, 5)[5].strip()
    except OSError:
        pass
    return None


def main():
    if not shutil.which("weston"):
        print("skipped: weston missing", file=sys.stderr)
        return 77
    home = os.path.realpath(os.environ["HOME"])
    runtime = tempfile.mkdtemp(prefix="cache-check-")
    log = open(os.path.join(runtime, "weston.log"), "w")
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-gl", "--socket=wayland-cache-check"],
                              env=dict(os.environ, XDG_RUNTIME_DIR=runtime), stdout=log, stderr=subprocess.STDOUT)
    try:
        index = None
        deadline = time.monotonic() + 60
        while index is None and weston.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
            index = mapped_cache_index(weston.pid)
        if index is None:
            log.flush()
            with open(log.name) as f:
                tail = f.read()[-2000:]
            if "gl-renderer" not in tail or "failed" in tail.lower():
                print("skipped: weston's GL renderer did not start:\n" + tail, file=sys.stderr)
                return 77
            print("weston never mapped a shader cache:\n" + tail)
            return 1
        if not os.path.realpath(index).startswith(home + os.sep):
            print("the shader cache is %s, outside the session's HOME %s" % (index, home))
            return 1
        print("the shader cache is %s, inside the session's HOME" % index)
        return 0
    finally:
        stop(weston)
        log.close()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

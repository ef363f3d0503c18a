#!/usr/bin/python3
"""Every CTest test of a build runs through test_session.py (its own HOME, runtime folder, TMPDIR and
session bus): a test declared without it would run in the user's desktop session.

  check_test_sessions.py <build dir>

Reads CTest's own list of the tests and their commands (ctest --show-only=json-v1); names every test
whose command does not start with the session wrapper.
"""
import json
import os
import subprocess
import sys

WRAPPER = "test_session.py"


def main():
    build = sys.argv[1]
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, capture_output=True, text=True,
                             check=True)
    tests = json.loads(listing.stdout)["tests"]
    outside = [test["name"] for test in tests
               if not any(os.path.basename(part) == WRAPPER for part in test.get("command", [])[:2])]
    if not tests:
        print("no tests listed")
        return 1
    if outside:
        print("%d of %d tests run outside a session of their own:" % (len(outside), len(tests)))
        for name in outside:
            print("  " + name)
        return 1
    print("all %d tests run in a session of their own" % len(tests))
    return 0


if __name__ == "__main__":
    sys.exit(main())

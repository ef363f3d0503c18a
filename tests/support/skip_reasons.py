#!/usr/bin/python3
"""Lists the tests of the last CTest run that were skipped, each with its reason.

  skip_reasons.py BUILD_DIR

CTest marks a skipped test "Skipped" and keeps its output to its log, so the reason never shows. Every
skip path of the suite says why: a script or checker prints a line "skipped: REASON" before it exits
with 77, and GTEST_SKIP() carries a message that Google Test prints under "Skipped". CTest runs this
after every run (CTestCustom.cmake in the build directory); it never fails the run.
"""
import os
import re
import sys

BLOCK = re.compile(r"^\d+/\d+ Test: (?P<name>.+?)\n.*?\nOutput:\n-+\n(?P<output>.*?)<end of output>\n"
                   r"(?P<tail>.*?\n-{20,}\n.*?)\n-{20,}\n", re.S | re.M)


def reason(output):
    """The reason the test's output gives for skipping, or None when it did not skip."""
    lines = output.splitlines()
    said = [line[len("skipped: "):].strip() for line in lines if line.startswith("skipped: ")]
    if said:
        return said[-1]
    for index, line in enumerate(lines):
        if line.startswith("[  SKIPPED ]"):
            for earlier in range(index - 1, -1, -1):
                if lines[earlier].endswith(": Skipped"):
                    text = " ".join(l.strip() for l in lines[earlier + 1:index] if l.strip())
                    return text or "(no reason given)"
            return "(no reason given)"
    return None


def main():
    log = os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "Testing", "Temporary", "LastTest.log")
    # While CTest still runs (as when it runs this), the log of this run is the one it is writing.
    if os.path.exists(log + ".tmp"):
        log += ".tmp"
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return 0
    skipped = []
    for block in BLOCK.finditer(text):
        why = reason(block.group("output"))
        if why is not None and "Test Failed." not in block.group("tail"):
            skipped.append((block.group("name"), why))
    if skipped:
        print("Skipped tests and why:")
        for name, why in skipped:
            print("  %s: %s" % (name, why))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Exception as error:  # a listing that fails must not fail the run it describes
        print("skip_reasons.py: %s" % error, file=sys.stderr)
        sys.exit(0)

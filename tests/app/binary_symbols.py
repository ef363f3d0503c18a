#!/usr/bin/python3
"""What the built program's symbol tables say about it.

    binary_symbols.py qt-definitions PROGRAM   no symbol of a Qt library is defined (replaced) by the program
    binary_symbols.py test-doubles PROGRAM     no test double is linked into the program

A function the program defines under a Qt library's name is taken by the dynamic linker for every caller,
Qt's own included: it replaces Qt's for the whole process. Only strong definitions count; an inline
template's weak copy (nm's W, V, u) is the same code as the library's. Exit 1 and one line per offence.
"""
import re
import subprocess
import sys

STRONG = set("TDBR")
# Section bounds that the linker defines in every object it writes.
LINKER_MARKS = {"__bss_start", "_edata", "_end", "_init", "_fini"}


def defined(path, dynamic=True, demangle=False):
    """{name: type letter} of the symbols `path` defines."""
    command = ["nm", "--defined-only"] + (["-D"] if dynamic else []) + (["-C"] if demangle else []) + [path]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    symbols = {}
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3:
            # A library's names carry their version ("…@@Qt_6"); the program's reference none.
            symbols[parts[2].split("@")[0]] = parts[1]
    return symbols


def qt_libraries(program):
    out = subprocess.run(["ldd", program], check=True, capture_output=True, text=True).stdout
    return sorted(set(re.findall(r"=>\s*(\S*/libQt6\w+\.so\S*)", out)))


def qt_definitions(program):
    libraries = qt_libraries(program)
    if not libraries:
        return ["%s links no Qt library: nothing to compare with" % program]
    ours = {name for name, kind in defined(program).items() if kind.upper() in STRONG and name not in LINKER_MARKS}
    problems = []
    for library in libraries:
        for name in sorted(ours & set(defined(library))):
            problems.append("%s defines %s, a symbol of %s" % (program, name, library))
    return problems


DOUBLE = re.compile(r"\bFake\w*|\w*Stub\b")


def test_doubles(program):
    problems = []
    names = defined(program, dynamic=False, demangle=True)
    if not names:
        return ["%s has no symbol table to read" % program]
    for name in sorted(names):
        match = DOUBLE.search(name)
        if match:
            problems.append("%s carries %s (%s)" % (program, match.group(0), name))
    return problems


def main(argv):
    if len(argv) != 3 or argv[1] not in ("qt-definitions", "test-doubles"):
        print(__doc__)
        return 2
    problems = qt_definitions(argv[2]) if argv[1] == "qt-definitions" else test_doubles(argv[2])
    for problem in problems[:200]:
        print(problem)
    if len(problems) > 200:
        print("… and %d more" % (len(problems) - 200))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

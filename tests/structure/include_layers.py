#!/usr/bin/python3
"""Every source under src/ includes only headers of its own folder and of the layers its library links,
and the views and the design include no header of the engines (src/network, src/updates): they reach them
through the state.

Every library has src/ as its include path, so an include that runs up a layer (the engine reaching the
state, the state reaching a view, a view reaching the application shell) compiles silently and only
breaks links or layering later. This check reads the includes and names each offending file and line.

    include_layers.py SRC_DIR     check a source tree (exit 1 and one line per offence)
    include_layers.py --self-test check the checker against a planted tree
"""
import os
import re
import sys
import tempfile

ENGINE = ("model", "network/common", "network/scan", "network/wifi", "updates")
# The views link the state, which links the engines, yet they reach the engines only through the state's
# interfaces and values: a view that took an engine's class would tie the screen to that engine's
# insides, and its tests to the engine's stand-ins.
VIEW_BASE = ("model", "state", "design")

# Folder under src/ → the other folders whose headers its sources may include: what its library links in
# its CMakeLists.txt, followed through the links, less the engines for the views and the design. A file belongs to the longest folder its path starts
# with, and so does an included header (network/scan/fakes is part of network/scan).
ALLOWED = {
    "model": (),
    "network/common": (),
    "network/scan": ("model", "network/common"),
    "network/wifi": ("model", "network/common"),
    "updates": ("model",),
    "state": ENGINE,
    "design": ("model",),
    "views/devices": VIEW_BASE,
    "views/main": VIEW_BASE + ("views/devices",),
    "views/help": ("model", "design"),
    "views/updates": VIEW_BASE,
    "assets": ("model", "design"),
    "app": ENGINE + VIEW_BASE + ("views/devices", "views/main", "views/help", "views/updates"),
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def folder_of(path):
    """The table's folder that `path` (relative to src/, with slashes) belongs to, or None."""
    best = None
    for folder in ALLOWED:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def included_path(src, source, bracket, name):
    """The path relative to src/ that an include names: a quoted name is looked up beside the including
    file first, as the compiler does; anything else is taken from src/, the include path of every
    library. Names that leave src/ come back as None."""
    if bracket == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
        if os.path.isfile(beside):
            relative = os.path.relpath(beside, src)
            return None if relative.startswith("..") else relative.replace(os.sep, "/")
    return os.path.normpath(name).replace(os.sep, "/")


def offences(src):
    """(problems, number of includes read) for the tree at `src`."""
    problems = []
    includes = 0
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for file_name in sorted(files):
            if not file_name.endswith(SOURCE_SUFFIXES):
                continue
            source = os.path.join(root, file_name)
            shown = os.path.relpath(source, os.path.dirname(src))
            relative = os.path.relpath(source, src).replace(os.sep, "/")
            folder = folder_of(relative)
            if folder is None:
                problems.append("%s: its folder has no row in the layer table of %s"
                                % (shown, os.path.basename(__file__)))
                continue
            allowed = (folder,) + ALLOWED[folder]
            with open(source, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    includes += 1
                    target = included_path(src, source, match.group(1), match.group(2))
                    layer = folder_of(target) if target else None
                    if layer is not None and layer not in allowed:
                        problems.append("%s:%d: #include %s%s%s reaches %s; %s may include only %s"
                                        % (shown, number, match.group(1), match.group(2),
                                           '"' if match.group(1) == '"' else ">", layer, folder,
                                           ", ".join(allowed)))
    return problems, includes


def check(src):
    src = os.path.abspath(src)
    problems, includes = offences(src)
    if includes == 0:
        print("no includes found under %s: wrong folder?" % src)
        return 1
    for problem in problems:
        print(problem)
    if problems:
        print("%d include(s) run against the layers (see the table in %s)" % (len(problems), __file__))
        return 1
    print("%d includes read under %s, all within their layers" % (includes, src))
    return 0


# (file under src/, its text, lines expected to be reported)
SELF_TEST_CASES = [
    ("model/Record.h", '#include "model/Other.h"\n#include "state/Services.h"\n', [2]),
    ("network/scan/Probe.cpp", '#include "model/Device.h"\n#include "network/wifi/WiFiManager.h"\n', [2]),
    ("network/scan/fakes/FakeProbe.cpp", '#include "network/scan/Probe.h"\n', []),
    ("updates/Loader.cpp", '#include "BuildInfo.h"\n#include <QString>\n#include "views/updates/UpdateBadgeView.h"\n',
     [3]),
    ("updates/Feed.cpp", '#include "state/Services.h"\n', [1]),
    ("views/updates/Sheet.cpp", '#include "state/Services.h"\n#include "views/updates/Other.h"\n', []),
    ("views/updates/Offer.h", '#include "state/UpdateValues.h"\n#include "updates/UpdateOffer.h"\n', [2]),
    ("views/main/Pill.cpp",
     '#include "state/WiFiControl.h"\n#include "network/wifi/WiFiManager.h"\n#include <network/scan/ScanPhase.h>\n'
     '#include "network/common/PendingWaits.h"\n#include "model/Device.h"\n',
     [2, 3, 4]),
    ("network/scan/IPv4Interface.h", "#pragma once\n", []),
    ("views/devices/Grid.h", '#include "../../network/scan/IPv4Interface.h"\n', [1]),
    ("design/Kit.cpp", '#include "updates/UpdateOffer.h"\n#include "network/wifi/WiFiNetwork.h"\n', [1, 2]),
    ("app/Shell.cpp", '#include "network/wifi/WiFiManager.h"\n#include "updates/UpdateTrace.h"\n', []),
    ("views/updates/Badge.cpp", '#include "views/main/Dashboard.h"\n', [1]),
    ("state/Model.cpp",
     '#include "Model.h"\n#include "design/QVTheme.h"\n  #  include <views/main/Dashboard.h>\n'
     '// #include "app/MainWindow.h"\n#include "../views/main/Dashboard.h"\n#include "network/wifi/W.h"\n',
     [2, 3, 5]),
    ("state/Model.h", "#pragma once\n", []),
    ("design/Theme.cpp", '#include "model/Device.h"\n#include "state/Model.h"\n', [2]),
    ("views/main/Dashboard.h", '#include "views/devices/Card.h"\n#include "app/MainWindow.h"\n', [2]),
    ("views/devices/Card.h", '#include "state/Model.h"\n#include "views/main/Dashboard.h"\n', [2]),
    ("views/help/About.cpp", '#include "design/QVTheme.h"\n#include "state/Model.h"\n', [2]),
    ("app/MainWindow.cpp", '#include "views/main/Dashboard.h"\n#include "views/updates/Sheet.h"\n', []),
    ("tools/Stray.cpp", '#include "model/Device.h"\n', [0]),
]


def self_test():
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "src")
        for path, text, _ in SELF_TEST_CASES:
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), "w", encoding="utf-8") as file:
                file.write(text)
        problems, _ = offences(src)
        failures = []
        for path, _, lines in SELF_TEST_CASES:
            expected = {"src/%s:%d:" % (path, line) if line else "src/%s:" % path for line in lines}
            found = {p.split(" ")[0] for p in problems if p.startswith("src/%s:" % path)}
            if found != expected:
                failures.append("%s: expected %s, reported %s" % (path, sorted(expected), sorted(found)))
        for failure in failures:
            print(failure)
        if failures:
            print("reports:\n  " + "\n  ".join(problems))
            return 1
        print("%d planted files, %d offences reported where expected" % (len(SELF_TEST_CASES), len(problems)))
        return 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(check(sys.argv[1]))

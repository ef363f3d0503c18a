#!/usr/bin/python3
"""Walks the demonstration with the keyboard under Orca and writes what Orca says at every stop.

  scripts/orca-walk.py BINARY OUTPUT [--keys KEY,KEY,...]

Everything runs in a private session: Xvfb with openbox, a session bus and an accessibility bus on path
sockets, the application (--demo --no-update-check, in its own network namespace when it can have one)
and a copy of Debian's Orca whose debug file is written line by line, so each `SPEECH OUTPUT` line can
be read as soon as Orca says it. Orca's process is named apart from a user's Orca, and it neither looks
for nor ends other Orcas. Without orca, Xvfb, openbox or xdotool the script exits with 77.

Each step presses a key (xdotool) and waits until Orca has been quiet for a moment; OUTPUT gets, per
step, the key and the lines Orca spoke. The default walk goes over the main window, a device's panel,
help and About.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The window opens with the focus on the app mark (About). A round of the main window's 24 stops ends
# on the last card; Return opens its panel, walked with Tab, and Escape gives the focus back to the card.
# Then help (Ctrl+?) with its topics, links and search, closed with Escape; one Tab more leads from the
# last card back to the app mark, whose Return opens About. "@tree-NAME" writes the accessibility tree
# beside OUTPUT instead of pressing a key.
DEFAULT_WALK = (["@tree-main"] + ["Tab"] * 23 +
                ["Return", "@tree-panel"] + ["Tab"] * 10 + ["Escape"] +
                ["ctrl+question", "@tree-help"] + ["Tab"] * 11 + ["Escape"] +
                ["Tab", "Return", "@tree-about"] + ["Tab"] * 4 + ["Escape"])

# Orca 43 writes `SPEECH OUTPUT: 'text'` followed by the voice's settings, or by a space alone.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)' ?(?:\{.*)?$", re.M)


def orca_copy(directory):
    """Debian's Orca launcher, with a line-buffered debug file and no hunt for other Orcas."""
    source = open("/usr/bin/orca").read()
    source = source.replace("setProcessName('orca')", "setProcessName('orca-walk')")
    source = source.replace("open(args.debug_file, 'w')", "open(args.debug_file, 'w', buffering=1)")
    source = source.replace('"""Returns the pid of any other instances of Orca owned by this user."""',
                            '"""Returns the pid of any other instances of Orca owned by this user."""\n    return []')
    path = os.path.join(directory, "orca-walk")
    with open(path, "w") as out:
        out.write(source)
    return path


# Prints every node of the application's accessibility tree, one a line, indented by depth, and after it
# the interactive nodes that have no name or carry markup.
TREE_DUMP = r"""
import pyatspi, re, sys
INTERACTIVE = {"push button", "toggle button", "check box", "radio button", "text", "password text",
               "entry", "slider", "spin button", "combo box", "list item", "menu item", "page tab", "link",
               "table cell", "tree item", "check menu item", "radio menu item"}
faults = []
def walk(node, depth, path):
    try:
        role, name, desc = node.getRoleName(), node.name or "", node.description or ""
        states = node.getState()
    except Exception as e:
        print("  " * depth + "<gone %s>" % e); return
    flags = [n for n, s in (("focusable", pyatspi.STATE_FOCUSABLE), ("focused", pyatspi.STATE_FOCUSED),
                            ("checked", pyatspi.STATE_CHECKED), ("selected", pyatspi.STATE_SELECTED),
                            ("showing", pyatspi.STATE_SHOWING)) if states.contains(s)]
    value = ""
    try:
        t = node.queryText()
        value = " text=%r" % t.getText(0, -1)
    except Exception:
        pass
    print("%s[%s] %r desc=%r %s%s" % ("  " * depth, role, name, desc, ",".join(flags), value))
    interactive = role in INTERACTIVE or states.contains(pyatspi.STATE_FOCUSABLE)
    if interactive and not name.strip():
        faults.append("unnamed %s at %s" % (role, path))
    if re.search(r"<[a-zA-Z/][^>]*>", name + desc):
        faults.append("markup in %s %r %r" % (role, name, desc))
    if "  " in name:
        faults.append("double space (lost &?) in %r" % name)
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1, path + [i])
desktop = pyatspi.Registry.getDesktop(0)
for app in desktop:
    if app is not None and app.name == "Ombrevalte":
        walk(app, 0, [])
print("FAULTS:" if faults else "FAULTS: none")
for f in faults:
    print("  " + f)
"""


def wait_for(predicate, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.05)
    return False


class Session:
    def __init__(self, directory):
        self.dir = directory
        self.processes = []
        home = os.path.join(directory, "home")
        os.makedirs(os.path.join(home, ".config"))
        runtime = os.path.join(directory, "run")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local/share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=runtime,
                        DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + os.path.join(directory, "no-system-bus"),
                        NO_AT_BRIDGE="0", GTK_MODULES="", LANG="C.UTF-8")
        self.env.pop("QT_QPA_PLATFORM", None)

    def start(self, args, **kw):
        process = subprocess.Popen(args, env=kw.pop("env", self.env), stdout=kw.pop("stdout", subprocess.DEVNULL),
                                   stderr=kw.pop("stderr", subprocess.DEVNULL), start_new_session=True, **kw)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(3)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()

    def display(self):
        read_fd, write_fd = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                    "-noreset", "+extension", "XTEST"], pass_fds=(write_fd,))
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
            raise RuntimeError("Xvfb gave no display number")
        self.env["DISPLAY"] = ":" + number.decode().strip()
        ready = os.path.join(self.dir, "openbox-ready")
        self.start(["openbox", "--sm-disable", "--startup", "touch " + ready])
        if not wait_for(lambda: os.path.exists(ready), 15):
            raise RuntimeError("openbox did not start")

    def buses(self):
        bus = os.path.join(self.dir, "session-bus")
        self.start(["dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus])
        if not wait_for(lambda: os.path.exists(bus), 10):
            raise RuntimeError("no session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        subprocess.run(["gsettings", "set", "org.gnome.desktop.interface", "toolkit-accessibility", "true"],
                       env=self.env, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)

    def orca(self):
        self.log = os.path.join(self.dir, "orca.log")
        prefs = os.path.join(self.dir, "orca-prefs")
        os.makedirs(prefs)
        self.start(["/usr/bin/python3", orca_copy(self.dir), "--debug", "--debug-file=" + self.log,
                    "--user-prefs=" + prefs])
        # Orca says "Screen reader on." once it listens to the accessibility bus.
        if not wait_for(lambda: "Screen reader on" in self.read_log(), 30):
            raise RuntimeError("Orca did not start")

    def application(self, binary):
        env = dict(self.env, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        command = [binary, "--demo", "--no-update-check"]
        if os.geteuid() == 0 and shutil.which("unshare"):
            command = ["unshare", "-n", "--"] + command
        self.app = self.start(command, env=env, stderr=open(os.path.join(self.dir, "app.log"), "w"))

    def read_log(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        return SPEECH.findall(self.read_log())

    def settle(self, quiet=0.6, timeout=6):
        """Waits until Orca has said nothing new for `quiet` seconds."""
        last = len(self.read_log())
        still = time.monotonic()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = len(self.read_log())
            if now != last:
                last, still = now, time.monotonic()
            elif time.monotonic() - still >= quiet:
                return

    def tree(self):
        result = subprocess.run(["/usr/bin/python3", "-c", TREE_DUMP], env=self.env, capture_output=True,
                                text=True, timeout=60)
        return result.stdout + result.stderr

    def key(self, key):
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], env=self.env, check=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("output")
    parser.add_argument("--keys", help="comma-separated xdotool keys instead of the default walk")
    parser.add_argument("--keep", action="store_true", help="keep the session directory")
    args = parser.parse_args()
    for tool in ("orca", "Xvfb", "openbox", "xdotool", "dbus-daemon"):
        if not shutil.which(tool):
            print("missing " + tool, file=sys.stderr)
            return 77
    keys = args.keys.split(",") if args.keys else DEFAULT_WALK
    directory = tempfile.mkdtemp(prefix="orca-walk-")
    session = Session(directory)
    started = time.monotonic()
    try:
        session.display()
        session.buses()
        session.orca()
        session.application(os.path.abspath(args.binary))
        # The window is up and Orca has read it when Orca's speech stops.
        wait_for(lambda: any("Ombrevalte" in s for s in session.spoken()), 20)
        session.settle(quiet=1.0, timeout=10)
        with open(args.output, "w") as out:
            out.write("start: " + " | ".join(session.spoken()) + "\n")
            for key in keys:
                if key.startswith("@tree"):
                    with open(args.output + "." + key[1:], "w") as tree:
                        tree.write(session.tree())
                    continue
                before = len(session.spoken())
                session.key(key)
                session.settle()
                said = session.spoken()[before:]
                out.write("%s: %s\n" % (key, " | ".join(said) if said else "(silent)"))
                out.flush()
    finally:
        session.stop()
        if args.keep:
            print(directory)
        else:
            shutil.rmtree(directory, ignore_errors=True)
    print("walk took %.1f s" % (time.monotonic() - started), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())

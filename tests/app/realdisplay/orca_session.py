"""A private desktop with Debian's Orca listening, in French, for tests of what a screen reader says.

Xvfb with openbox, a session bus and an accessibility bus on path sockets (an application in a network
namespace of its own still reaches them), `toolkit-accessibility` on, and a copy of Orca whose debug
file is written line by line, so each `SPEECH OUTPUT` line can be read as soon as Orca says it. The copy
is named apart from a user's Orca and neither looks for nor ends another Orca. With no sound device the
speech itself fails, but Orca writes what it says to the debug file first.
"""
import os
import re
import shutil
import signal
import subprocess
import time

# Orca 43 writes `SPEECH OUTPUT: 'text'` followed by the voice's settings, or by a space alone.
SPEECH = re.compile(r"^(\d+(?:\.\d+)?)?.*?SPEECH OUTPUT: '(.*)' ?(?:\{.*)?$", re.M)
TOOLS = ("orca", "Xvfb", "openbox", "xdotool", "dbus-daemon", "/usr/libexec/at-spi-bus-launcher")


class Unavailable(Exception):
    """A tool is missing or did not start: the check is skipped."""


def missing_tools():
    return [tool for tool in TOOLS if not shutil.which(tool)]


def wait_for(predicate, timeout, step=0.02):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return predicate()


def orca_copy(directory):
    """Debian's Orca launcher, with a line-buffered debug file and no hunt for other Orcas."""
    with open("/usr/bin/orca") as f:
        source = f.read()
    replacements = [
        ("setProcessName('orca')", "setProcessName('orca-check')"),
        ("open(args.debug_file, 'w')", "open(args.debug_file, 'w', buffering=1)"),
        ('"""Returns the pid of any other instances of Orca owned by this user."""',
         '"""Returns the pid of any other instances of Orca owned by this user."""\n    return []'),
    ]
    for old, new in replacements:
        if old not in source:
            raise Unavailable("this Orca's launcher is not the one the check knows (%r)" % old)
        source = source.replace(old, new)
    path = os.path.join(directory, "orca-check")
    with open(path, "w") as out:
        out.write(source)
    return path


class Session:
    def __init__(self, directory):
        self.dir = directory
        self.processes = []
        self.log = os.path.join(directory, "orca.log")
        home = os.path.join(directory, "home")
        os.makedirs(os.path.join(home, ".config"))
        runtime = os.path.join(directory, "run")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local/share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=runtime,
                        DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + os.path.join(directory, "no-system-bus"),
                        NO_AT_BRIDGE="0", GTK_MODULES="", LANG="fr_FR.UTF-8", LANGUAGE="fr")
        for name in ("QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)

    def start(self, args, env=None, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw):
        process = subprocess.Popen(args, env=env or self.env, stdout=stdout, stderr=stderr, start_new_session=True,
                                   **kw)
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
                    process.wait(5)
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
            raise Unavailable("Xvfb gave no display number")
        self.env["DISPLAY"] = ":" + number.decode().strip()
        # For test_session.py, which removes the socket of a server killed before it could be stopped.
        with open(os.path.join(self.dir, "x-display"), "w") as f:
            f.write(self.env["DISPLAY"])
        ready = os.path.join(self.dir, "openbox-ready")
        self.start(["openbox", "--sm-disable", "--startup", "touch " + ready])
        if not wait_for(lambda: os.path.exists(ready), 15):
            raise Unavailable("openbox did not start")

    def buses(self):
        bus = os.path.join(self.dir, "session-bus")
        self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus])
        if not wait_for(lambda: os.path.exists(bus), 10):
            raise Unavailable("no session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        subprocess.run(["gsettings", "set", "org.gnome.desktop.interface", "toolkit-accessibility", "true"],
                       env=self.env, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The accessibility bus is up once the launcher answers with its address.
        def address():
            result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                     "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True)
            return result.returncode == 0 and "unix:" in result.stdout
        if not wait_for(address, 15, 0.1):
            raise Unavailable("the accessibility bus did not start")

    def orca(self):
        prefs = os.path.join(self.dir, "orca-prefs")
        os.makedirs(prefs)
        self.start(["/usr/bin/python3", orca_copy(self.dir), "--debug", "--debug-file=" + self.log,
                    "--user-prefs=" + prefs])
        # Orca says it is on once it listens to the accessibility bus ("Lecteur d'écran activé.").
        if not wait_for(lambda: self.spoken(), 40, 0.1):
            raise Unavailable("Orca did not start")

    def application(self, command, env=None):
        env = dict(self.env, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   **(env or {}))
        self.app = self.start(command, env=env, stderr=open(os.path.join(self.dir, "app.log"), "w"))
        return self.app

    def read_log(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        """Every line Orca spoke so far."""
        return [m.group(2) for m in SPEECH.finditer(self.read_log())]

    def settle(self, quiet=0.8, timeout=8):
        """Waits until Orca has said nothing new for `quiet` seconds (what it says after a key comes in a
        burst; the walk records it before the next key)."""
        last = len(self.read_log())
        still = time.monotonic()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = len(self.read_log())
            if now != last:
                last, still = now, time.monotonic()
            elif time.monotonic() - still >= quiet:
                return

    def key(self, key):
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], env=self.env, check=False)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "60", text], env=self.env, check=False)


def main():
    """`orca_session.py -- COMMAND...`: runs COMMAND on the private display with the accessibility bus
    and Qt's bridge to it switched on (no Orca), so that a test gets Qt's real accessibility events.
    Exits with COMMAND's status, or 77 when a tool is missing or did not start."""
    import sys
    import tempfile
    args = sys.argv[1:]
    if args[:1] == ["--"]:
        args = args[1:]
    if not args:
        print(main.__doc__, file=sys.stderr)
        return 2
    missing = [tool for tool in missing_tools() if tool != "orca"]
    if missing:
        print("skipped: missing " + ", ".join(missing), file=sys.stderr)
        return 77
    directory = tempfile.mkdtemp(prefix="speech-")
    session = Session(directory)
    try:
        session.display()
        session.buses()
        env = dict(session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        return subprocess.run(args, env=env).returncode
    except Unavailable as error:
        print("skipped: %s" % error, file=sys.stderr)
        return 77
    finally:
        session.stop()
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    raise SystemExit(main())

#!/usr/bin/python3
"""A private display session for tests that read what a real screen shows.

  xsession.py [--size WxH] [--scale F] [--no-wm | --wayland | --mutter | --kwin] -- COMMAND...

Starts Xvfb on a free display (-displayfd) with its framebuffer in a private directory (-fbdir), then
either the openbox window manager on it, with COMMAND on X (QT_QPA_PLATFORM=xcb), or a Wayland
compositor nested on it, whose output window covers the whole X screen, with COMMAND a Wayland client
of it: with --wayland weston with its X11 back end (QT_QPA_PLATFORM=wayland); with --mutter GNOME's
compositor (mutter --nested) and with --kwin KDE's (kwin_wayland on the X display), COMMAND started
as those desktops' sessions start a program: XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=GNOME or
KDE, QT_QPA_PLATFORM unset. OMBREVALTE_COMPOSITOR names the one running (openbox, weston, mutter,
kwin), and under weston OMBREVALTE_COMPOSITOR_PID its process (which a check may stop a while). Either
way OMBREVALTE_FRAMEBUFFER names the xwd file holding exactly what the screen shows (on Wayland, what
the compositor composited) and DISPLAY the X server that xdotool sends input to (the compositor passes
it on to its clients). --scale sets QT_SCALE_FACTOR; the screen
is then --size (1600x1000 by default) times the scale, so that the windows get the same room at every
scale. COMMAND also gets a private configuration and runtime directory, and session and system bus
addresses that lead nowhere, so a test never touches the user's preferences or a real NetworkManager,
and libdbus never starts a session bus for the X display (one that would outlive the test). Everything
started is stopped on exit, also on failure or signal. Exits with COMMAND's status, or 77 (skipped)
when the display server or window manager is missing or cannot start.
"""
import argparse
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import nm_standin  # noqa: E402

# weston's background, plain so that nothing behind the windows moves; the panel, the start-up fade and
# the windows' opening zoom are left out so that a window shows as the application painted it.
WESTON_BACKGROUND = 0x204060
WESTON_INI = """[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff{background:06x}
animation=none
close-animation=none
startup-animation=none
focus-animation=none
[input-method]
path=
"""


class Unavailable(Exception):
    """The display server or window manager is missing or did not start: the test is skipped."""

    def __init__(self, why, started=()):
        super().__init__(why)
        self.started = list(started)


def start_xvfb(fbdir, size):
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-fbdir", fbdir, "-screen", "0", size + "x24",
         "-nolisten", "tcp", "-noreset", "+extension", "XTEST"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True)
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
        server.kill()
        raise Unavailable("Xvfb gave no display number")
    return server, ":" + number.decode().strip()


def start_openbox(env, home):
    ready = os.path.join(home, "openbox-ready")
    wm = subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch " + ready], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    deadline = time.monotonic() + 15
    while not os.path.exists(ready):
        if time.monotonic() > deadline or wm.poll() is not None:
            stop(wm)
            raise Unavailable("openbox did not start")
        time.sleep(0.02)
    return wm


def top_left_pixel(xwd_path):
    """The screen's top-left pixel as 0xRRGGBB, or None while the file cannot be read."""
    try:
        with open(xwd_path, "rb") as f:
            header = f.read(100)
            if len(header) < 100:
                return None
            fields = struct.unpack(">25I", header)
            f.seek(fields[0] + fields[19] * 12)
            pixel = f.read(4)
    except OSError:
        return None
    return struct.unpack("<I", pixel)[0] & 0xffffff if len(pixel) == 4 else None


def output_window(log):
    """The X window weston shows its output in, as its log names it, or None before it has."""
    try:
        with open(log) as f:
            match = re.search(r"x11 output \d+x\d+, window id (\d+)", f.read())
    except OSError:
        return None
    return match.group(1) if match else None


def start_weston(env, home, size, framebuffer):
    """weston on the X server, its output window filling the screen; returns it and its socket name."""
    config = os.path.join(home, "weston.ini")
    with open(config, "w") as f:
        f.write(WESTON_INI.format(background=WESTON_BACKGROUND))
    width, height = size.split("x")
    socket = "wayland-ombrevalte"
    log = os.path.join(home, "weston.log")
    compositor = subprocess.Popen(
        ["weston", "--config=" + config, "--backend=x11-backend.so", "--use-pixman", "--output-count=1",
         "--width=" + width, "--height=" + height, "--socket=" + socket, "--idle-time=0", "--log=" + log],
        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    # Ready once its desktop shell has drawn the background across the output. Now and then, on a
    # loaded machine, weston's first repaint of its output window is lost and nothing asks for another:
    # mapping the window again makes the X server expose it, and weston repaint it.
    deadline = time.monotonic() + 60
    nudge = time.monotonic() + 3
    while top_left_pixel(framebuffer) != WESTON_BACKGROUND:
        if time.monotonic() > deadline or compositor.poll() is not None:
            state = "exited with %s" % compositor.returncode if compositor.poll() is not None else "running"
            stop(compositor)
            if os.path.exists(log):
                with open(log) as f:
                    sys.stderr.write(f.read()[-3000:])
            pixel = top_left_pixel(framebuffer)
            raise Unavailable("weston did not start (%s, top-left pixel %s)"
                              % (state, "unreadable" if pixel is None else "%06x" % pixel))
        window = output_window(log)
        if time.monotonic() > nudge and window:
            print("xsession: weston shows nothing yet; mapping its output window again", file=sys.stderr)
            subprocess.run(["xdotool", "windowunmap", "--sync", window, "windowmap", "--sync", window], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
            nudge = time.monotonic() + 3
        time.sleep(0.05)
    align_pointer(env, size)
    return compositor, socket


def align_pointer(env, size):
    """Puts weston's pointer where the X server's is.

    weston's X11 back end takes the absolute place only from an EnterNotify and moves its pointer by the
    difference between successive motions after that. When the enter comes before its output is
    registered (on a loaded machine) the two pointers stay apart by a fixed offset, and every client
    then sees the pointer somewhere else than where xdotool put it. weston keeps its pointer on its
    output, so a motion to one corner and then to the opposite one lines them up for any offset."""
    width, height = (int(v) for v in size.split("x"))
    try:
        subprocess.run(["xdotool", "mousemove", "--sync", "0", "0",
                        "mousemove", "--sync", str(width - 1), str(height - 1)], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
    except (OSError, subprocess.TimeoutExpired) as error:
        # The tests that move the pointer line it up again themselves when a move goes unseen.
        print("xsession: could not line weston's pointer up: %s" % error, file=sys.stderr)


def start_session_bus(home):
    """A private session bus for mutter and kwin, which register names on one; COMMAND never sees it."""
    path = os.path.join(home, "compositor-bus")
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + path],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    deadline = time.monotonic() + 15
    while not os.path.exists(path):
        if time.monotonic() > deadline or bus.poll() is not None:
            stop(bus)
            raise Unavailable("the compositor's session bus did not start")
        time.sleep(0.02)
    return bus, "unix:path=" + path


def output_shown(env, size):
    """Whether a window of the whole screen's size is mapped on the X server: the nested output."""
    try:
        tree = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True, text=True,
                              timeout=10).stdout
    except (OSError, subprocess.TimeoutExpired):
        return False
    for window in re.findall(r"^\s+(0x[0-9a-f]+) .*\s%s\+0\+0" % re.escape(size), tree, re.M):
        try:
            info = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True,
                                  timeout=10).stdout
        except (OSError, subprocess.TimeoutExpired):
            continue
        if "IsViewable" in info:
            return True
    return False


def wait_nested(compositor, env, runtime, socket, size, log, name):
    """Until the compositor's socket exists and its output window is mapped over the whole screen."""
    deadline = time.monotonic() + 60
    while not (os.path.exists(os.path.join(runtime, socket)) and output_shown(env, size)):
        if time.monotonic() > deadline or compositor.poll() is not None:
            state = "exited with %s" % compositor.returncode if compositor.poll() is not None else "running"
            stop(compositor)
            if os.path.exists(log):
                with open(log, errors="replace") as f:
                    sys.stderr.write(f.read()[-3000:])
            raise Unavailable("%s did not start (%s)" % (name, state))
        time.sleep(0.05)


def start_mutter(env, home, size):
    """GNOME's compositor as a window on the X server, without Xwayland; returns it and its socket."""
    socket = "wayland-ombrevalte"
    log = os.path.join(home, "mutter.log")
    own = dict(env, MUTTER_DEBUG_DUMMY_MODE_SPECS=size)
    with open(log, "w") as out:
        compositor = subprocess.Popen(["mutter", "--nested", "--wayland", "--no-x11", "--wayland-display=" + socket],
                                      env=own, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
    wait_nested(compositor, env, env["XDG_RUNTIME_DIR"], socket, size, log, "mutter")
    return compositor, socket


def kwin_program(home):
    """kwin_wayland, or a copy of it where its file capability cannot be granted (in a container):
    kwin's own platform plugin starts only in a program named kwin_wayland."""
    program = shutil.which("kwin_wayland")
    try:
        subprocess.run([program, "--version"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
        return program
    except PermissionError:
        folder = os.path.join(home, "kwin")
        os.mkdir(folder)
        copy = os.path.join(folder, "kwin_wayland")
        shutil.copy(program, copy)
        return copy
    except (OSError, subprocess.TimeoutExpired) as error:
        raise Unavailable("kwin_wayland cannot run: %s" % error)


def start_kwin(env, home, size, display):
    """KDE's compositor as a window on the X server; returns it and its socket name."""
    socket = "wayland-ombrevalte"
    log = os.path.join(home, "kwin.log")
    width, height = size.split("x")
    program = kwin_program(home)
    with open(log, "w") as out:
        compositor = subprocess.Popen([program, "--x11-display", display, "--width", width, "--height", height,
                                       "--socket", socket, "--no-lockscreen", "--no-global-shortcuts"],
                                      env=env, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
    wait_nested(compositor, env, env["XDG_RUNTIME_DIR"], socket, size, log, "kwin")
    return compositor, socket


def stop(process):
    if process is None or process.poll() is not None:
        return
    # A check may have left it stopped (SIGSTOP), where it would not take the signal to end.
    process.send_signal(signal.SIGCONT)
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_accessibility(home, env):
    """A private session bus for COMMAND with the accessibility bus on it, and Qt's bridge to it switched
    on, so that the program sends its accessibility events as it does under a screen reader."""
    path = os.path.join(home, "command-bus")
    started = [subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + path],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)]
    deadline = time.monotonic() + 15
    while not os.path.exists(path):
        if time.monotonic() > deadline or started[0].poll() is not None:
            raise Unavailable("the program's session bus did not start", started)
        time.sleep(0.02)
    own = dict(env, DBUS_SESSION_BUS_ADDRESS="unix:path=" + path)
    started.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=own,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True))

    def answers():
        result = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                 "org.a11y.Bus.GetAddress"], env=own, capture_output=True, text=True)
        return result.returncode == 0 and "unix:" in result.stdout
    while not answers():
        if time.monotonic() > deadline + 15:
            raise Unavailable("the accessibility bus did not start", started)
        time.sleep(0.1)
    env.update({"DBUS_SESSION_BUS_ADDRESS": own["DBUS_SESSION_BUS_ADDRESS"], "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    return started


def stop_group(process):
    """Stops a helper started in a session of its own with whatever it started (the accessibility bus
    launcher starts the bus)."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(timeout=5)
        except ProcessLookupError:
            pass
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def scaled(size, scale):
    width, height = (int(v) for v in size.split("x"))
    return "%dx%d" % (round(width * scale), round(height * scale))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--size", default="1600x1000", help="the screen in logical pixels")
    parser.add_argument("--scale", type=float, default=1.0)
    servers = parser.add_mutually_exclusive_group()
    servers.add_argument("--no-wm", action="store_true")
    servers.add_argument("--wayland", action="store_true", help="weston")
    servers.add_argument("--mutter", action="store_true")
    servers.add_argument("--kwin", action="store_true")
    parser.add_argument("--network-manager", action="store_true",
                        help="a NetworkManager stand-in on a private system bus (nm_standin.py)")
    parser.add_argument("--accessibility", action="store_true",
                        help="a private session bus with the accessibility bus, Qt's bridge on")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command")
    compositor = ("weston" if options.wayland else "mutter" if options.mutter else "kwin" if options.kwin
                  else None if options.no_wm else "openbox")
    needed = ["Xvfb"] + {"kwin": ["kwin_wayland"], None: []}.get(compositor, [compositor])
    if compositor in ("mutter", "kwin"):
        needed += ["dbus-daemon", "xwininfo"]
    missing = [program for program in needed if not shutil.which(program)]
    if missing:
        print("skipped: %s not installed" % " and ".join(missing), file=sys.stderr)
        return 77

    home = tempfile.mkdtemp(prefix="ombrevalte-x-")
    server = manager = bus = child = None
    helpers = []

    def on_signal(signum, _frame):
        raise SystemExit(128 + signum)

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    try:
        fbdir = os.path.join(home, "fb")
        os.mkdir(fbdir)
        framebuffer = os.path.join(fbdir, "Xvfb_screen0")
        size = scaled(options.size, options.scale)
        server, display = start_xvfb(fbdir, size)
        # Where test_session.py finds the display whose socket to remove if this is killed before
        # it can stop the server.
        with open(os.path.join(home, "x-display"), "w") as f:
            f.write(display)
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY", "QT_SCALE_FACTOR",
                     "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION",
                     "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_WAYLAND_SHELL_INTEGRATION"):
            env.pop(name, None)
        env.update({
            "DISPLAY": display,
            "QT_QPA_PLATFORM": "xcb",
            "XDG_SESSION_TYPE": "x11",
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_RUNTIME_DIR": runtime,
            "HOME": home,
            "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(home, "no-session-bus"),
            "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + os.path.join(home, "no-system-bus"),
            "OMBREVALTE_FRAMEBUFFER": framebuffer,
        })
        if options.wayland:
            manager, socket = start_weston(env, home, size, framebuffer)
            env.update({"WAYLAND_DISPLAY": socket, "QT_QPA_PLATFORM": "wayland", "XDG_SESSION_TYPE": "wayland",
                        "OMBREVALTE_COMPOSITOR_PID": str(manager.pid)})
        elif options.mutter or options.kwin:
            bus, address = start_session_bus(home)
            own = dict(env, DBUS_SESSION_BUS_ADDRESS=address)
            if options.mutter:
                manager, socket = start_mutter(own, home, size)
            else:
                manager, socket = start_kwin(own, home, size, display)
            env.pop("QT_QPA_PLATFORM")
            env.update({"WAYLAND_DISPLAY": socket, "XDG_SESSION_TYPE": "wayland",
                        "XDG_CURRENT_DESKTOP": "GNOME" if options.mutter else "KDE"})
        elif not options.no_wm:
            manager = start_openbox(env, home)
        if compositor:
            env["OMBREVALTE_COMPOSITOR"] = compositor
        if options.scale != 1.0:
            env["QT_SCALE_FACTOR"] = repr(options.scale)
        if options.network_manager:
            try:
                address, started = nm_standin.start(home, env)
            except nm_standin.Unavailable as error:
                raise Unavailable(str(error), error.started)
            helpers += started
            env["DBUS_SYSTEM_BUS_ADDRESS"] = address
        if options.accessibility:
            helpers += start_accessibility(home, env)
        child = subprocess.Popen(command, env=env)
        return child.wait()
    except Unavailable as reason:
        helpers += reason.started
        print("skipped: %s" % reason, file=sys.stderr)
        return 77
    finally:
        stop(child)
        for helper in reversed(helpers):
            stop_group(helper)
        stop(manager)
        stop(bus)
        stop(server)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Walks the program with the keyboard under Orca, in French, and checks what Orca says.

  orca_walk.py BINARY [OUTPUT]

On a private desktop (orca_session.py) with a NetworkManager stand-in on a private system bus
(nm_standin.py: one Wi-Fi device, two secured networks, joins refused) and a stand-in browser first
on PATH, the program starts with the demonstration and the built-in version file offering an update
(`--demo --simulate-update --current-version=1.0.0`, in a network namespace of its own when it can have
one, so the scan at the end finds no network; without one the scan is left out). The walk goes through
the offer, the main window (search, a family, a card's panel), the Wi-Fi join (a password typed, the
join refused), settings, help (search, a topic, About) and a scan. At every stop and outcome it asserts that Orca said the expected French words,
and it asserts that no character of the typed password was ever spoken.

Besides, it prints how long Orca took after each key to say its first word (key echoes aside), and a
summary line `FIRST_WORD_MS median=… max=…`: a figure for the record, not a limit, since a loaded
machine slows everything. OUTPUT (default: none) gets every step with what Orca said. Exits 77 when a
tool is missing or did not start.
"""
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import nm_standin  # noqa: E402
import orca_session  # noqa: E402

PASSWORD = "secret123"
# Orca echoes each key with its name ("tabulation ", "maj gauche "), and each character typed, on a line
# of its own ending in a space.
ECHO = re.compile(r"^[^.|]{1,30} $")

class Failed(Exception):
    pass


class Walk:
    def __init__(self, session, out):
        self.session = session
        self.out = out
        self.delays = []
        self.faults = []
        self.password_said = []  # what Orca said from the password's first character to the join's end
        self.isolated = False  # whether the program runs in a network namespace of its own

    def log(self, line):
        print(line, flush=True)
        if self.out:
            self.out.write(line + "\n")
            self.out.flush()

    def press(self, key, expect=None, what=None, type_text=None):
        """Presses `key` (or types `type_text`), waits until Orca is quiet and returns what it said after
        the key, its echoes left out. With `expect`, a regular expression one of the lines must match."""
        before = len(self.session.spoken())
        started = time.monotonic()
        if type_text is not None:
            self.session.type(type_text)
        else:
            self.session.key(key)
        sent = time.monotonic()

        def first_word():
            return [line for line in self.session.spoken()[before:] if not ECHO.match(line)]
        orca_session.wait_for(first_word, 10, 0.01)
        said = first_word()
        if said and type_text is None:
            self.delays.append((key, time.monotonic() - sent))
        if expect:
            # What the key leads to may come after its first words (an outcome, a dialog's texts).
            orca_session.wait_for(lambda: any(re.search(expect, line) for line in first_word()), 10, 0.05)
        self.session.settle(quiet=0.6)
        said = [line for line in self.session.spoken()[before:] if not ECHO.match(line)]
        label = what or (("type %r" % type_text) if type_text is not None else key)
        delay = ("%.0f ms" % (1000 * self.delays[-1][1])) if said and type_text is None and self.delays else "-"
        self.log("%-34s %8s  %s" % (label, delay, " | ".join(said) if said else "(silence)"))
        if expect and not any(re.search(expect, line) for line in said):
            self.faults.append("%s: expected /%s/, heard %r" % (label, expect, said))
        del started
        return said

    def tab_to(self, pattern, limit=40, key="Tab"):
        """Presses Tab until Orca says something matching `pattern`."""
        for _ in range(limit):
            said = self.press(key)
            if not said:
                self.faults.append("%s: a stop said nothing" % key)
            if any(re.search(pattern, line) for line in said):
                return said
        raise Failed("no stop said /%s/ within %d presses of %s" % (pattern, limit, key))


def start_network_manager(session):
    try:
        address, started = nm_standin.start(session.dir, session.env)
    except nm_standin.Unavailable as error:
        session.processes.extend(error.started)
        raise orca_session.Unavailable(str(error))
    session.processes.extend(started)
    return address


def stand_in_browser(session):
    folder = os.path.join(session.dir, "bin")
    os.makedirs(folder)
    path = os.path.join(folder, "xdg-open")
    with open(path, "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(path, 0o755)
    return folder


def walk(w):
    s = w.session
    # The offer opens over the main window at start: its title, its versions and its notes.
    if not orca_session.wait_for(lambda: any("Dernière version" in line for line in s.spoken()), 40, 0.1):
        w.faults.append("start: the offer's versions were not read (heard %r)" % s.spoken())
    s.settle(quiet=1.0)
    w.log("start: " + " | ".join(s.spoken()))
    said = " ".join(s.spoken())
    for words in ("Mise à jour disponible", "Version installée : 1.0.0", "Dernière version : ", "Nouveautés de la version"):
        if words not in said:
            w.faults.append("start: %r not read with the offer" % words)
    w.press("Return", r"Téléchargement ouvert", "Return on the download")
    w.press("Escape", r"\S", "Escape: later")

    # The main window: the search, its count, a family, a card's panel.
    w.tab_to(r"Rechercher")
    w.press(None, r"appareils? sur 10", type_text="samsung")
    w.press("Escape", r"10 appareils sur 10", "Escape empties the search")
    w.tab_to(r"Écrans")
    w.press("space", r"Filtre Écrans", "space on Écrans")
    w.tab_to(r"Tous")
    w.press("space", r"Filtre Tous", "space on Tous")
    w.tab_to(r"watts estimés")
    w.press("Return", r"Fiche appareil", "Return opens the panel")
    for _ in range(3):
        w.press("Tab", r"\S")
    w.press("Escape", r"watts estimés", "Escape closes the panel")

    # The Wi-Fi join: a network chosen, a password typed, the join refused.
    w.tab_to(r"Wi-Fi|Réseau", key="shift+Tab")
    # The menu is named as it opens, and the focus is inside it, not left on the pill.
    w.press("Return", r"Réglages Wi-Fi|Actualiser la liste|Voisin|Bureau", "Return opens the Wi-Fi menu")
    w.tab_to(r"Voisin")
    w.press("Return", r"Mot de passe", "Return chooses Voisin")
    typing = len(s.spoken())
    w.press(None, None, type_text=PASSWORD)
    joined = w.press("Return", r"Connexion impossible", "Return joins")
    w.password_said = s.spoken()[typing:]
    # The focus stays in the menu's join panel, never passing to the desktop's settings.
    # (the refusal's own text names the button; its focus is said with its role)
    if any("Réglages Wi-Fi… push button" in line for line in joined):
        w.faults.append("Return joins: the focus passed to « Réglages Wi-Fi… » (heard %r)" % joined)
    # The first Escape empties the field that holds text, the next one closes the menu.
    w.press("Escape", None, "Escape empties the password")
    w.press("Escape", r"Réseau Wi-Fi|Wi-Fi", "Escape closes the Wi-Fi menu")

    # Settings.
    w.tab_to(r"^Réglages")
    w.press("Return", r"Système|Jour|Nuit", "Return opens settings")
    w.press("Tab", r"\S")
    w.press("Escape", r"Réglages", "Escape closes settings")

    # Help: search and its count, a topic, About.
    w.press("ctrl+question", r"[Aa]ide", "Ctrl+? opens help")
    w.tab_to(r"Rechercher une question")
    w.press(None, r"\d+ résultats?", type_text="mac")
    w.press("Escape", None, "Escape empties the help search")
    # The topics are one stop, entered on the topic shown; the arrows move among them.
    w.tab_to(r"Sujets|Tout")
    w.tab_to(r"Wi-Fi & réseau", 12, key="Down")
    w.press("Return", r"Rubrique Wi-Fi & réseau sélectionnée", "Return chooses the topic")
    w.tab_to(r"À propos")
    w.press("Return", r"Version \d", "Return opens About")
    w.press("Escape", r"Aide Ombrevalte|À propos", "Escape closes About")
    w.press("Escape", r"Ombrevalte", "Escape closes help")

    # A scan: in its own network namespace the program finds no network, and says so. Outside one the
    # program would scan this machine's network, which a test never does.
    if w.isolated:
        w.press("ctrl+r", r"Aucune interface IPv4 privée active", "Ctrl+R scans")
    else:
        w.log("Ctrl+R scans: left out, the program is not in a network namespace of its own")


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    output = open(sys.argv[2], "w") if len(sys.argv) > 2 else None
    missing = orca_session.missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing), file=sys.stderr)
        return 77
    directory = tempfile.mkdtemp(prefix="orca-walk-")
    session = orca_session.Session(directory)
    w = Walk(session, output)
    try:
        try:
            session.display()
            session.buses()
            system_bus = start_network_manager(session)
            session.orca()
        except orca_session.Unavailable as error:
            print("skipped: %s" % error, file=sys.stderr)
            return 77
        command = [binary, "--demo", "--simulate-update", "--current-version=1.0.0"]
        if os.geteuid() == 0 and shutil.which("unshare"):
            command = ["unshare", "-n", "--"] + command
            w.isolated = True
        session.application(command, env={"DBUS_SYSTEM_BUS_ADDRESS": system_bus,
                                          "PATH": stand_in_browser(session) + ":" + session.env.get("PATH", "")})
        try:
            walk(w)
        except Failed as error:
            w.faults.append(str(error))
        # Nothing of the password anywhere, and no character of it while it was typed (Orca echoes each
        # character typed in a field that reports them).
        leaked = [line for line in session.spoken() if PASSWORD in line]
        leaked += [line for line in w.password_said if len(line.strip()) == 1 and line.strip() in PASSWORD]
        if leaked:
            w.faults.append("the password was spoken: %r" % leaked)
        if w.delays:
            ms = sorted(1000 * d for _, d in w.delays)
            print("FIRST_WORD_MS median=%.0f max=%.0f over=1000ms:%d keys=%d" % (
                statistics.median(ms), ms[-1], sum(1 for v in ms if v > 1000), len(ms)), flush=True)
    finally:
        session.stop()
        if output:
            output.close()
        if os.environ.get("ORCA_WALK_KEEP"):
            print("kept " + directory, file=sys.stderr)
        else:
            shutil.rmtree(directory, ignore_errors=True)
    if w.faults:
        print("FAULTS:\n  " + "\n  ".join(w.faults), file=sys.stderr)
        return 1
    print("every stop and outcome was said in French; the password never")
    return 0


if __name__ == "__main__":
    sys.exit(main())

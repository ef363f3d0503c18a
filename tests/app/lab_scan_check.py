#!/usr/bin/python3
"""Runs Ombrevalte inside the scanner namespace of the test lab and checks its console scan table.

Called by the lab script (tests/lab/netlab.py run ... -- lab_scan_check.py APP), which provides
OMBREVALTE_LAB_TRUTH (the lab's hosts) and a private system bus. Exit 0 when every lab host is in
the table with its hardware address, maker, ports, services and name, and the snapshot line came.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

WIDTHS = [16, 18, 28, 18]
COMMON_PORTS = {22, 80, 443, 445, 548, 631, 5000, 7000, 62078, 8009, 9100}


def parse_row(line):
    cells, start = [], 0
    for width in WIDTHS:
        cells.append(line[start:start + width].rstrip())
        start += width
    ports, _, services = line[start:].partition(" ")
    return {"ip": cells[0], "mac": cells[1], "name": cells[2], "vendor": cells[3],
            "ports": [int(p) for p in ports.split(",") if p], "services": [s for s in services.split(",") if s]}


def main():
    app = sys.argv[1]
    with open(os.environ["OMBREVALTE_LAB_TRUTH"]) as source:
        truth = json.load(source)
    workdir = tempfile.mkdtemp(prefix="ov-app-lab-")
    snapshot = os.path.join(workdir, "out.png")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=workdir)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    try:
        completed = subprocess.run([app, "--no-update-check", "--scan", "--log", "--snapshot", snapshot,
                                    "--snapshot-delay", "10"], env=env, stdout=subprocess.PIPE, text=True, timeout=90)
        wrote_snapshot = os.path.getsize(snapshot) > 0 if os.path.exists(snapshot) else False
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    output = completed.stdout.splitlines()
    print("\n".join(output))
    problems = []
    if completed.returncode != 0:
        problems.append("exit status %d" % completed.returncode)
    if "Ombrevalte snapshot: " + snapshot not in output or not wrote_snapshot:
        problems.append("no snapshot line or no image")
    try:
        start = next(i for i, line in enumerate(output) if line.startswith("--- Ombrevalte : scan réel (vm "))
        end = next(i for i in range(start + 1, len(output)) if output[i].startswith("--- ") and "hôtes" in output[i])
    except StopIteration:
        problems.append("no scan table")
        start = end = None
    if start is not None:
        interface = output[start + 1]
        wanted_interface = "interface %s %s/%s · passerelle %s" % (
            truth["interface"], truth["scanner"]["ip"], truth["subnet"].split("/")[1], truth["gateway"]["ip"])
        if interface != wanted_interface:
            problems.append("interface line %r, expected %r" % (interface, wanted_interface))
        if not output[start + 2].startswith("IP              MAC               Nom"):
            problems.append("column header %r" % output[start + 2])
        rows = {row["ip"]: row for row in map(parse_row, output[start + 3:end])}
        expected = truth["hosts"] + [truth["gateway"], dict(truth["scanner"], ports=[])]
        if not output[end].startswith("--- %d hôtes · " % len(expected)):
            problems.append("footer %r for %d hosts" % (output[end], len(expected)))
        for want in expected:
            row = rows.pop(want["ip"], None)
            if row is None:
                problems.append("%s missing" % want["ip"])
                continue

            def differs(what, actual, wanted):
                if actual != wanted:
                    problems.append("%s %s: %r, expected %r" % (want["ip"], what, actual, wanted))

            differs("mac", row["mac"], want["mac"])
            differs("vendor", row["vendor"], want["vendor"] or "-")
            differs("ports", row["ports"], sorted(p for p in want["ports"] if p in COMMON_PORTS))
            differs("services", row["services"], sorted({b["type"] for b in want.get("bonjour", [])}))
            bonjour = sorted({b["name"] for b in want.get("bonjour", [])}, key=len)
            if bonjour:
                differs("name", row["name"], bonjour[0][:28])
            elif want["name"]:
                if row["name"] not in (want["name"][:28], want["name"].split(".")[0]):
                    problems.append("%s name %r, expected %r" % (want["ip"], row["name"], want["name"]))
        for ip in rows:
            problems.append("%s listed but not part of the lab" % ip)
    for problem in problems:
        print("lab_scan_check: " + problem, file=sys.stderr)
    print("lab_scan_check: %s" % ("OK" if not problems else "%d problem(s)" % len(problems)), file=sys.stderr)
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())

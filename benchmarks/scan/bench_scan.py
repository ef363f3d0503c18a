#!/usr/bin/python3
"""Scan engine benchmark (not a test). Builds namespace labs of 50 hosts on a /24 and about 250 on
a /23, scans each with the engine's CLI, and prints the engine's wall time next to the floor set
by its fixed waits and probe batches, next to `nmap -sn` then `nmap -sT -p <the eleven ports>`
over the same lab, with the engine's peak memory. Traffic stays inside the lab's namespaces.
Needs root and nmap (installed by hand; only this benchmark uses it).

  bench_scan.py --cli build/tests/lab/ombrevalte_scan_cli [--runs 3]
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "lab"))
import netlab  # noqa: E402

PORTS = ",".join(str(p) for p in netlab.COMMON_PORTS)
WAKE_WAIT, RETRY_WAIT, GRACE = 0.9, 0.45, 1.4
PROBE_TIMEOUT, NAME_TIMEOUT, BATCH = 0.35, 1.2, 16


def timed(lab, command, truth):
    start = time.monotonic()
    done = lab.run_in_scanner(command, truth, capture=True, timeout=600)
    return time.monotonic() - start, done


def bench(cli, hosts, prefix, runs):
    lab = netlab.Lab(hosts, prefix)
    try:
        truth_path = lab.build()
        expected = len(lab.truth["hosts"]) + 2
        engine = []
        for _ in range(runs):
            wall, done = timed(lab, [cli, "--json"], truth_path)
            result = json.loads(done.stdout)
            problems = netlab.compare(lab.truth, result)
            retried = any(not h.get("macAddress") and not h.get("isLocalHost") for h in result["hosts"])
            engine.append(dict(wall=wall, duration=result["duration"], found=len(result["hosts"]),
                               rss=result["peakRssKb"] / 1024.0, problems=len(problems), retried=retried))
        found = engine[-1]["found"]
        batches = math.ceil(found / BATCH)
        # A batch holding a host that drops connection requests lasts the whole probe time-out.
        silent = {h["ip"] for h in lab.truth["hosts"] if h.get("silent")}
        order = [h["ip"] for h in result["hosts"]]
        silent_batches = len({order.index(ip) // BATCH for ip in silent if ip in order})
        floor = WAKE_WAIT + GRACE + (RETRY_WAIT if engine[-1]["retried"] else 0) + silent_batches * PROBE_TIMEOUT
        ceiling = floor + batches * PROBE_TIMEOUT + NAME_TIMEOUT
        nmap = None
        if shutil.which("nmap"):
            subnet = lab.truth["subnet"]
            ping_wall, ping = timed(lab, ["nmap", "-n", "-sn", "-oG", "-", subnet], truth_path)
            up = [line.split()[1] for line in ping.stdout.splitlines() if line.startswith("Host:") and "Status: Up" in line]
            ports_wall, _ = timed(lab, ["nmap", "-n", "-Pn", "-sT", "-p", PORTS, "-oG", "-"] + up, truth_path)
            nmap = dict(ping=ping_wall, ports=ports_wall, up=len(up))
        return dict(hosts=hosts, prefix=prefix, expected=expected, engine=engine, floor=floor, ceiling=ceiling,
                    batches=batches, nmap=nmap)
    finally:
        lab.remove()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("bench_scan: needs root", file=sys.stderr)
        return 77
    cli = os.path.abspath(args.cli)
    for hosts, prefix in ((50, 24), (250, 23)):
        r = bench(cli, hosts, prefix, args.runs)
        best = min(r["engine"], key=lambda e: e["duration"])
        print("lab /%d, %d hosts (+ gateway and scanner = %d expected)" % (prefix, hosts, r["expected"]))
        for number, e in enumerate(r["engine"], 1):
            print("  engine run %d: scan %.3f s (process %.3f s), %d found, %d mismatches, peak RSS %.1f MB%s"
                  % (number, e["duration"], e["wall"], e["found"], e["problems"], e["rss"], ", retry" if e["retried"] else ""))
        print("  floor (fixed waits, and %.2f s per batch with a silent host) %.2f s -> best scan %.3f s = floor + %.1f %%; upper bound with %d batches x %.2f s and %.1f s names: %.2f s"
              % (PROBE_TIMEOUT, r["floor"], best["duration"], 100.0 * (best["duration"] / r["floor"] - 1), r["batches"], PROBE_TIMEOUT,
                 NAME_TIMEOUT, r["ceiling"]))
        if r["nmap"]:
            n = r["nmap"]
            print("  nmap -sn %.3f s (%d up) + nmap -sT -p <11 ports> %.3f s = %.3f s"
                  % (n["ping"], n["up"], n["ports"], n["ping"] + n["ports"]))
        else:
            print("  nmap not installed: comparison skipped")
    return 0


if __name__ == "__main__":
    sys.exit(main())

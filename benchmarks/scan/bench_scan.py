#!/usr/bin/python3
"""Scan engine benchmark (not a test). Builds namespace labs of 50 hosts on a /24, about 250 on a
/23 with and without 1 % frame loss (also behind a link delaying each frame by 20 to 30 ms), and
30 spread over a /23; scans each with the engine's CLI
and prints hosts and open ports found of those present, the engine's wall time next to the floor
set by its fixed waits and probe batches, next to `nmap -sn` then `nmap -sT -p <the eleven ports>`
over the same lab (when nmap is installed), with the engine's peak memory. Then 100 scans in one
process: resident memory and open descriptors. Traffic stays inside the lab's namespaces. Needs
root; nmap is optional (installed by hand; only this benchmark uses it).

  bench_scan.py --cli build/tests/lab/ombrevalte_scan_cli [--runs 3] [--repeat 100]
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


def found_of_present(truth, result):
    """(hosts found, hosts present, open ports found, open ports present)."""
    present = truth["hosts"] + [truth["gateway"], dict(truth["scanner"], ports=[])]
    got = {h["ip"]: h for h in result.get("hosts", [])}
    hosts = sum(1 for h in present if h["ip"] in got)
    ports_present = sum(len([p for p in h["ports"] if p in netlab.COMMON_PORTS]) for h in present)
    ports_found = sum(len(set(h["ports"]) & set(got.get(h["ip"], {}).get("openPorts", []))) for h in present)
    return hosts, len(present), ports_found, ports_present


def bench(cli, hosts, prefix, runs, loss=0, spread=False, delay=None):
    lab = netlab.Lab(hosts, prefix, spread=spread, loss=loss, delay=delay)
    try:
        truth_path = lab.build()
        expected = len(lab.truth["hosts"]) + 2
        engine = []
        for _ in range(runs):
            wall, done = timed(lab, [cli, "--json"], truth_path)
            result = json.loads(done.stdout)
            problems = netlab.compare(lab.truth, result)
            retried = any(not h.get("macAddress") and not h.get("isLocalHost") for h in result["hosts"])
            hosts_found, hosts_present, ports_found, ports_present = found_of_present(lab.truth, result)
            engine.append(dict(wall=wall, duration=result["duration"], found=len(result["hosts"]),
                               rss=result["peakRssKb"] / 1024.0, problems=len(problems), retried=retried,
                               hosts=(hosts_found, hosts_present), ports=(ports_found, ports_present)))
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


def bench_repeat(cli, count, hosts=50, prefix=24):
    lab = netlab.Lab(hosts, prefix)
    try:
        truth_path = lab.build()
        wall, done = timed(lab, [cli, "--repeat", str(count)], truth_path)
        return wall, json.loads(done.stdout)
    finally:
        lab.remove()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--repeat", type=int, default=100, help="scans in one process (0: skip)")
    args = parser.parse_args()
    if os.geteuid() != 0:
        print("skipped: bench_scan needs root to make network namespaces", file=sys.stderr)
        return 77
    cli = os.path.abspath(args.cli)
    labs = ((50, 24, 0, False, None), (250, 23, 0, False, None), (250, 23, 1, False, None), (250, 23, 1, False, (20, 30)),
            (30, 23, 0, True, None))
    for hosts, prefix, loss, spread, delay in labs:
        r = bench(cli, hosts, prefix, args.runs, loss=loss, spread=spread, delay=delay)
        best = min(r["engine"], key=lambda e: e["duration"])
        median = sorted(e["duration"] for e in r["engine"])[len(r["engine"]) // 2]
        print("lab /%d, %d hosts%s%s%s (+ gateway and scanner = %d expected)"
              % (prefix, hosts, " spread" if spread else "", ", %g %% loss" % loss if loss else "",
                 ", %g-%g ms delay" % delay if delay else "", r["expected"]))
        for number, e in enumerate(r["engine"], 1):
            print("  engine run %d: scan %.3f s (process %.3f s), hosts %d/%d, open ports %d/%d (%.1f %%), %d mismatches, "
                  "peak RSS %.1f MB%s"
                  % (number, e["duration"], e["wall"], e["hosts"][0], e["hosts"][1], e["ports"][0], e["ports"][1],
                     100.0 * e["ports"][0] / max(1, e["ports"][1]), e["problems"], e["rss"], ", retry" if e["retried"] else ""))
        print("  floor (fixed waits, and %.2f s per batch with a silent host) %.2f s -> best scan %.3f s = floor x %.3f, "
              "median %.3f s = floor x %.3f; upper bound with %d batches x %.2f s and %.1f s names: %.2f s"
              % (PROBE_TIMEOUT, r["floor"], best["duration"], best["duration"] / r["floor"], median, median / r["floor"],
                 r["batches"], PROBE_TIMEOUT, NAME_TIMEOUT, r["ceiling"]))
        if r["nmap"]:
            n = r["nmap"]
            print("  nmap -sn %.3f s (%d up) + nmap -sT -p <11 ports> %.3f s = %.3f s"
                  % (n["ping"], n["up"], n["ports"], n["ping"] + n["ports"]))
        else:
            print("  nmap not installed: comparison skipped")
    if args.repeat > 0:
        wall, rep = bench_repeat(cli, args.repeat)
        print("%d scans in one process (lab /24, 50 hosts), %.1f s: %d completed, %d hosts in the last"
              % (rep["scans"], wall, rep["completed"], rep["hostsFoundLast"]))
        print("  resident memory: start %.1f MB, after the first scan %.1f MB, after the last %.1f MB (%+.2f MB), "
              "after teardown %.1f MB" % (rep["rssKbAtStart"] / 1024.0, rep["rssKbAfterFirst"] / 1024.0,
                                         rep["rssKbAfterLast"] / 1024.0,
                                         (rep["rssKbAfterLast"] - rep["rssKbAfterFirst"]) / 1024.0,
                                         rep["rssKbAfterTeardown"] / 1024.0))
        # Each thread of the engine's pools holds one descriptor while it lives; the pools end
        # threads idle for 5 s. So descriptors grow with the first scans up to the pools' bound,
        # stay there while scans follow each other, and fall back once the pools are idle.
        print("  open descriptors (threads): start %d (%d), after the first scan %d (%d), after the 10th %d (%d), "
              "after the last %d (%d), after teardown %d (%d), once the pools' threads idled out (%.1f s later) %d (%d)"
              % (rep["fdsAtStart"], rep["threadsAtStart"], rep["fdsAfterFirst"], rep["threadsAfterFirst"],
                 rep["fdsAfterTenth"], rep["threadsAfterTenth"], rep["fdsAfterLast"], rep["threadsAfterLast"],
                 rep["fdsAfterTeardown"], rep["threadsAfterTeardown"], rep["idleWaitMs"] / 1000.0,
                 rep["fdsAfterIdle"], rep["threadsAfterIdle"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())

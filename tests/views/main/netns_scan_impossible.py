#!/usr/bin/python3
"""The main window when a scan is impossible: in a network namespace made here, with only a loopback
interface, the dashboard shows "Scan impossible" with the engine's message and "Réessayer".

usage: netns_scan_impossible.py APP DASHBOARD_TEST GALLERY_DIR
Runs the widget check (DashboardInNamespace.*) and the real application with --scan and --snapshot
inside the namespace; the snapshot is kept in the gallery for a person to look at. Root only: exits
77 (skipped) otherwise. Nothing leaves the namespace, which has no route anywhere.
"""
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def run(*command, **kwargs):
    return subprocess.run(list(command), check=True, **kwargs)


def main():
    app, dashboard_test, gallery = sys.argv[1:4]
    if os.geteuid() != 0 or shutil.which("ip") is None:
        print("skipped: needs root and iproute2 to make a network namespace")
        return SKIP
    namespace = "ov-dash-%d" % os.getpid()
    workdir = tempfile.mkdtemp(prefix="ov-dash-netns-")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=workdir,
               # No bus reaches the desktop's or the system's Wi-Fi service from here.
               DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + os.path.join(workdir, "no-bus"))
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    try:
        run("ip", "netns", "add", namespace)
        run("ip", "netns", "exec", namespace, "ip", "link", "set", "lo", "up")
        inside = ["ip", "netns", "exec", namespace]

        check = subprocess.run(inside + [dashboard_test, "--gtest_filter=DashboardInNamespace.*"],
                               env=dict(env, OMBREVALTE_NETNS_CHECK="1"), stdout=subprocess.PIPE, text=True, timeout=120)
        print(check.stdout)
        if check.returncode != 0 or "[  SKIPPED ]" in check.stdout or "[  PASSED  ] 1 test" not in check.stdout:
            print("the widget check did not pass inside the namespace")
            return 1

        snapshot = os.path.join(workdir, "scan-impossible.png")
        shot = subprocess.run(inside + [app, "--no-update-check", "--scan", "--snapshot", snapshot,
                                        "--snapshot-delay", "3"],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
        print(shot.stdout, shot.stderr)
        if shot.returncode != 0 or "Ombrevalte snapshot: " + snapshot not in shot.stdout.splitlines():
            print("the application wrote no snapshot")
            return 1
        if not os.path.exists(snapshot) or os.path.getsize(snapshot) == 0:
            print("empty snapshot")
            return 1
        os.makedirs(gallery, exist_ok=True)
        shutil.copy(snapshot, os.path.join(gallery, "app-scan-impossible-netns.png"))
        return 0
    finally:
        subprocess.run(["ip", "netns", "del", namespace], stderr=subprocess.DEVNULL)
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

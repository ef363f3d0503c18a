#!/usr/bin/python3
"""A small LAN made of Linux network namespaces, for testing the scan engine.

Everything lives inside namespaces this script creates (names "ov<pid>-…"): a gateway namespace
holding the bridge (10.77.0.1, dnsmasq for reverse names, listeners on 80 and 443), a scanner
namespace (10.77.0.2, its own D-Bus system bus and avahi-daemon) and N host namespaces with
chosen hardware addresses, TCP listeners and, for two of them, Bonjour services announced by an
avahi-daemon of their own. Nothing is added to the machine's own namespace; everything created
is removed on exit, also on failure or signal. Needs root.

  netlab.py run   [LAB OPTIONS] -- COMMAND...                  run COMMAND in the scanner namespace
  netlab.py check --cli PATH [LAB OPTIONS] [--avahi-dies-after S] [--min-ports PERCENT]
                                                               scan with the engine CLI, compare with the truth
  LAB OPTIONS: [--hosts N] [--prefix 24|23] [--spread] [--loss PERCENT] [--delay LOW[-HIGH]]
    --spread   hosts spread over the whole subnet (most addresses absent) instead of packed
    --loss     every frame crossing the bridge is dropped with this probability (nftables)
    --delay    the scanner's link delays every frame by LOW to HIGH ms, in user space (delaylink.py)

COMMAND gets OMBREVALTE_LAB_TRUTH (a JSON file describing the lab) and DBUS_SYSTEM_BUS_ADDRESS.
"""
import argparse
import ipaddress
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
COMMON_PORTS = [22, 80, 443, 445, 548, 631, 5000, 7000, 62078, 8009, 9100]
VENDORS = {"b827eb": "Raspberry Pi", "3cd92b": "HP", "001132": "Synology", "001788": "Philips Hue",
           "58bda3": "Nintendo", "50c7bf": "TP-Link", "3c22fb": "Apple"}

# The remarkable hosts of every lab; further hosts are generic.
SPECIAL_HOSTS = [
    dict(mac="b8:27:eb:4c:00:0a", ports=[22, 80], name="pi-salon.lab",
         bonjour=[("Pi du salon", "_ssh._tcp", 22), ("Pi du salon", "_http._tcp", 80)]),
    dict(mac="3c:d9:2b:4c:00:0b", ports=[80, 443, 631, 9100], name="imprimante.lab",
         bonjour=[("Imprimante <Bureau>", "_ipp._tcp", 631), ("Imprimante <Bureau>", "_pdl-datastream._tcp", 9100)]),
    dict(mac="00:11:32:4c:00:0c", ports=[22, 80, 443, 445, 5000], name="nas.lab", bonjour=[]),
    dict(mac="02:4c:00:00:00:0d", ports=[], name=None, bonjour=[]),
    dict(mac="00:17:88:4c:00:0e", ports=[80], name=None, bonjour=[]),
    dict(mac="58:bd:a3:4c:00:0f", ports=[7000, 8009], name="console.lab", bonjour=[]),
    # Answers ARP but drops every TCP connection request on the eleven ports: each probe times out.
    dict(mac="02:4c:00:00:00:10", ports=[], name="muet.lab", bonjour=[], silent=True),
]


def vendor_of(mac):
    return VENDORS.get(mac.replace(":", "").lower()[:6])


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class Lab:
    def __init__(self, host_count, prefix, spread=False, loss=0, delay=None):
        self.tag = "ov%d" % os.getpid()
        self.network = ipaddress.ip_network("10.77.0.0/%d" % prefix)
        self.prefix = prefix
        self.host_count = host_count
        self.spread = spread
        self.loss = loss
        self.delay = delay  # (low, high) in ms, or None
        self.namespaces = []
        self.netns_dirs = []
        self.created_etc_netns = not os.path.isdir("/etc/netns")
        self.processes = []
        self.workdir = tempfile.mkdtemp(prefix=self.tag + "-")
        self.gateway = self.ns("gw")
        self.scanner = self.ns("sc")
        self.bus_address = "unix:path=%s/system_bus_socket" % self.workdir
        self.truth = None

    def ns(self, suffix):
        return "%s-%s" % (self.tag, suffix)

    def address(self, offset):
        return str(self.network.network_address + offset)

    def host_offset(self, index):
        if not self.spread:
            return 10 + index
        # From .3 to the last usable address, evenly: most addresses of the subnet stay absent.
        first, last = 3, self.network.num_addresses - 2
        return first + (index * (last - first)) // max(1, self.host_count - 1) if self.host_count > 1 else first

    # ---- plumbing

    def ip_batch(self, lines, namespace=None):
        command = ["ip"] + (["-n", namespace] if namespace else []) + ["-batch", "-"]
        subprocess.run(command, input="\n".join(lines) + "\n", text=True, check=True)

    def add_namespace(self, name):
        self.namespaces.append(name)

    def netns_etc(self, namespace):
        path = "/etc/netns/%s" % namespace
        os.makedirs(path, exist_ok=True)
        self.netns_dirs.append(path)
        return path

    def start(self, namespace, command, log_name, env=None):
        log = open(os.path.join(self.workdir, log_name), "wb")
        process = subprocess.Popen(["ip", "netns", "exec", namespace] + command, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, env=env)
        self.processes.append(process)
        return process

    def wait_for_log(self, log_name, text, count=1, timeout=15):
        path = os.path.join(self.workdir, log_name)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with open(path, "rb") as log:
                if log.read().decode("utf-8", "replace").count(text) >= count:
                    return
            time.sleep(0.05)
        with open(path, "rb") as log:
            tail = log.read().decode("utf-8", "replace")[-2000:]
        raise RuntimeError("lab: %s did not show %r in time:\n%s" % (log_name, text, tail))

    # ---- building

    def build(self):
        hosts = []
        for index in range(self.host_count):
            special = SPECIAL_HOSTS[index] if index < len(SPECIAL_HOSTS) else None
            if special:
                host = dict(special)
            else:
                host = dict(mac="02:4c:%02x:%02x:%02x:%02x" % ((index >> 16) & 0xFF, (index >> 8) & 0xFF, index & 0xFF, 0x11),
                            ports=[[], [22], [80, 443]][index % 3],
                            name=("hote-%d.lab" % index) if index % 2 == 0 else None, bonjour=[])
            host["ip"] = self.address(self.host_offset(index))
            host["ns"] = self.ns("h%d" % index)
            host["vendor"] = vendor_of(host["mac"])
            hosts.append(host)
        gateway = dict(ip=self.address(1), mac="50:c7:bf:4c:00:01", ports=[80, 443], name="passerelle.lab")
        scanner = dict(ip=self.address(2), mac="3c:22:fb:4c:00:02", name="scanner.lab")
        for entry in (gateway, scanner):
            entry["vendor"] = vendor_of(entry["mac"])

        names = [self.gateway, self.scanner] + [h["ns"] for h in hosts]
        self.ip_batch(["netns add %s" % name for name in names])
        for name in names:
            self.add_namespace(name)

        # The bridge lives in the gateway namespace; every other namespace hangs off it by a veth.
        plen = self.prefix
        gw_lines = ["link set lo up",
                    "link add br0 address %s type bridge mcast_snooping 0" % gateway["mac"],
                    "addr add %s/%d dev br0" % (gateway["ip"], plen),
                    "link set br0 up"]
        peers = [(self.scanner, scanner["mac"], scanner["ip"])] + [(h["ns"], h["mac"], h["ip"]) for h in hosts]
        for index, (namespace, mac, ip) in enumerate(peers):
            if index == 0 and self.delay:
                continue  # the scanner's link is the user-space delay link below
            gw_lines += ["link add p%d type veth peer name eth0 netns %s" % (index, namespace),
                         "link set p%d master br0 up" % index]
        self.ip_batch(gw_lines, self.gateway)
        if self.delay:
            self.start(self.gateway, ["/usr/bin/python3", os.path.join(HERE, "delaylink.py"), "pd", self.scanner, "eth0",
                                      str(self.delay[0]), str(self.delay[1])], "delaylink.log")
            self.wait_for_log("delaylink.log", "ready")
            self.ip_batch(["link set pd master br0 up"], self.gateway)
        if self.loss:
            self.add_loss()
        for namespace, mac, ip in peers:
            self.ip_batch(["link set lo up", "link set eth0 address %s" % mac, "addr add %s/%d dev eth0" % (ip, plen),
                           "link set eth0 up", "route add default via %s" % gateway["ip"]], namespace)

        # Reverse names from the gateway.
        records = [(gateway["name"], gateway["ip"]), (scanner["name"], scanner["ip"])]
        records += [(h["name"], h["ip"]) for h in hosts if h["name"]]
        conf = os.path.join(self.workdir, "dnsmasq.conf")
        with open(conf, "w") as out:
            out.write("no-resolv\nno-hosts\nbogus-priv\nbind-interfaces\nlisten-address=%s\nuser=root\n"
                      "pid-file=\nlocal=/lab/\n" % gateway["ip"])
            for name, ip in records:
                out.write("host-record=%s,%s\n" % (name, ip))
        self.start(self.gateway, ["dnsmasq", "--keep-in-foreground", "--conf-file=" + conf, "--log-facility=-"], "dnsmasq.log")
        resolv = self.netns_etc(self.scanner)
        with open(os.path.join(resolv, "resolv.conf"), "w") as out:
            out.write("nameserver %s\noptions timeout:1 attempts:1\n" % gateway["ip"])

        # TCP listeners.
        listener = os.path.join(HERE, "listener.py")
        self.start(self.gateway, ["/usr/bin/python3", listener] + [str(p) for p in gateway["ports"]], "listen-gw.log")
        for index, host in enumerate(hosts):
            if host.get("silent"):
                self.start(host["ns"], ["/usr/bin/python3", listener, "--silent"] + [str(p) for p in COMMON_PORTS],
                           "listen-%d.log" % index)
            elif host["ports"]:
                self.start(host["ns"], ["/usr/bin/python3", listener] + [str(p) for p in host["ports"]], "listen-%d.log" % index)

        # The scanner's private system bus and its Avahi daemon.
        bus_conf = os.path.join(self.workdir, "bus.conf")
        with open(bus_conf, "w") as out:
            out.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                      ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                      "<busconfig><type>system</type><listen>%s</listen><auth>EXTERNAL</auth>\n"
                      '<policy context="default"><allow user="*"/><allow own="*"/><allow send_destination="*"/>'
                      '<allow receive_sender="*"/></policy></busconfig>\n' % self.bus_address)
        self.start(self.scanner, ["dbus-daemon", "--config-file=" + bus_conf, "--nofork", "--nopidfile"], "dbus.log")
        deadline = time.monotonic() + 10
        while not os.path.exists(os.path.join(self.workdir, "system_bus_socket")):
            if time.monotonic() > deadline:
                raise RuntimeError("lab: the private system bus did not start")
            time.sleep(0.02)
        self.scanner_avahi = self.start_avahi(self.scanner, "scanner", [], publish=False)

        bonjour_hosts = [h for h in hosts if h["bonjour"]]
        for host in bonjour_hosts:
            self.start_avahi(host["ns"], host["ns"], host["bonjour"], publish=True)
        for index, host in enumerate(hosts):
            if host.get("silent") or host["ports"]:
                self.wait_for_log("listen-%d.log" % index, "ready")
        self.wait_for_log("avahi-scanner.log", "Server startup complete")
        for host in bonjour_hosts:
            self.wait_for_log("avahi-%s.log" % host["ns"], "successfully established", count=len({n for n, _, _ in host["bonjour"]}))

        def public(host):
            return {"ip": host["ip"], "mac": host["mac"].upper(), "vendor": host.get("vendor"),
                    "ports": sorted(host.get("ports", [])), "name": host.get("name"), "silent": bool(host.get("silent")),
                    "bonjour": [{"name": n, "type": t, "port": p} for n, t, p in host.get("bonjour", [])]}

        self.truth = {"subnet": str(self.network), "interface": "eth0", "loss": self.loss, "delay": self.delay,
                      "gateway": public(gateway),
                      "scanner": public(scanner), "hosts": [public(h) for h in hosts]}
        path = os.path.join(self.workdir, "truth.json")
        with open(path, "w") as out:
            json.dump(self.truth, out, indent=1)
        return path

    def add_loss(self):
        """Every frame the bridge forwards, receives or sends is dropped with probability `loss` %:
        a lossy LAN for everyone, ARP included."""
        rules = "table bridge ovlab {\n"
        for hook in ("forward", "input", "output"):
            rules += ("  chain %s { type filter hook %s priority 0; policy accept; numgen random mod 1000 < %d drop; }\n"
                      % (hook, hook, round(self.loss * 10)))
        rules += "}\n"
        subprocess.run(["ip", "netns", "exec", self.gateway, "nft", "-f", "-"], input=rules, text=True, check=True)

    def start_avahi(self, namespace, label, services, publish):
        etc = self.netns_etc(namespace)
        avahi = os.path.join(etc, "avahi")
        os.makedirs(os.path.join(avahi, "services"), exist_ok=True)
        with open(os.path.join(avahi, "avahi-daemon.conf"), "w") as out:
            out.write("[server]\nhost-name=%s\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=eth0\nenable-dbus=%s\n"
                      "ratelimit-interval-usec=1000000\nratelimit-burst=1000\n[wide-area]\nenable-wide-area=no\n"
                      "[publish]\n%spublish-hinfo=no\npublish-workstation=no\n"
                      % (label.replace("_", "-"), "no" if publish else "yes", "" if publish else "disable-publishing=yes\n"))
        by_name = {}
        for name, service_type, port in services:
            by_name.setdefault(name, []).append((service_type, port))
        for number, (name, entries) in enumerate(by_name.items()):
            with open(os.path.join(avahi, "services", "s%d.service" % number), "w") as out:
                out.write('<?xml version="1.0" standalone="no"?>\n<service-group>\n<name>%s</name>\n' % xml_escape(name))
                for service_type, port in entries:
                    out.write("<service><type>%s</type><port>%d</port></service>\n" % (service_type, port))
                out.write("</service-group>\n")
        # A private /run for this daemon (pid file, socket) inside its own mount namespace.
        script = ("mount -t tmpfs -o size=1m ovlab /run && mkdir -p /run/avahi-daemon && "
                  "exec avahi-daemon --no-drop-root --no-chroot --no-rlimits --no-proc-title")
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=self.bus_address)
        return self.start(namespace, ["sh", "-c", script], "avahi-%s.log" % label, env=env)

    # ---- removal

    def remove(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(number, signal.SIG_IGN)  # a second signal must not cut the removal short
        for process in self.processes:
            if process.poll() is None:
                process.terminate()
        deadline = time.monotonic() + 5
        for process in self.processes:
            try:
                process.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        for name in self.namespaces:
            subprocess.run(["ip", "netns", "del", name], stderr=subprocess.DEVNULL)
        for path in self.netns_dirs:
            shutil.rmtree(path, ignore_errors=True)
        if self.created_etc_netns:
            try:
                os.rmdir("/etc/netns")
            except OSError:
                pass  # another lab still uses it
        shutil.rmtree(self.workdir, ignore_errors=True)

    def run_in_scanner(self, command, truth_path, capture=False, timeout=120, avahi_dies_after=None):
        env = dict(os.environ, OMBREVALTE_LAB_TRUTH=truth_path, DBUS_SYSTEM_BUS_ADDRESS=self.bus_address)
        process = subprocess.Popen(["ip", "netns", "exec", self.scanner] + command, env=env,
                                   stdout=subprocess.PIPE if capture else None, text=True)
        try:
            if avahi_dies_after is not None:
                time.sleep(avahi_dies_after)
                self.scanner_avahi.kill()  # the daemon goes away in the middle of the scan
            output, _ = process.communicate(timeout=timeout)
        except BaseException:  # time-out, or the lab itself interrupted: the command goes too
            process.kill()
            process.wait()
            raise
        return subprocess.CompletedProcess(process.args, process.returncode, output)


def compare(truth, result, check_bonjour=True, lossy=False):
    """The engine's result against the lab's truth; a list of differences. `lossy`: the lab drops
    frames, and one probe per port and one look-up per address may be lost with them, so a port,
    a name or a Bonjour service may be missing, but nothing found may be wrong; every host and
    hardware address must still be there (wake-up, ARP reads and the retry cover a lost frame)."""
    problems = []
    if result.get("phase") != "completed":
        problems.append("phase %r" % result.get("phase"))
    if (result.get("interface") or {}).get("name") != truth["interface"]:
        problems.append("interface %r" % result.get("interface"))
    if result.get("gateway") != truth["gateway"]["ip"]:
        problems.append("gateway %r" % result.get("gateway"))
    found = {h["ip"]: h for h in result.get("hosts", [])}
    expected = [dict(h, role="host") for h in truth["hosts"]]
    expected.append(dict(truth["gateway"], role="gateway"))
    expected.append(dict(truth["scanner"], ports=[], role="scanner"))
    for want in expected:
        got = found.pop(want["ip"], None)
        if got is None:
            problems.append("%s missing" % want["ip"])
            continue
        def differs(what, actual, wanted):
            if actual != wanted:
                problems.append("%s %s: %r, expected %r" % (want["ip"], what, actual, wanted))
        def within(what, actual, wanted):
            if not set(actual) <= set(wanted):
                problems.append("%s %s: %r, not all of them in %r" % (want["ip"], what, actual, wanted))
        compared = within if lossy else differs
        differs("mac", got.get("macAddress"), want["mac"])
        differs("vendor", got.get("vendor"), want["vendor"])
        compared("ports", sorted(got.get("openPorts", [])), sorted(p for p in want["ports"] if p in COMMON_PORTS))
        if not lossy or got.get("hostname") is not None:
            differs("hostname", got.get("hostname"), want["name"])
        differs("gateway flag", got.get("isGateway"), want["role"] == "gateway")
        differs("local flag", got.get("isLocalHost"), want["role"] == "scanner")
        if check_bonjour:
            compared("bonjour names", sorted(got.get("bonjourNames", [])), sorted({b["name"] for b in want.get("bonjour", [])}))
            compared("services", sorted(got.get("services", [])), sorted({b["type"] for b in want.get("bonjour", [])}))
    for ip in found:
        problems.append("%s found but not part of the lab" % ip)
    return problems


def open_ports_found(truth, result):
    """(open ports found, open ports present) over the eleven probed ports of every lab member."""
    present = truth["hosts"] + [truth["gateway"], dict(truth["scanner"], ports=[])]
    got = {h["ip"]: h for h in result.get("hosts", [])}
    wanted = [(h["ip"], {p for p in h["ports"] if p in COMMON_PORTS}) for h in present]
    found = sum(len(ports & set(got.get(ip, {}).get("openPorts", []))) for ip, ports in wanted)
    return found, sum(len(ports) for _, ports in wanted)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["run", "check"])
    parser.add_argument("--hosts", type=int, default=8)
    parser.add_argument("--prefix", type=int, choices=[23, 24], default=24)
    parser.add_argument("--spread", action="store_true", help="spread the hosts over the whole subnet")
    parser.add_argument("--loss", type=float, default=0, metavar="PERCENT", help="frames dropped on the bridge, 0..20")
    parser.add_argument("--delay", metavar="LOW[-HIGH]", help="delay of the scanner's link in ms, 1..500")
    parser.add_argument("--cli", help="the engine's command-line scanner (check mode)")
    parser.add_argument("--avahi-dies-after", type=float, metavar="SECONDS",
                        help="check mode: kill the scanner's avahi-daemon this long after the scan starts")
    parser.add_argument("--min-ports", type=float, default=100, metavar="PERCENT",
                        help="check mode with --loss: the share of open ports that must be found")
    argv = sys.argv[1:]
    command = []
    if "--" in argv:
        command = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    args = parser.parse_args(argv)
    if os.geteuid() != 0:
        print("skipped: netlab needs root to make network namespaces", file=sys.stderr)
        return 77
    limit = 240 if args.prefix == 24 else 490
    if not 1 <= args.hosts <= limit:
        print("netlab: --hosts must be 1..%d" % limit, file=sys.stderr)
        return 2
    if not 0 <= args.min_ports <= 100:
        print("netlab: --min-ports must be 0..100", file=sys.stderr)
        return 2
    if not 0 <= args.loss <= 20:
        print("netlab: --loss must be 0..20", file=sys.stderr)
        return 2
    delay = None
    if args.delay:
        try:
            bounds = [float(part) for part in args.delay.split("-", 1)]
        except ValueError:
            bounds = []
        delay = (bounds[0], bounds[-1]) if bounds else None
        if not delay or not 1 <= delay[0] <= delay[1] <= 500:
            print("netlab: --delay must be LOW[-HIGH] in 1..500 ms", file=sys.stderr)
            return 2

    def on_signal(number, _frame):
        raise KeyboardInterrupt("signal %d" % number)
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, on_signal)

    lab = Lab(args.hosts, args.prefix, spread=args.spread, loss=args.loss, delay=delay)
    try:
        truth_path = lab.build()
        if args.mode == "run":
            if not command:
                print("netlab: no command", file=sys.stderr)
                return 2
            return lab.run_in_scanner(command, truth_path).returncode
        if not args.cli:
            print("netlab: check needs --cli", file=sys.stderr)
            return 2
        completed = lab.run_in_scanner([args.cli, "--json"], truth_path, capture=True,
                                       avahi_dies_after=args.avahi_dies_after)
        if completed.returncode != 0:
            print("netlab: the scanner exited with %d" % completed.returncode, file=sys.stderr)
            return 1
        result = json.loads(completed.stdout)
        # Whatever Bonjour delivered before the daemon died may or may not be there.
        problems = compare(lab.truth, result, check_bonjour=args.avahi_dies_after is None, lossy=args.loss > 0)
        ports_found, ports_present = open_ports_found(lab.truth, result)
        if ports_found < ports_present * args.min_ports / 100.0:
            problems.append("%d of %d open ports found, fewer than %g %%" % (ports_found, ports_present, args.min_ports))
        for problem in problems:
            print("netlab: " + problem)
        print("netlab: %d hosts expected, %d found, %d of %d open ports, scan %.2f s, %s"
              % (len(lab.truth["hosts"]) + 2, len(result.get("hosts", [])), ports_found, ports_present,
                 result.get("duration") or 0, "OK" if not problems else "%d problem(s)" % len(problems)))
        return 0 if not problems else 1
    except KeyboardInterrupt as interruption:
        print("netlab: interrupted (%s), removing the lab" % interruption, file=sys.stderr)
        return 130
    finally:
        lab.remove()


if __name__ == "__main__":
    sys.exit(main())

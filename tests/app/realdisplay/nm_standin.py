"""A NetworkManager stand-in on a private system bus, for tests that join Wi-Fi networks.

python3-dbusmock's NetworkManager template with one Wi-Fi device and two secured networks ("Voisin" and
"Bureau"); every join (AddAndActivateConnection2) is refused as the system refuses an unauthorised one,
and recorded by the mock (org.freedesktop.DBus.Mock.GetMethodCalls on /org/freedesktop/NetworkManager).
No real network is ever touched.
"""
import os
import subprocess
import time

SETUP = r"""
import dbus, sys, time
bus = dbus.bus.BusConnection(sys.argv[1])
for _ in range(200):
    if bus.name_has_owner('org.freedesktop.NetworkManager'):
        break
    time.sleep(0.05)
mock = dbus.Interface(bus.get_object('org.freedesktop.NetworkManager', '/org/freedesktop'), 'org.freedesktop.DBus.Mock')
device = mock.AddWiFiDevice('wlan0', 'wlan0', dbus.UInt32(100))
dev = dbus.Interface(bus.get_object('org.freedesktop.NetworkManager', device), 'org.freedesktop.DBus.Mock')
dev.AddProperty('org.freedesktop.NetworkManager.Device.Wireless', 'ActiveAccessPoint', dbus.ObjectPath('/'))
for name, ssid, strength in (('ap1', 'Voisin', 70), ('ap2', 'Bureau', 50)):
    mock.AddAccessPoint(device, name, ssid, '02:00:00:00:00:0%d' % strength, dbus.UInt32(2), dbus.UInt32(2437),
                        dbus.UInt32(54000), dbus.Byte(strength), dbus.UInt32(0x188))
manager = dbus.Interface(bus.get_object('org.freedesktop.NetworkManager', '/org/freedesktop/NetworkManager'),
                         'org.freedesktop.DBus.Mock')
manager.AddMethod('org.freedesktop.NetworkManager', 'AddAndActivateConnection2', 'a{sa{sv}}ooa{sv}', 'ooa{sv}',
                  "raise dbus.exceptions.DBusException('Not authorized', "
                  "name='org.freedesktop.NetworkManager.PermissionDenied')")
print('ready', flush=True)
"""

CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path=%s</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>"""


class Unavailable(Exception):
    """The bus or the stand-in did not start; `started` holds what did, for the caller to stop."""

    def __init__(self, why, started):
        super().__init__(why)
        self.started = started


def start(folder, env):
    """Starts the private system bus and the stand-in in `folder`; returns the bus address and the processes
    started (the caller stops them, each in a session of its own). Raises Unavailable when either did not
    start."""
    path = os.path.join(folder, "system-bus")
    config = os.path.join(folder, "system-bus.conf")
    with open(config, "w") as f:
        f.write(CONFIG % path)
    started = []

    def spawn(args, environment):
        process = subprocess.Popen(args, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        started.append(process)
        return process

    bus = spawn(["dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"], env)
    deadline = time.monotonic() + 10
    while not os.path.exists(path):
        if time.monotonic() > deadline or bus.poll() is not None:
            raise Unavailable("no private system bus", started)
        time.sleep(0.02)
    address = "unix:path=" + path
    own = dict(env, DBUS_SYSTEM_BUS_ADDRESS=address, DBUS_SESSION_BUS_ADDRESS=address)
    spawn(["/usr/bin/python3", "-m", "dbusmock", "--template", "networkmanager"], own)
    ready = subprocess.run(["/usr/bin/python3", "-c", SETUP, address], env=own, capture_output=True, text=True,
                           timeout=60)
    if "ready" not in ready.stdout:
        raise Unavailable("the NetworkManager stand-in did not start: " + ready.stderr[-500:], started)
    return address, started

#pragma once

#include "network/scan/IPv4Interface.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ombrevalte {

// One IPv4 entry of the system's interface list, in the system's order.
struct InterfaceAddressEntry {
    QString name;
    bool isUp = false;
    bool isLoopback = false;
    std::optional<QString> address; // numeric text; none when absent or not convertible
    std::optional<QString> netmask;
};

// One line of the kernel's IPv4 routing table; addresses in host order.
struct RouteEntry {
    QString interfaceName;
    quint32 destination = 0;
    quint32 gateway = 0;
    quint32 mask = 0;
    unsigned flags = 0;
    int metric = 0;

    bool isDefault() const { return destination == 0 && mask == 0 && (flags & 0x1u) != 0; }
};

// Stateless decisions about the machine's own network position.
namespace NetworkInterfaceReader {

// The interface to scan: the one carrying the default route when it qualifies, else the best
// scored private interface, first in system order among equals. None when nothing qualifies.
std::optional<IPv4Interface> chooseInterface(const std::vector<InterfaceAddressEntry> &entries,
                                             const std::optional<QString> &defaultRouteInterface);

// Virtual and tunnel interfaces that are never scanned unless they carry the default route.
bool isVirtualInterfaceName(const QString &name);

// The addresses a scan wakes and accepts from the ARP table: from the first host upward, at most 512.
QStringList hosts(const IPv4Interface &interface);

// Parses the text of /proc/net/route; malformed lines are skipped one by one.
std::vector<RouteEntry> parseRouteTable(const QByteArray &text);

// The default route with the lowest metric, optionally only on the given interface.
std::optional<RouteEntry> defaultRoute(const std::vector<RouteEntry> &routes,
                                       const std::optional<QString> &interfaceName = std::nullopt);

// The gateway address of the default route of `interfaceName`, or none.
std::optional<QString> defaultGateway(const std::vector<RouteEntry> &routes, const QString &interfaceName);

// "aa:bb:cc:dd:ee:ff" (as /sys/class/net/IF/address gives it) -> "AA:BB:CC:DD:EE:FF";
// none for anything else, and for the all-zero address.
std::optional<QString> normalizeHardwareAddress(const QString &text);

// A name that is safe to use as one path component under /sys/class/net.
bool isSafeInterfaceName(const QString &name);

} // namespace NetworkInterfaceReader

} // namespace ombrevalte

#include "network/scan/NetworkInterfaceReader.h"

#include "model/IPv4Address.h"
#include "network/scan/Ipv4.h"

#include <QRegularExpression>

namespace ombrevalte::NetworkInterfaceReader {

namespace {

int score(const QString &name)
{
    if (name == QLatin1String("en0"))
        return 50;
    for (const char *wired : {"en", "eth", "wl"}) {
        if (name.startsWith(QLatin1String(wired)))
            return 40;
    }
    return 10;
}

std::optional<IPv4Interface> qualify(const InterfaceAddressEntry &entry)
{
    if (!entry.isUp || entry.isLoopback || !entry.address || !entry.netmask)
        return std::nullopt;
    const auto address = parseIPv4(*entry.address);
    const auto netmask = parseIPv4(*entry.netmask);
    if (!address || !netmask || !ipv4::isPrivate(*address))
        return std::nullopt;
    return IPv4Interface::make(entry.name, *address, *netmask);
}

} // namespace

bool isVirtualInterfaceName(const QString &name)
{
    static const char *const prefixes[] = {// names of the original platform's virtual interfaces
                                           "lo", "utun", "awdl", "llw", "bridge", "ap", "anpi", "gif", "stf",
                                           "ipsec", "ppp",
                                           // Linux virtual, container and tunnel interfaces
                                           "docker", "br-", "virbr", "veth", "tun", "tap", "wg", "zt"};
    for (const char *prefix : prefixes) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

std::optional<IPv4Interface> chooseInterface(const std::vector<InterfaceAddressEntry> &entries,
                                             const std::optional<QString> &defaultRouteInterface)
{
    if (defaultRouteInterface) {
        for (const auto &entry : entries) {
            if (entry.name == *defaultRouteInterface) {
                if (auto chosen = qualify(entry))
                    return chosen;
            }
        }
    }
    std::optional<IPv4Interface> best;
    int bestScore = -1;
    for (const auto &entry : entries) {
        if (isVirtualInterfaceName(entry.name))
            continue;
        auto candidate = qualify(entry);
        if (!candidate)
            continue;
        const int candidateScore = score(entry.name);
        if (candidateScore > bestScore) {
            best = std::move(candidate);
            bestScore = candidateScore;
        }
    }
    return best;
}

QStringList hosts(const IPv4Interface &interface)
{
    const auto address = parseIPv4(interface.address);
    const auto netmask = parseIPv4(interface.netmask);
    if (!address || !netmask)
        return {};
    const quint32 first = (*address & *netmask) + 1;
    const quint32 last = *address | ~*netmask;
    if (first >= last)
        return {};
    const quint32 count = std::min<quint32>(last - first, IPv4Interface::maxScannedHosts);
    QStringList result;
    result.reserve(int(count));
    for (quint32 i = 0; i < count; ++i)
        result.append(ipv4String(first + i));
    return result;
}

namespace {

// Kernel columns are the in-memory (network order) word printed as a native hexadecimal number.
std::optional<quint32> parseKernelAddress(const QByteArray &field)
{
    if (field.size() != 8)
        return std::nullopt;
    bool ok = false;
    const quint32 raw = field.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const unsigned char *>(&raw);
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) |
           quint32(bytes[3]);
}

} // namespace

std::vector<RouteEntry> parseRouteTable(const QByteArray &text)
{
    std::vector<RouteEntry> routes;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT
        if (fields.size() < 8 || fields[0] == "Iface" || fields[0].isEmpty() || fields[0].size() > 64)
            continue;
        const auto destination = parseKernelAddress(fields[1]);
        const auto gateway = parseKernelAddress(fields[2]);
        const auto mask = parseKernelAddress(fields[7]);
        bool flagsOk = false;
        bool metricOk = false;
        const unsigned flags = fields[3].toUInt(&flagsOk, 16);
        const int metric = fields[6].toInt(&metricOk);
        if (!destination || !gateway || !mask || !flagsOk || !metricOk)
            continue;
        routes.push_back({QString::fromUtf8(fields[0]), *destination, *gateway, *mask, flags, metric});
    }
    return routes;
}

std::optional<RouteEntry> defaultRoute(const std::vector<RouteEntry> &routes,
                                       const std::optional<QString> &interfaceName)
{
    std::optional<RouteEntry> best;
    for (const auto &route : routes) {
        if (!route.isDefault() || (interfaceName && route.interfaceName != *interfaceName))
            continue;
        if (!best || route.metric < best->metric)
            best = route;
    }
    return best;
}

std::optional<QString> defaultGateway(const std::vector<RouteEntry> &routes, const QString &interfaceName)
{
    const auto route = defaultRoute(routes, interfaceName);
    if (!route || route->gateway == 0 || (route->flags & 0x2u) == 0)
        return std::nullopt;
    return ipv4String(route->gateway);
}

std::optional<QString> normalizeHardwareAddress(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    const QString upper = trimmed.toUpper();
    if (upper == QLatin1String("00:00:00:00:00:00"))
        return std::nullopt;
    return upper;
}

bool isSafeInterfaceName(const QString &name)
{
    return !name.isEmpty() && name.size() <= 64 && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace ombrevalte::NetworkInterfaceReader

#include "network/scan/LinuxNetworkSystem.h"

#include <QFile>

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace ombrevalte {

namespace {

std::optional<QString> numericHost(const sockaddr *address)
{
    if (!address || address->sa_family != AF_INET)
        return std::nullopt;
    char buffer[NI_MAXHOST] = {};
    if (getnameinfo(address, sizeof(sockaddr_in), buffer, sizeof buffer, nullptr, 0, NI_NUMERICHOST) != 0)
        return std::nullopt;
    return QString::fromLatin1(buffer);
}

} // namespace

QByteArray readSmallFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Files under /proc and /sys report size 0: read in chunks up to the cap.
    QByteArray content;
    char chunk[4096];
    while (content.size() < maxBytes) {
        const qint64 got = file.read(chunk, std::min<qint64>(sizeof chunk, maxBytes - content.size()));
        if (got <= 0)
            break;
        content.append(chunk, got);
    }
    return content;
}

LinuxNetworkSystem::LinuxNetworkSystem(QString routeTablePath, QString sysClassNetPath)
    : m_routeTablePath(std::move(routeTablePath)), m_sysClassNetPath(std::move(sysClassNetPath))
{}

std::vector<InterfaceAddressEntry> LinuxNetworkSystem::ipv4Interfaces()
{
    std::vector<InterfaceAddressEntry> entries;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return entries;
    for (const ifaddrs *item = list; item; item = item->ifa_next) {
        if (!item->ifa_name || !item->ifa_addr || item->ifa_addr->sa_family != AF_INET)
            continue;
        InterfaceAddressEntry entry;
        entry.name = QString::fromLocal8Bit(item->ifa_name);
        entry.isUp = (item->ifa_flags & IFF_UP) != 0;
        entry.isLoopback = (item->ifa_flags & IFF_LOOPBACK) != 0;
        entry.address = numericHost(item->ifa_addr);
        entry.netmask = numericHost(item->ifa_netmask);
        entries.push_back(std::move(entry));
    }
    freeifaddrs(list);
    return entries;
}

std::vector<RouteEntry> LinuxNetworkSystem::routes()
{
    return NetworkInterfaceReader::parseRouteTable(readSmallFile(m_routeTablePath, 1024 * 1024));
}

std::optional<QString> LinuxNetworkSystem::hardwareAddress(const QString &interfaceName)
{
    if (!NetworkInterfaceReader::isSafeInterfaceName(interfaceName))
        return std::nullopt;
    const QByteArray text =
        readSmallFile(m_sysClassNetPath + QLatin1Char('/') + interfaceName + QLatin1String("/address"), 256);
    return NetworkInterfaceReader::normalizeHardwareAddress(QString::fromLatin1(text));
}

} // namespace ombrevalte

#include "network/scan/HostTable.h"

#include "model/IPv4Address.h"
#include "model/VendorDatabase.h"
#include "network/scan/Ipv4.h"
#include "network/scan/NetworkInterfaceReader.h"

#include <QSet>

namespace ombrevalte {

void HostTable::mergeHost(const QString &ip, const std::function<void(DiscoveredHost &)> &change,
                          const QDateTime &now)
{
    auto it = m_hostsByIP.find(ip);
    if (it == m_hostsByIP.end()) {
        DiscoveredHost fresh;
        fresh.ipAddress = ip;
        fresh.lastSeen = now;
        it = m_hostsByIP.insert(ip, fresh);
    }
    change(*it);
    if (m_currentInterface && ip == m_currentInterface->address)
        it->isLocalHost = true;
    it->lastSeen = now;
}

void HostTable::mergeOwnAddress(const QString &ip, const QString &hardwareAddress, const QDateTime &now)
{
    mergeHost(
        ip,
        [&](DiscoveredHost &host) {
            host.macAddress = hardwareAddress;
            if (!host.vendor)
                host.vendor = VendorDatabase::vendor(hardwareAddress);
            host.isLocalHost = true;
        },
        now);
}

void HostTable::applyARP(const ArpSnapshot &snapshot, const IPv4Interface &interface,
                         const std::optional<QString> &gateway, const QDateTime &now)
{
    const QStringList subnet = NetworkInterfaceReader::hosts(interface);
    const QSet<QString> allowed(subnet.cbegin(), subnet.cend());
    for (auto entry = snapshot.cbegin(); entry != snapshot.cend(); ++entry) {
        const QString &ip = entry.key();
        const bool isGateway = gateway && ip == *gateway;
        if (!allowed.contains(ip) && !isGateway)
            continue;
        const QString hardware = entry.value();
        mergeHost(
            ip,
            [&](DiscoveredHost &host) {
                host.macAddress = hardware;
                host.vendor = VendorDatabase::vendor(hardware);
                host.isGateway = host.isGateway || isGateway;
            },
            now);
    }
}

void HostTable::ensureGateway(const QString &gateway, const QDateTime &now)
{
    if (m_hostsByIP.contains(gateway))
        return;
    DiscoveredHost record;
    record.ipAddress = gateway;
    record.isGateway = true;
    record.lastSeen = now;
    m_hostsByIP.insert(gateway, record);
}

void HostTable::mergePorts(const QString &ip, const QSet<int> &ports, const QDateTime &now)
{
    mergeHost(
        ip, [&](DiscoveredHost &host) { host.openPorts.unite(ports); }, now);
}

void HostTable::mergeName(const QString &ip, const QString &name, const QDateTime &now)
{
    mergeHost(
        ip,
        [&](DiscoveredHost &host) {
            if (!host.hostname) {
                host.hostname = name;
                return;
            }
            const QString cleaned = DiscoveredHost::cleanBonjourName(*host.hostname);
            if (cleaned.isEmpty() || cleaned.toLower() == QLatin1String("localhost"))
                host.hostname = name;
        },
        now);
}

void HostTable::mergeBonjour(const QList<BonjourService> &services, const QDateTime &now)
{
    for (const BonjourService &service : services) {
        if (!service.ipAddress || !parseIPv4(*service.ipAddress))
            continue;
        mergeHost(
            *service.ipAddress,
            [&](DiscoveredHost &host) {
                // Bounded, so that one device announcing without end cannot grow its record.
                if (host.bonjourNames.size() < maxBonjourNamesPerHost &&
                    !host.bonjourNames.contains(service.name))
                    host.bonjourNames.append(service.name);
                host.services.insert(normalizedServiceType(service.type));
            },
            now);
    }
}

QString HostTable::normalizedServiceType(const QString &type)
{
    QString normal = type.trimmed();
    while (normal.endsWith(QLatin1Char('.')))
        normal.chop(1);
    if (!normal.startsWith(QLatin1Char('_')))
        normal.prepend(QLatin1Char('_'));
    return normal;
}

QList<DiscoveredHost> HostTable::sorted() const
{
    QList<DiscoveredHost> list = m_hostsByIP.values();
    ipv4::sortByNumericAddress(list,
                               [](const DiscoveredHost &host) -> const QString & { return host.ipAddress; });
    return list;
}

} // namespace ombrevalte

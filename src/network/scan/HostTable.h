#pragma once

#include "model/BonjourService.h"
#include "model/DiscoveredHost.h"
#include "network/scan/ARPCache.h"
#include "network/scan/IPv4Interface.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <functional>
#include <optional>

namespace ombrevalte {

// The working set of one scan: one record per IPv4 address, into which every piece of evidence
// is folded. Records only gain information; the set is emptied only by `clear`.
class HostTable {
public:
    static constexpr qsizetype maxBonjourNamesPerHost = 16;

    void clear() { m_hostsByIP.clear(); }
    // Its address marks the local host in every merge.
    void setCurrentInterface(std::optional<IPv4Interface> interface)
    {
        m_currentInterface = std::move(interface);
    }

    // Applies `change` to the record of `ip` (created when new), then the local-host rule.
    void mergeHost(const QString &ip, const std::function<void(DiscoveredHost &)> &change,
                   const QDateTime &now);

    // The interface's own hardware address; an existing maker stays.
    void mergeOwnAddress(const QString &ip, const QString &hardwareAddress, const QDateTime &now);
    // Entries of the subnet's scanned addresses and of the gateway; others are ignored.
    void applyARP(const ArpSnapshot &snapshot, const IPv4Interface &interface,
                  const std::optional<QString> &gateway, const QDateTime &now);
    // A gateway record when none exists for that address.
    void ensureGateway(const QString &gateway, const QDateTime &now);
    void mergePorts(const QString &ip, const QSet<int> &ports, const QDateTime &now);
    // The reverse name, unless a usable name is already known.
    void mergeName(const QString &ip, const QString &name, const QDateTime &now);
    // Each service with an IPv4 address adds its name (once, at most `maxBonjourNamesPerHost`
    // names a host) and its normalised type.
    void mergeBonjour(const QList<BonjourService> &services, const QDateTime &now);

    // Trimmed, trailing full stops removed, a leading "_" ensured.
    static QString normalizedServiceType(const QString &type);

    // Every record, sorted by numeric IPv4 address (stable).
    QList<DiscoveredHost> sorted() const;
    const QHash<QString, DiscoveredHost> &records() const { return m_hostsByIP; }

private:
    QHash<QString, DiscoveredHost> m_hostsByIP;
    std::optional<IPv4Interface> m_currentInterface;
};

} // namespace ombrevalte

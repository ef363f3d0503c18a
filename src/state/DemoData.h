#pragma once

#include "model/DiscoveredHost.h"
#include "network/scan/IPv4Interface.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The synthetic home network of the demonstration: ten devices behind an ISP box.
namespace DemoData {

struct Snapshot {
    QList<DiscoveredHost> hosts; // in numeric address order
    ombrevalte::IPv4Interface interface;
    QString gateway;
};

inline constexpr const char *networkName = "Maison · démonstration";
inline constexpr double scanDuration = 4.2;

// `now` is every host's last-seen moment.
Snapshot make(const QDateTime &now);

} // namespace DemoData

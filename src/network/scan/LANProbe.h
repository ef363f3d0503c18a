#pragma once

#include "network/scan/ScanServices.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <array>

namespace ombrevalte {

// Batches of port probes and reverse look-ups over the scan's sources.
namespace LANProbe {

inline constexpr std::array<quint16, 11> commonPorts{22,   80,   443,   445,  548, 631,
                                                     5000, 7000, 62078, 8009, 9100};
inline constexpr std::chrono::milliseconds portTimeout{350};
inline constexpr std::chrono::milliseconds nameTimeout{1200};

// Every port of every host at once; an entry per host, an empty set where nothing answered.
QCoro::Task<QMap<QString, QSet<int>>> scanPorts(std::shared_ptr<PortProbe> probe, QStringList hosts,
                                                QList<quint16> ports);

// Every look-up at once; only the hosts that got a name.
QCoro::Task<QMap<QString, QString>> resolveHostnames(std::shared_ptr<NameResolver> resolver,
                                                     QStringList hosts, std::chrono::milliseconds timeout);

// A reverse answer as the engine keeps it: trailing full stops removed; none when empty,
// "localhost" or "localdomain" (any case), or equal to the queried address.
std::optional<QString> cleanReverseAnswer(const QString &answer, const QString &address);

QList<quint16> commonPortList();

} // namespace LANProbe

} // namespace ombrevalte

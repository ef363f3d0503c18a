#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace ombrevalte {

// IPv4 address text -> hardware address "AA:BB:CC:DD:EE:FF". Never holds the broadcast address.
using ArpSnapshot = QMap<QString, QString>;

// Readers of the system's neighbour table.
namespace ARPCache {

// Parses the output of `arp -an` ("? (192.168.1.1) at 0:1b:63:a:b:c on en0 …").
ArpSnapshot parse(const QString &text);

// Parses /proc/net/arp; keeps complete entries only (flag 0x2, hardware address not all zeros).
ArpSnapshot parseProcNetArp(const QByteArray &text);

// One hardware-address token (":" or "-" separated, one or two digits a group) -> normal form.
std::optional<QString> normalize(const QString &token);

// The most of /proc/net/arp a read takes in; a table is never near this size.
inline constexpr qsizetype maxTableBytes = 4 * 1024 * 1024;

} // namespace ARPCache

} // namespace ombrevalte

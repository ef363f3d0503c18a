#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace ombrevalte {

// Dotted-decimal IPv4 text <-> 32-bit number in host order (first octet most significant).
std::optional<quint32> parseIPv4(const QString &text);
QString ipv4String(quint32 address);

} // namespace ombrevalte

namespace ombrevalte {

// 10/8, 172.16/12 and 192.168/16: the only addresses a scan accepts as its own.
bool isPrivateIPv4(quint32 address);

} // namespace ombrevalte

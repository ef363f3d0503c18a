#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace ombrevalte {

// Dotted-decimal IPv4 text <-> 32-bit number in host order (first octet most significant).
std::optional<quint32> parseIPv4(const QString &text);
QString ipv4String(quint32 address);

} // namespace ombrevalte

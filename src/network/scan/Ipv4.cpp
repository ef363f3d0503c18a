#include "network/scan/Ipv4.h"

#include <arpa/inet.h>

namespace ombrevalte {

std::optional<quint32> parseIPv4(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    if (bytes.size() != text.size() || bytes.contains('\0'))
        return std::nullopt;
    in_addr parsed{};
    if (inet_pton(AF_INET, bytes.constData(), &parsed) != 1)
        return std::nullopt;
    return ntohl(parsed.s_addr);
}

QString ipv4String(quint32 address)
{
    in_addr raw{};
    raw.s_addr = htonl(address);
    char buffer[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &raw, buffer, sizeof buffer))
        return QStringLiteral("0.0.0.0");
    return QString::fromLatin1(buffer);
}

} // namespace ombrevalte

#include "model/IPv4Address.h"

#include <arpa/inet.h>

namespace ipv4 {

namespace {

bool parse(const QString &address, quint32 &value)
{
    const QByteArray text = address.toLatin1();
    in_addr parsed{};
    if (address.contains(QChar(0)) || inet_pton(AF_INET, text.constData(), &parsed) != 1)
        return false;
    value = ntohl(parsed.s_addr);
    return true;
}

} // namespace

quint32 numericValue(const QString &address)
{
    quint32 value = 0;
    return parse(address, value) ? value : 0;
}

bool isPrivate(quint32 address)
{
    const quint32 first = address >> 24;
    const quint32 second = (address >> 16) & 0xFF;
    return first == 10 || (first == 172 && second >= 16 && second <= 31) || (first == 192 && second == 168);
}

bool isPrivate(const QString &address)
{
    quint32 value = 0;
    return parse(address, value) && isPrivate(value);
}

} // namespace ipv4

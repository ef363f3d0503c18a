#include "network/scan/ARPCache.h"

#include "network/scan/Ipv4.h"

#include <QRegularExpression>
#include <QStringList>

namespace ombrevalte::ARPCache {

namespace {

const QString broadcastAddress = QStringLiteral("FF:FF:FF:FF:FF:FF");

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

std::optional<QString> normalize(const QString &token)
{
    static const QRegularExpression separators(QStringLiteral("[:-]"));
    const QStringList pieces = token.split(separators, Qt::SkipEmptyParts);
    if (pieces.size() != 6)
        return std::nullopt;
    QStringList normal;
    for (QString piece : pieces) {
        piece = piece.toUpper();
        if (piece.size() == 1)
            piece.prepend(QLatin1Char('0'));
        if (piece.size() != 2 || !isHexDigit(piece[0]) || !isHexDigit(piece[1]))
            return std::nullopt;
        normal.append(piece);
    }
    return normal.join(QLatin1Char(':'));
}

ArpSnapshot parse(const QString &text)
{
    ArpSnapshot result;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const qsizetype open = line.indexOf(QLatin1Char('('));
        if (open < 0)
            continue;
        const qsizetype close = line.indexOf(QLatin1Char(')'), open + 1);
        if (close < 0)
            continue;
        const QString address = line.mid(open + 1, close - open - 1);
        if (address.isEmpty() || !parseIPv4(address))
            continue;
        const qsizetype at = line.indexOf(QLatin1String(" at "));
        if (at < 0)
            continue;
        const QStringList rest = line.mid(at + 4).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (rest.isEmpty() || rest.first() == QLatin1String("(incomplete)"))
            continue;
        const auto hardware = normalize(rest.first());
        if (!hardware || *hardware == broadcastAddress)
            continue;
        result.insert(address, *hardware);
    }
    return result;
}

ArpSnapshot parseProcNetArp(const QByteArray &text)
{
    // IP address  HW type  Flags  HW address  Mask  Device
    ArpSnapshot result;
    const QList<QByteArray> lines = text.left(maxTableBytes).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4 || fields[0] == "IP")
            continue;
        const QString address = QString::fromLatin1(fields[0]);
        if (!parseIPv4(address))
            continue;
        bool ok = false;
        const uint flags = fields[2].toUInt(&ok, 16);
        if (!ok || (flags & 0x2u) == 0)
            continue;
        if (fields[3].size() != 17)
            continue;
        const auto hardware = normalize(QString::fromLatin1(fields[3]));
        if (!hardware || *hardware == broadcastAddress || *hardware == QLatin1String("00:00:00:00:00:00"))
            continue;
        result.insert(address, *hardware);
    }
    return result;
}

} // namespace ombrevalte::ARPCache

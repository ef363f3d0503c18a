#include "updates/UpdateTrace.h"

#include <QList>

#include <cstdio>

namespace ombrevalte::updates {

namespace {

bool drivesTerminal(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    // Bidirectional embeddings, overrides and isolates.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
}

} // namespace

QString traceSafe(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (drivesTerminal(c))
            safe.append(QChar(0xFFFD));
        else
            safe.append(QString::fromUcs4(&c, 1));
    }
    return safe;
}

void writeTraceLineToStandardOutput(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace ombrevalte::updates

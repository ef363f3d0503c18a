#include "updates/UpdateTrace.h"

#include "model/SafeText.h"

#include <QList>

#include <cstdio>

namespace ombrevalte::updates {

QString traceSafe(const QString &text)
{
    return ::text::withoutControls(text, QChar(0xFFFD));
}

void writeTraceLineToStandardOutput(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace ombrevalte::updates

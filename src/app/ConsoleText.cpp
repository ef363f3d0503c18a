#include "app/ConsoleText.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <cmath>
#include <cstdio>

namespace console {

namespace {

bool isUnsafe(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    // Line and paragraph separators, bidirectional embeddings, overrides and isolates.
    if (c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return true;
    return false;
}

} // namespace

QString safe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (isUnsafe(c))
            out.append(QLatin1Char('?'));
        else
            out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

QString fitColumn(const QString &text, int width)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int graphemes = 0;
    qsizetype end = 0;
    while (graphemes < width) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
        ++graphemes;
    }
    if (graphemes >= width)
        return text.left(end);
    return text + QString(width - graphemes, QLatin1Char(' '));
}

QString durationText(double seconds)
{
    if (seconds < 10.0) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.1f", seconds);
        QString text = QString::fromLatin1(buffer);
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        return text + QStringLiteral(" s");
    }
    return QString::number(static_cast<long long>(std::round(seconds))) + QStringLiteral(" s");
}

void printLine(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace console

#include "state/ConsoleText.h"

#include "model/SafeText.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <cmath>
#include <cstdio>

namespace console {

QString safe(const QString &text)
{
    return ::text::withoutControls(text, QLatin1Char('?'));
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

void printErrorLine(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

QString safeLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = safe(line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace console

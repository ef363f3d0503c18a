#pragma once

// Names a hostile network (or a careless paste) can hand the application, and two checks of how a
// view draws them: that a name shows isolated, on one line, with nothing invisible or controlling left
// in it, and that the application's own text around the names is drawn in reading order.

#include <QChar>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <optional>

namespace hostile {

inline constexpr char16_t fsi = 0x2068;
inline constexpr char16_t pdi = 0x2069;

// Right-to-left and left-to-right overrides and embeddings, isolates, a BEL and other controls, line
// breaks, invisible characters, right-to-left letters, markup and a pattern, and a long unbroken name.
inline QList<QString> names()
{
    return {
        QStringLiteral("Salon\u202Egnp.exe"),
        QStringLiteral("\u202DCuisine\u202C Est"),
        QStringLiteral("Bureau\u202B\u05D0\u05D1 12"),
        QStringLiteral("Garage\u2067\u05D2\u05D3"),
        QStringLiteral("Cave\u2066x\u2069\u2069\u2069"),
        QStringLiteral("Sonnette\a\a"),
        QStringLiteral("Ligne 1\nLigne 2\r\n\x1b[31mrouge"),
        QStringLiteral("Ma\u200Bis\u200Don\uFEFF\u00AD"),
        QStringLiteral("\u05E9\u05DC\u05D5\u05DD 5"),
        QStringLiteral("<b>%1</b> & co"),
        QString(250, QLatin1Char('W')),
    };
}

// No control, line break or format character is left inside the isolate, and the isolate closes the
// text: it starts with U+2068 and ends with U+2069, with none between. The visible rendering is applied
// once: none of these names holds "↵" or "⟨", so their code points inside mean it was applied twice.
inline bool isIsolatedShownName(const QString &shown)
{
    if (shown.size() < 2 || shown.front() != QChar(fsi) || shown.back() != QChar(pdi))
        return false;
    const QString inside = shown.mid(1, shown.size() - 2);
    if (inside.contains(QStringLiteral("U+21B5")) || inside.contains(QStringLiteral("U+27E8")))
        return false;
    for (const char32_t c : inside.toUcs4()) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
            QChar::category(c) == QChar::Other_Format)
            return false;
    }
    return true;
}

// Where each character of `text` is drawn on one line in `font`: the left edge of its first glyph, or
// none for characters that draw nothing.
inline QList<std::optional<double>> glyphLefts(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 4);
    layout.endLayout();
    QList<std::optional<double>> lefts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isLowSurrogate()) {
            lefts << std::nullopt;
            continue;
        }
        const int length = text.at(i).isHighSurrogate() ? 2 : 1;
        std::optional<double> left;
        for (const QGlyphRun &run : line.glyphRuns(int(i), length)) {
            const QList<QPointF> positions = run.positions();
            for (const QPointF &p : positions)
                left = left ? std::min(*left, p.x()) : p.x();
        }
        lefts << left;
    }
    return lefts;
}

// Whether `painted`, the application's text with names set in isolates, is drawn in reading order:
// outside the isolates every drawn character lies right of the one before it, and every isolate lies
// whole between what comes before it and what comes after it.
inline bool drawnInReadingOrder(const QString &painted, const QFont &font)
{
    const QList<std::optional<double>> lefts = glyphLefts(painted, font);
    double lastRight = -std::numeric_limits<double>::infinity(); // where the text so far ends on screen
    double isolateMin = std::numeric_limits<double>::infinity();
    double isolateMax = -std::numeric_limits<double>::infinity();
    int depth = 0;
    for (qsizetype i = 0; i < painted.size(); ++i) {
        const QChar c = painted.at(i);
        if (c == QChar(fsi) || c == QChar(0x2066) || c == QChar(0x2067)) {
            if (depth++ == 0) {
                isolateMin = std::numeric_limits<double>::infinity();
                isolateMax = -std::numeric_limits<double>::infinity();
            }
            continue;
        }
        if (c == QChar(pdi) && depth > 0) {
            if (--depth == 0 && isolateMax >= isolateMin) {
                if (isolateMin < lastRight - 0.5)
                    return false;
                lastRight = isolateMax;
            }
            continue;
        }
        if (!lefts[i])
            continue;
        if (depth > 0) {
            isolateMin = std::min(isolateMin, *lefts[i]);
            isolateMax = std::max(isolateMax, *lefts[i]);
            continue;
        }
        if (*lefts[i] < lastRight - 0.5)
            return false;
        lastRight = *lefts[i];
    }
    return true;
}

} // namespace hostile

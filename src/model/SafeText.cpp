#include "model/SafeText.h"

#include <QList>

namespace text {

namespace {

bool drivesTerminal(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    return c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0x200E || c == 0x200F || c == 0x061C;
}

} // namespace

QString withoutControls(const QString &value, QChar replacement)
{
    QString safe;
    safe.reserve(value.size());
    for (const char32_t c : value.toUcs4()) {
        if (drivesTerminal(c))
            safe.append(replacement);
        else
            safe.append(QString::fromUcs4(&c, 1));
    }
    return safe;
}

QString shownOnOneLine(const QString &value)
{
    QString shown;
    shown.reserve(value.size());
    for (const char32_t c : value.toUcs4()) {
        if ((c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029)
            shown.append(QChar(char16_t(0x21B5)));
        else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
            shown.append(QChar::ReplacementCharacter);
        else
            shown.append(QString::fromUcs4(&c, 1));
    }
    return shown;
}

QString isolatedName(const QString &value)
{
    return QChar(char16_t(0x2068)) + shownOnOneLine(value) + QChar(char16_t(0x2069));
}

} // namespace text

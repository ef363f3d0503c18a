#include "model/TextMeasure.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace text {

qsizetype characterCount(const QString &value)
{
    bool plain = true;
    for (QChar c : value) {
        // Below the combining marks and without CR (CR LF is one character), each unit is one character.
        if (c.unicode() >= 0x300 || c == QLatin1Char('\r')) {
            plain = false;
            break;
        }
    }
    if (plain)
        return value.size();

    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, value);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool isAllNumeric(const QString &value)
{
    const QList<uint> codePoints = value.toUcs4();
    for (uint codePoint : codePoints) {
        if (!QChar::isNumber(char32_t(codePoint)))
            return false;
    }
    return true;
}

} // namespace text

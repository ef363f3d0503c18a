#include "model/SafeText.h"

#include <QList>

#include <algorithm>

namespace text {

namespace {

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Format characters draw nothing, or steer how their neighbours are drawn.
bool isFormat(char32_t c)
{
    return QChar::category(c) == QChar::Other_Format;
}

// A byte of invalid UTF-8, as `fromUtf8ShowingInvalidBytes` keeps it.
bool isKeptByte(char32_t c)
{
    return c >= 0xDC80 && c <= 0xDCFF;
}

QString keptByteText(char32_t c, QChar marker)
{
    return marker + QString::number(c - 0xDC00, 16).toUpper();
}

// The code points of `value`; an unpaired surrogate (a kept byte) stays itself rather than becoming U+FFFD.
QList<char32_t> codePoints(const QString &value)
{
    QList<char32_t> points;
    points.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t unit = value.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < value.size() &&
            QChar::isLowSurrogate(value.at(i + 1).unicode())) {
            points.append(QChar::surrogateToUcs4(unit, value.at(i + 1).unicode()));
            ++i;
        } else {
            points.append(unit);
        }
    }
    return points;
}

// Built from UTF-16 units: `QString::fromUcs4` decodes UTF-32 and would drop a U+FEFF as a byte-order mark.
QString fromCodePoint(char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
        return QString(pair, 2);
    }
    return QString(QChar(char16_t(c)));
}

constexpr char32_t kLineFeedMark = 0x21B5;   // ↵
constexpr char32_t kCodePointOpen = 0x27E8;  // ⟨
constexpr char32_t kCodePointClose = 0x27E9; // ⟩

bool isVariationSelector(char32_t c)
{
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x180B && c <= 0x180D) ||
           c == 0x180F;
}

// Letters and symbols that draw as blank space, and the combining grapheme joiner, which draws nothing.
bool looksBlank(char32_t c)
{
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x17B4 ||
           c == 0x17B5 || c == 0x2800 || c == 0xFFFC;
}

// Characters this rendering uses for its own marks.
bool isOwnMark(char32_t c)
{
    return c == kCodePointOpen || c == kLineFeedMark || c == QChar::ReplacementCharacter;
}

bool isMark(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// Whether the code point at `at` shows by its value rather than as itself.
// The most combining marks one character carries as drawn.
constexpr qsizetype maxStackedMarks = 3;

bool showsAsCodePoint(const QList<char32_t> &points, qsizetype at)
{
    const char32_t c = points.at(at);
    if (isControl(c) || isLineBreak(c) || isFormat(c) || isVariationSelector(c) || looksBlank(c) ||
        isOwnMark(c))
        return c != 0xFE0F || at == 0 || QChar::category(points.at(at - 1)) != QChar::Symbol_Other;
    if (QChar::isSurrogate(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        if (c != U' ')
            return true;
        // A space shows only between two other characters.
        return at == 0 || at + 1 == points.size() || points.at(at - 1) == U' ' || points.at(at + 1) == U' ';
    default:
        break;
    }
    if (isMark(c)) {
        // A mark with nothing to sit on, or one that the letter before it absorbs ("e" + U+0301 draws
        // exactly as "é"), shows by its value.
        if (at == 0)
            return true;
        // Marks stacked on one character draw a stroke far above or below the line (and a few more
        // or less look the same): past the third, each shows by its value.
        qsizetype stacked = 1;
        while (stacked <= maxStackedMarks && at - stacked >= 0 && isMark(points.at(at - stacked)))
            ++stacked;
        if (stacked > maxStackedMarks)
            return true;
        const QString pair = fromCodePoint(points.at(at - 1)) + fromCodePoint(c);
        return pair.normalized(QString::NormalizationForm_C) != pair;
    }
    return false;
}

QString codePointText(char32_t c)
{
    return fromCodePoint(kCodePointOpen) + QStringLiteral("U+") +
           QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper() +
           fromCodePoint(kCodePointClose);
}

} // namespace

QString withoutControls(const QString &value, QChar replacement)
{
    QString safe;
    safe.reserve(value.size());
    for (const char32_t c : codePoints(value)) {
        if (isKeptByte(c))
            safe.append(keptByteText(c, replacement));
        else if (isControl(c) || isLineBreak(c) || isFormat(c) || QChar::isSurrogate(c))
            safe.append(replacement);
        else
            safe.append(fromCodePoint(c));
    }
    return safe;
}

Shown shownOnOneLine(const Outside &outside)
{
    const QString &value = outside.raw();
    const QList<char32_t> points = codePoints(value);
    QString shown;
    shown.reserve(value.size());
    for (qsizetype at = 0; at < points.size(); ++at) {
        const char32_t c = points.at(at);
        if (isKeptByte(c))
            shown.append(keptByteText(c, QChar::ReplacementCharacter));
        else if (c == U'\n')
            shown.append(fromCodePoint(kLineFeedMark));
        else if (showsAsCodePoint(points, at))
            shown.append(codePointText(c));
        else
            shown.append(fromCodePoint(c));
    }
    return Shown(shown);
}

Fitted isolatedName(const Outside &value)
{
    return isolated(shownOnOneLine(value));
}

Fitted isolated(const Shown &shown)
{
    return Fitted(QChar(char16_t(0x2068)) + shown.text() + QChar(char16_t(0x2069)));
}

Shown Shown::cut(qsizetype front, qsizetype back) const
{
    front = std::clamp<qsizetype>(front, 0, m_text.size());
    back = std::clamp<qsizetype>(back, 0, m_text.size() - front);
    if (front + back >= m_text.size())
        return *this;
    if (front > 0 && m_text.at(front - 1).isHighSurrogate())
        --front;
    if (back > 0 && m_text.at(m_text.size() - back).isLowSurrogate())
        --back;
    return Shown(m_text.left(front) + QChar(char16_t(0x2026)) + m_text.right(back));
}

QList<Shown> Shown::words() const
{
    QList<Shown> words;
    for (const QString &word : m_text.split(QLatin1Char(' ')))
        words.append(Shown(word));
    return words;
}

Shown Shown::joinedBySpaces(const QList<Shown> &words)
{
    QStringList texts;
    texts.reserve(words.size());
    for (const Shown &word : words)
        texts.append(word.m_text);
    return Shown(texts.join(QLatin1Char(' ')));
}

namespace {

// Length of the valid UTF-8 sequence that starts at `at`, or 0 when the byte there starts none
// (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a cut sequence).
qsizetype validSequenceLength(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF; // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

QString fromUtf8ShowingInvalidBytes(const QByteArray &bytes)
{
    QString shown;
    shown.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype run = at;
        qsizetype length = 0;
        while (run < bytes.size() && (length = validSequenceLength(bytes, run)) > 0)
            run += length;
        shown.append(QString::fromUtf8(bytes.constData() + at, run - at));
        if (run < bytes.size()) {
            shown.append(QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes.at(run)))));
            ++run;
        }
        at = run;
    }
    return shown;
}

} // namespace text

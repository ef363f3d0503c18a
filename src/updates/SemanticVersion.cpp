#include "updates/SemanticVersion.h"

#include <QList>
#include <QStringView>

#include <algorithm>
#include <limits>

namespace ombrevalte::updates {

namespace {

// A non-empty run of ASCII digits that fits a signed 64-bit integer.
std::optional<std::int64_t> parseDecimal(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        if (value > (max - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool isNumericIdentifier(const QString &identifier)
{
    if (identifier.isEmpty())
        return false;
    const auto codePoints = identifier.toUcs4();
    return std::all_of(codePoints.begin(), codePoints.end(), [](char32_t c) { return QChar::isNumber(c); });
}

int sign(auto difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

} // namespace

std::optional<SemanticVersion> SemanticVersion::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;

    QStringView rest(trimmed);
    if (rest.startsWith(u'v') || rest.startsWith(u'V'))
        rest = rest.mid(1);
    if (const auto plus = rest.indexOf(u'+'); plus >= 0)
        rest = rest.left(plus);

    QStringView core = rest;
    QStringList prerelease;
    if (const auto dash = rest.indexOf(u'-'); dash >= 0) {
        core = rest.left(dash);
        for (QStringView piece : rest.mid(dash + 1).split(u'.', Qt::SkipEmptyParts))
            prerelease.append(piece.toString());
    }

    const auto pieces = core.split(u'.');
    if (pieces.size() < 1 || pieces.size() > 4)
        return std::nullopt;
    std::int64_t numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const auto value = parseDecimal(pieces[i]);
        if (!value)
            return std::nullopt;
        if (i < 3)
            numbers[i] = *value;
    }

    SemanticVersion version;
    version.m_major = numbers[0];
    version.m_minor = numbers[1];
    version.m_patch = numbers[2];
    version.m_prerelease = std::move(prerelease);
    version.m_rawText = trimmed;
    return version;
}

const SemanticVersion &SemanticVersion::zero()
{
    static const SemanticVersion value = *parse(QStringLiteral("0.0.0"));
    return value;
}

int SemanticVersion::compareIdentifiers(const QString &left, const QString &right)
{
    const bool leftNumeric = isNumericIdentifier(left);
    const bool rightNumeric = isNumericIdentifier(right);
    if (leftNumeric && rightNumeric) {
        // Digits outside 0-9 or values beyond 64 bits count as 0.
        const std::int64_t a = parseDecimal(left).value_or(0);
        const std::int64_t b = parseDecimal(right).value_or(0);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (leftNumeric)
        return -1;
    if (rightNumeric)
        return 1;
    // Plain comparison by Unicode scalar of the canonical (NFC) forms: ASCII
    // order for ASCII, so upper case ranks before lower case.
    const auto isAscii = [](const QString &text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    };
    if (isAscii(left) && isAscii(right)) {
        const int order = QString::compare(left, right, Qt::CaseSensitive);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    const auto a = left.normalized(QString::NormalizationForm_C).toUcs4();
    const auto b = right.normalized(QString::NormalizationForm_C).toUcs4();
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    if (less)
        return -1;
    return a == b ? 0 : 1;
}

int SemanticVersion::prereleaseCompare(const SemanticVersion &other) const
{
    const bool thisEmpty = m_prerelease.isEmpty();
    const bool otherEmpty = other.m_prerelease.isEmpty();
    if (thisEmpty && otherEmpty)
        return 0;
    if (thisEmpty)
        return 1;
    if (otherEmpty)
        return -1;
    const qsizetype common = std::min(m_prerelease.size(), other.m_prerelease.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (const int result = compareIdentifiers(m_prerelease[i], other.m_prerelease[i]); result != 0)
            return result;
    }
    return sign(m_prerelease.size() - other.m_prerelease.size());
}

int SemanticVersion::compare(const SemanticVersion &other) const
{
    if (m_major != other.m_major)
        return m_major < other.m_major ? -1 : 1;
    if (m_minor != other.m_minor)
        return m_minor < other.m_minor ? -1 : 1;
    if (m_patch != other.m_patch)
        return m_patch < other.m_patch ? -1 : 1;
    return prereleaseCompare(other);
}

} // namespace ombrevalte::updates

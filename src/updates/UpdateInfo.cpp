#include "updates/UpdateInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace ombrevalte::updates {

namespace {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// One text field: strings (unless blank), numbers and booleans; anything else
// is absent.
std::optional<QString> textValue(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    switch (value.type()) {
    case QJsonValue::String: {
        QString text = value.toString();
        if (isBlank(text))
            return std::nullopt;
        return text;
    }
    case QJsonValue::Double:
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        return jsonNumberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

// One entry of a changelog list: a string, or an object whose first string
// among "text", "message", "title", "description" decides.
std::optional<QString> changelogEntry(const QJsonValue &element)
{
    if (element.isString()) {
        QString text = element.toString().trimmed();
        return text.isEmpty() ? std::nullopt : std::optional(text);
    }
    if (element.isObject()) {
        const QJsonObject object = element.toObject();
        for (const auto key : {QLatin1String("text"), QLatin1String("message"), QLatin1String("title"),
                               QLatin1String("description")}) {
            const QJsonValue value = object.value(key);
            if (!value.isString())
                continue;
            QString text = value.toString().trimmed();
            return text.isEmpty() ? std::nullopt : std::optional(text);
        }
    }
    return std::nullopt;
}

QStringList changelogLines(const QJsonValue &value)
{
    QStringList lines;
    if (value.isArray()) {
        for (const QJsonValue element : value.toArray()) {
            if (lines.size() == maximumChangelogEntries)
                break;
            if (auto entry = changelogEntry(element))
                lines.append(boundedText(*entry, maximumChangelogEntryLength));
        }
    } else if (value.isString()) {
        const QString text = value.toString();
        for (QStringView line : QStringView(text).split(u'\n')) {
            for (QStringView piece : line.split(u'\r')) {
                if (lines.size() == maximumChangelogEntries)
                    return lines;
                const QStringView trimmed = piece.trimmed();
                if (!trimmed.isEmpty())
                    lines.append(boundedText(trimmed.toString(), maximumChangelogEntryLength));
            }
        }
    }
    return lines;
}

} // namespace

QString boundedText(const QString &text, qsizetype maximum)
{
    if (text.size() <= maximum || maximum < 1)
        return text.size() <= maximum ? text : QString();
    qsizetype kept = maximum - 1;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return QStringView(text).left(kept).trimmed().toString() + QChar(0x2026);
}

QString jsonNumberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // Shortest round-trip digits, read back from the scientific form.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string scientific(buffer, result.ptr);
    const bool negative = scientific.front() == '-';
    if (negative)
        scientific.erase(0, 1);
    const auto e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::stoi(scientific.substr(e + 1));

    // Whole numbers up to 2^53 stay in decimal form; anything larger (or below
    // 1e-4) takes an exponent, as the Swift number description does.
    std::string text;
    if (exponent < -4 || std::fabs(value) > 0x1p53) {
        text = digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        text += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
    } else if (exponent < 0) {
        text = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits)
            text = digits + std::string(integerDigits - digits.size(), '0') + ".0";
        else
            text = digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
    return QString::fromLatin1((negative ? "-" : "") + text);
}

UpdateInfoDecoding decodeUpdateInfo(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return UpdateInfoDecodeError{parseError.errorString()};
    if (!document.isObject())
        return UpdateInfoDecodeError{QStringLiteral("top level is not an object")};
    const QJsonObject object = document.object();

    auto latest = textValue(object, QLatin1String("latest_version"));
    if (!latest)
        return UpdateInfoDecodeError{QStringLiteral("latest_version absent")};

    UpdateInfo info;
    info.latestVersionText = *latest;
    info.appID = textValue(object, QLatin1String("app_id"));
    info.name = textValue(object, QLatin1String("name"));
    info.minRequiredVersionText = textValue(object, QLatin1String("min_required_version"));
    info.downloadURLString = textValue(object, QLatin1String("download_url"));
    info.changelog = changelogLines(object.value(QLatin1String("changelog")));
    return info;
}

} // namespace ombrevalte::updates

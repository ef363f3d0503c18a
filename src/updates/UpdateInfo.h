#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace ombrevalte::updates {

// What the publisher's version file says about the latest release.
struct UpdateInfo {
    std::optional<QString> appID;
    std::optional<QString> name;
    QString latestVersionText;
    std::optional<QString> minRequiredVersionText;
    std::optional<QString> downloadURLString;
    QStringList changelog;

    friend bool operator==(const UpdateInfo &, const UpdateInfo &) = default;
};

// Why a version file could not be read.
struct UpdateInfoDecodeError {
    QString description;
    friend bool operator==(const UpdateInfoDecodeError &, const UpdateInfoDecodeError &) = default;
};

using UpdateInfoDecoding = std::variant<UpdateInfo, UpdateInfoDecodeError>;

// What a version file can put in a window is bounded, so a hostile or broken file cannot flood the
// offer: the changelog keeps its first entries, each cut to a readable length with an ellipsis.
inline constexpr qsizetype maximumChangelogEntries = 50;
inline constexpr qsizetype maximumChangelogEntryLength = 500;

// `text` cut to at most `maximum` characters, the last of them an ellipsis when anything was cut;
// a surrogate pair is never split.
QString boundedText(const QString &text, qsizetype maximum);

// Reads a version file leniently: text fields accept strings, numbers and
// booleans, blank strings count as absent, the changelog may be a list or one
// block of text, unknown keys are ignored. Only "latest_version" is required;
// a top level that is not a JSON object is refused. The changelog is bounded (above).
UpdateInfoDecoding decodeUpdateInfo(const QByteArray &json);

// The text of a JSON number: the shortest decimal that reads back as the same
// double, always with a fraction or an exponent (2 -> "2.0", 1e20 -> "1e+20").
QString jsonNumberText(double value);

} // namespace ombrevalte::updates

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The user's light/dark choice. Raw values are what the preference stores.
enum class AppAppearance { system, light, dark };

namespace appearance {

inline constexpr const char *preferenceKey = "ombrevalte.appearance";

QString rawValue(AppAppearance value);

// Exactly "system", "light" or "dark"; anything else (including other letter case) gives none.
std::optional<AppAppearance> fromRawValue(const QString &raw);

// The word given to --appearance, already taken from the argument list; lower-cased here.
std::optional<AppAppearance> fromLaunchWord(const QString &word);

// --appearance followed by a recognised word; none when absent, last, or unrecognised.
std::optional<AppAppearance> fromLaunchArguments(const QStringList &arguments);

} // namespace appearance

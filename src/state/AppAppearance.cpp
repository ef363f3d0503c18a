#include "state/AppAppearance.h"

#include "state/LaunchArguments.h"

namespace appearance {

QString rawValue(AppAppearance value)
{
    switch (value) {
    case AppAppearance::light:
        return QStringLiteral("light");
    case AppAppearance::dark:
        return QStringLiteral("dark");
    case AppAppearance::system:
        break;
    }
    return QStringLiteral("system");
}

std::optional<AppAppearance> fromRawValue(const QString &raw)
{
    for (AppAppearance value : {AppAppearance::system, AppAppearance::light, AppAppearance::dark}) {
        if (raw == rawValue(value))
            return value;
    }
    return std::nullopt;
}

std::optional<AppAppearance> fromLaunchWord(const QString &word)
{
    const QString lowered = word.toLower();
    if (lowered == u"light" || lowered == u"jour" || lowered == u"clair")
        return AppAppearance::light;
    if (lowered == u"dark" || lowered == u"nuit" || lowered == u"sombre")
        return AppAppearance::dark;
    if (lowered == u"system" || lowered == u"auto" || lowered == u"système")
        return AppAppearance::system;
    return std::nullopt;
}

std::optional<AppAppearance> fromLaunchArguments(const QStringList &arguments)
{
    const auto word = launch::optionValue(arguments, QStringLiteral("--appearance"));
    if (!word)
        return std::nullopt;
    return fromLaunchWord(*word);
}

} // namespace appearance

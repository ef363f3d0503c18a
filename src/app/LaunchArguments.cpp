#include "app/LaunchArguments.h"

#include <cmath>

namespace launch {

bool hasFlag(const QStringList &arguments, const QString &flag)
{
    return arguments.contains(flag);
}

std::optional<QString> optionValue(const QStringList &arguments, const QString &option)
{
    const qsizetype index = arguments.indexOf(option);
    if (index < 0 || index + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(index + 1);
}

std::optional<QString> selectedAddress(const QStringList &arguments)
{
    static const QString prefix = QStringLiteral("--select=");
    for (const QString &argument : arguments) {
        if (!argument.startsWith(prefix))
            continue;
        const QString value = argument.mid(prefix.size());
        if (value.isEmpty())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

ShowAction showActionForWord(const QString &word)
{
    const QString lowered = word.toLower();
    if (lowered == u"about" || lowered == u"apropos" || lowered == u"à propos")
        return ShowAction::about;
    if (lowered == u"help" || lowered == u"faq" || lowered == u"aide")
        return ShowAction::help;
    if (lowered == u"update" || lowered == u"maj" || lowered == u"mise-a-jour")
        return ShowAction::update;
    if (lowered == u"settings" || lowered == u"reglages" || lowered == u"preferences")
        return ShowAction::settings;
    return ShowAction::none;
}

ShowAction showAction(const QStringList &arguments)
{
    const auto word = optionValue(arguments, QStringLiteral("--show"));
    return word ? showActionForWord(*word) : ShowAction::none;
}

double snapshotDelay(const QStringList &arguments)
{
    const auto text = optionValue(arguments, QStringLiteral("--snapshot-delay"));
    if (!text)
        return defaultSnapshotDelay;
    bool ok = false;
    const double seconds = text->trimmed().toDouble(&ok);
    if (!ok)
        return defaultSnapshotDelay;
    // Not-a-number and tiny values both end at the floor; a huge value is capped so the timer stays valid.
    if (std::isnan(seconds) || seconds < minimumSnapshotDelay)
        return minimumSnapshotDelay;
    return std::min(seconds, 24.0 * 3600.0);
}

std::optional<SnapshotRequest> snapshotRequest(const QStringList &arguments)
{
    const auto path = optionValue(arguments, QStringLiteral("--snapshot"));
    if (!path)
        return std::nullopt;
    return SnapshotRequest{*path, snapshotDelay(arguments)};
}

} // namespace launch

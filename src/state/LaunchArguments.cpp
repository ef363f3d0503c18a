#include "state/LaunchArguments.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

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

namespace {

std::optional<double> parseSeconds(const QString &text)
{
    // The whole argument must be the number: no surrounding white space, no trailing text. Decimal
    // point whatever the user's locale; hexadecimal, "inf" and "nan" spellings are numbers too.
    if (text.isEmpty() || text.front().isSpace() || text.contains(QChar(0)))
        return std::nullopt;
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    if (!cLocale)
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    char *end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    if (end == bytes.constData() || *end != '\0')
        return std::nullopt;
    return value;
}

} // namespace

double snapshotDelay(const QStringList &arguments)
{
    const auto text = optionValue(arguments, QStringLiteral("--snapshot-delay"));
    if (!text)
        return defaultSnapshotDelay;
    const auto parsed = parseSeconds(*text);
    if (!parsed)
        return defaultSnapshotDelay;
    const double seconds = *parsed;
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

#include "state/LaunchArguments.h"

#include <algorithm>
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
    const QString joined = option + u'=';
    // The program path is never an option.
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString &argument = arguments.at(index);
        if (argument == option) {
            if (index + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(index + 1);
        }
        if (argument.startsWith(joined))
            return argument.mid(joined.size());
    }
    return std::nullopt;
}

std::optional<QString> selectedAddress(const QStringList &arguments)
{
    const auto value = optionValue(arguments, QStringLiteral("--select"));
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

const std::vector<KnownOption> &knownOptions()
{
    static const std::vector<KnownOption> options = {
        {u"-h", false},
        {u"--help", false},
        {u"--version", false},
        {u"--demo", false},
        {u"--select", true},
        {u"--scan", false},
        {u"--log", false},
        {u"--wifi-log", false},
        {u"--appearance", true},
        {u"--show", true},
        {u"--snapshot", true},
        {u"--snapshot-delay", true},
        {u"--snapshot-window", true},
        {u"--no-update-check", false},
        {u"--update-url", true},
        {u"--site-url", true},
        {u"--app-name", true},
        {u"--current-version", true},
        {u"--simulate-update", false},
        {u"--update-log", false},
    };
    return options;
}

QStringList unknownArguments(const QStringList &arguments)
{
    QStringList unknown;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString &argument = arguments.at(index);
        const qsizetype equals = argument.indexOf(u'=');
        const QStringView name = equals < 0 ? QStringView(argument) : QStringView(argument).left(equals);
        const auto known = std::find_if(knownOptions().begin(), knownOptions().end(),
                                        [name](const KnownOption &option) { return name == option.name; });
        if (known == knownOptions().end() || (equals >= 0 && !known->takesValue)) {
            unknown << argument;
            continue;
        }
        // A bare option's value is the next argument, whatever it looks like.
        if (known->takesValue && equals < 0)
            ++index;
    }
    return unknown;
}

CommandLineAction commandLineAction(const QStringList &arguments)
{
    if (hasFlag(arguments, QStringLiteral("--help")) || hasFlag(arguments, QStringLiteral("-h")))
        return CommandLineAction::help;
    if (hasFlag(arguments, QStringLiteral("--version")))
        return CommandLineAction::version;
    return CommandLineAction::run;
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

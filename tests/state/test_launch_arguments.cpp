#include "QtPrinters.h"
#include "state/AppAppearance.h"
#include "state/LaunchArguments.h"

#include <gtest/gtest.h>

namespace {

QStringList args(std::initializer_list<const char *> items)
{
    QStringList list{QStringLiteral("/usr/bin/ombrevalte")};
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

TEST(LaunchArguments, OptionTakesTheArgumentAfterItsFirstOccurrence)
{
    EXPECT_EQ(launch::optionValue(args({"--show", "aide", "--show", "about"}), "--show"),
              QStringLiteral("aide"));
    EXPECT_EQ(launch::optionValue(args({"--snapshot", "--demo"}), "--snapshot"), QStringLiteral("--demo"));
    EXPECT_FALSE(launch::optionValue(args({"--demo", "--snapshot"}), "--snapshot"));
    EXPECT_FALSE(launch::optionValue(args({"--SHOW", "aide"}), "--show"));
    EXPECT_FALSE(launch::optionValue(args({"--snapshot-delay", "3"}), "--snapshot"));
    EXPECT_FALSE(
        launch::optionValue(QStringList{"--snapshot"}, "--snapshot")); // the program path is no option
}

TEST(LaunchArguments, EveryValueOptionTakesBothForms)
{
    struct Case {
        QStringList arguments;
        const char *option;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {args({"--snapshot=out.png"}), "--snapshot", "out.png"},
        {args({"--snapshot", "out.png"}), "--snapshot", "out.png"},
        {args({"--snapshot=a=b.png"}), "--snapshot", "a=b.png"},
        {args({"--snapshot="}), "--snapshot", ""},
        {args({"--snapshot-delay=1.5"}), "--snapshot-delay", "1.5"},
        {args({"--snapshot-window=about"}), "--snapshot-window", "about"},
        {args({"--show=aide"}), "--show", "aide"},
        {args({"--appearance=nuit"}), "--appearance", "nuit"},
        {args({"--select", "192.168.1.24"}), "--select", "192.168.1.24"},
        // The first occurrence in either form wins.
        {args({"--show=aide", "--show", "about"}), "--show", "aide"},
        {args({"--show", "about", "--show=aide"}), "--show", "about"},
        // A longer option's name is no occurrence of a shorter one.
        {args({"--snapshot-delay=1", "--snapshot-window=main"}), "--snapshot", std::nullopt},
        {args({"--snapshots=out.png"}), "--snapshot", std::nullopt},
        {args({"--Snapshot=out.png"}), "--snapshot", std::nullopt},
        // A bare option's value is the next argument, even when it looks like an option.
        {args({"--snapshot", "--snapshot-delay=1"}), "--snapshot", "--snapshot-delay=1"},
        {args({"--demo", "--show"}), "--show", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(launch::optionValue(c.arguments, QString::fromUtf8(c.option)), c.expected);
    }
    EXPECT_EQ(launch::snapshotRequest(args({"--snapshot=out.png", "--snapshot-delay=1"}))->delaySeconds, 1.0);
    EXPECT_EQ(launch::showAction(args({"--show=about"})), launch::ShowAction::about);
    EXPECT_EQ(appearance::fromLaunchArguments(args({"--appearance=sombre"})), AppAppearance::dark);
}

TEST(LaunchArguments, UnknownArgumentsAreNamedInOrder)
{
    struct Case {
        QStringList arguments;
        QStringList unknown;
    };
    const Case cases[] = {
        {args({}), {}},
        {args({"--demo", "--select=192.168.1.24", "--snapshot", "out.png", "--no-update-check"}), {}},
        {args({"--snapshot", "--verbose"}), {}}, // the value of --snapshot, not an option
        {args({"--update-url", "http://127.0.0.1:1/", "--site-url=https://a.test/", "-h", "--version"}), {}},
        {args({"--verbose", "--demo", "fichier.txt"}), {"--verbose", "fichier.txt"}},
        {args({"--demo=1", "--log=oui"}), {"--demo=1", "--log=oui"}}, // flags take no value
        {args({"--Demo", "-demo", "--select"}), {"--Demo", "-demo"}},
        {args({"--snapshot-dely", "3"}), {"--snapshot-dely", "3"}},
        {args({"", "--"}), {"", "--"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(launch::unknownArguments(c.arguments), c.unknown);
    }
}

TEST(LaunchArguments, HelpAndVersionComeBeforeEverythingElse)
{
    using launch::CommandLineAction;
    const std::pair<QStringList, CommandLineAction> cases[] = {
        {args({}), CommandLineAction::run},
        {args({"--demo", "--help"}), CommandLineAction::help},
        {args({"-h"}), CommandLineAction::help},
        {args({"--version", "-h"}), CommandLineAction::help},
        {args({"--version", "--demo"}), CommandLineAction::version},
        {args({"--help=1", "--versions", "-H", "help"}), CommandLineAction::run},
    };
    for (const auto &[arguments, expected] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_EQ(launch::commandLineAction(arguments), expected);
    }
}

TEST(LaunchArguments, FlagsAreExactArguments)
{
    EXPECT_TRUE(launch::hasFlag(args({"--log", "--demo"}), "--demo"));
    EXPECT_FALSE(launch::hasFlag(args({"--demos", "--Demo"}), "--demo"));
}

TEST(LaunchArguments, SelectTakesTheFirstOccurrence)
{
    EXPECT_EQ(launch::selectedAddress(args({"--select=192.168.1.24"})), QStringLiteral("192.168.1.24"));
    EXPECT_EQ(launch::selectedAddress(args({"--select=a=b"})), QStringLiteral("a=b"));
    EXPECT_EQ(launch::selectedAddress(args({"--select=192.168.1.24", "--select=192.168.1.1"})),
              QStringLiteral("192.168.1.24"));
    EXPECT_FALSE(launch::selectedAddress(args({"--select=", "--select=192.168.1.1"})));
    EXPECT_EQ(launch::selectedAddress(args({"--select", "192.168.1.1", "--select=192.168.1.2"})),
              QStringLiteral("192.168.1.1"));
    EXPECT_FALSE(launch::selectedAddress(args({"--demo", "--select"})));
}

TEST(LaunchArguments, AppearanceWords)
{
    struct Case {
        QStringList arguments;
        std::optional<AppAppearance> expected;
    };
    const Case cases[] = {
        {args({"--appearance", "Sombre"}), AppAppearance::dark},
        {args({"--appearance", "nuit"}), AppAppearance::dark},
        {args({"--appearance", "DARK"}), AppAppearance::dark},
        {args({"--appearance", "jour"}), AppAppearance::light},
        {args({"--appearance", "Clair"}), AppAppearance::light},
        {args({"--appearance", "light"}), AppAppearance::light},
        {args({"--appearance", "SYSTÈME"}), AppAppearance::system},
        {args({"--appearance", "auto"}), AppAppearance::system},
        {args({"--appearance", "night"}), std::nullopt},
        {args({"--appearance"}), std::nullopt},
        {args({"--appearance", "dark", "--appearance", "light"}), AppAppearance::dark},
        {args({"--appearance", "night", "--appearance", "light"}), std::nullopt},
        {args({}), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(appearance::fromLaunchArguments(c.arguments), c.expected);
    }
}

TEST(LaunchArguments, AppearanceRawValuesAreExact)
{
    EXPECT_EQ(appearance::fromRawValue("dark"), AppAppearance::dark);
    EXPECT_EQ(appearance::fromRawValue("light"), AppAppearance::light);
    EXPECT_EQ(appearance::fromRawValue("system"), AppAppearance::system);
    EXPECT_FALSE(appearance::fromRawValue("Dark"));
    EXPECT_FALSE(appearance::fromRawValue(""));
    for (AppAppearance value : {AppAppearance::system, AppAppearance::light, AppAppearance::dark})
        EXPECT_EQ(appearance::fromRawValue(appearance::rawValue(value)), value);
}

TEST(LaunchArguments, ShowWords)
{
    using launch::ShowAction;
    const std::pair<const char *, ShowAction> cases[] = {
        {"about", ShowAction::about},
        {"apropos", ShowAction::about},
        {"à propos", ShowAction::about},
        {"À Propos", ShowAction::about},
        {"Aide", ShowAction::help},
        {"faq", ShowAction::help},
        {"help", ShowAction::help},
        {"update", ShowAction::update},
        {"MAJ", ShowAction::update},
        {"mise-a-jour", ShowAction::update},
        {"settings", ShowAction::settings},
        {"reglages", ShowAction::settings},
        {"preferences", ShowAction::settings},
        {"main", ShowAction::none},
        {"réglages", ShowAction::none},
    };
    for (const auto &[word, expected] : cases) {
        SCOPED_TRACE(word);
        EXPECT_EQ(launch::showAction(args({"--show", word})), expected);
    }
    EXPECT_EQ(launch::showAction(args({"--show"})), ShowAction::none);
}

TEST(LaunchArguments, SnapshotRequestAndDelay)
{
    struct Case {
        QStringList arguments;
        double delay;
    };
    const Case cases[] = {
        {args({"--snapshot", "out.png"}), 2.4},
        {args({"--snapshot", "out.png", "--snapshot-delay", "1"}), 1.0},
        {args({"--snapshot", "out.png", "--snapshot-delay", "0.1"}), 0.5},
        {args({"--snapshot", "out.png", "--snapshot-delay", "-3"}), 0.5},
        {args({"--snapshot", "out.png", "--snapshot-delay", "nan"}), 0.5},
        {args({"--snapshot", "out.png", "--snapshot-delay", "abc"}), 2.4},
        {args({"--snapshot", "out.png", "--snapshot-delay"}), 2.4},
        {args({"--snapshot", "out.png", "--snapshot-delay", "10"}), 10.0},
        // The whole argument is the number, with a decimal point only.
        {args({"--snapshot", "out.png", "--snapshot-delay", " 3"}), 2.4},
        {args({"--snapshot", "out.png", "--snapshot-delay", "3 "}), 2.4},
        {args({"--snapshot", "out.png", "--snapshot-delay", "1,5"}), 2.4},
        {args({"--snapshot", "out.png", "--snapshot-delay", ""}), 2.4},
        {args({"--snapshot", "out.png", "--snapshot-delay", "1.5e1"}), 15.0},
        {args({"--snapshot", "out.png", "--snapshot-delay", "+.75"}), 0.75},
        {args({"--snapshot", "out.png", "--snapshot-delay", "0x1p2"}), 4.0},
        {args({"--snapshot", "out.png", "--snapshot-delay", "infinity"}), 24.0 * 3600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto request = launch::snapshotRequest(c.arguments);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->path, QStringLiteral("out.png"));
        EXPECT_DOUBLE_EQ(request->delaySeconds, c.delay);
    }
    EXPECT_FALSE(launch::snapshotRequest(args({"--snapshot"})));
    EXPECT_FALSE(launch::snapshotRequest(args({"--snapshot-delay", "1"})));
    EXPECT_EQ(launch::snapshotRequest(args({"--snapshot", "~/Out Image.PNG"}))->path,
              QStringLiteral("~/Out Image.PNG"));
}

} // namespace

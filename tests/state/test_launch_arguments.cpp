#include "state/AppAppearance.h"
#include "state/LaunchArguments.h"
#include "QtPrinters.h"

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
    EXPECT_EQ(launch::optionValue(args({"--show", "aide", "--show", "about"}), "--show"), QStringLiteral("aide"));
    EXPECT_EQ(launch::optionValue(args({"--snapshot", "--demo"}), "--snapshot"), QStringLiteral("--demo"));
    EXPECT_FALSE(launch::optionValue(args({"--demo", "--snapshot"}), "--snapshot"));
    EXPECT_FALSE(launch::optionValue(args({"--snapshot=out.png"}), "--snapshot"));
    EXPECT_FALSE(launch::optionValue(args({"--SHOW", "aide"}), "--show"));
}

TEST(LaunchArguments, FlagsAreExactArguments)
{
    EXPECT_TRUE(launch::hasFlag(args({"--log", "--demo"}), "--demo"));
    EXPECT_FALSE(launch::hasFlag(args({"--demos", "--Demo"}), "--demo"));
}

TEST(LaunchArguments, SelectTakesTheFirstPrefixedArgument)
{
    EXPECT_EQ(launch::selectedAddress(args({"--select=192.168.1.24"})), QStringLiteral("192.168.1.24"));
    EXPECT_EQ(launch::selectedAddress(args({"--select=a=b"})), QStringLiteral("a=b"));
    EXPECT_EQ(launch::selectedAddress(args({"--select=192.168.1.24", "--select=192.168.1.1"})),
              QStringLiteral("192.168.1.24"));
    EXPECT_FALSE(launch::selectedAddress(args({"--select=", "--select=192.168.1.1"})));
    EXPECT_FALSE(launch::selectedAddress(args({"--select", "192.168.1.1"})));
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
        {"about", ShowAction::about},       {"apropos", ShowAction::about},   {"à propos", ShowAction::about},
        {"À Propos", ShowAction::about},    {"Aide", ShowAction::help},       {"faq", ShowAction::help},
        {"help", ShowAction::help},         {"update", ShowAction::update},   {"MAJ", ShowAction::update},
        {"mise-a-jour", ShowAction::update}, {"settings", ShowAction::settings}, {"reglages", ShowAction::settings},
        {"preferences", ShowAction::settings}, {"main", ShowAction::none},    {"réglages", ShowAction::none},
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
    EXPECT_EQ(launch::snapshotRequest(args({"--snapshot", "~/Out Image.PNG"}))->path, QStringLiteral("~/Out Image.PNG"));
}

} // namespace

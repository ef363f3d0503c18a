#include "state/CommandLine.h"
#include "state/LaunchArguments.h"
#include "QtPrinters.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(CommandLine, UsageNamesEveryLaunchOption)
{
    const QString usage = command_line::usageText();
    EXPECT_TRUE(usage.startsWith("Utilisation : ombrevalte"));
    for (const launch::KnownOption &option : launch::knownOptions()) {
        const QString name = QString::fromUtf16(option.name);
        SCOPED_TRACE(name.toStdString());
        // Each option opens its own line of the list, with its value's name when it takes one.
        const qsizetype at = usage.indexOf(QRegularExpression(
            QStringLiteral("\\n  (-h, )?%1( <[^>]+>)?[ ,]").arg(QRegularExpression::escape(name))));
        EXPECT_GE(at, 0);
        const bool showsValue = usage.indexOf(QRegularExpression(
            QStringLiteral("\\n  %1 <").arg(QRegularExpression::escape(name)))) >= 0;
        EXPECT_EQ(showsValue, option.takesValue);
    }
}

TEST(CommandLine, VersionLineComesFromTheBuild)
{
    EXPECT_EQ(command_line::versionText(), "Ombrevalte 3.0.0");
}

TEST(CommandLine, WindowsNeedADisplayThatThePlatformCanReach)
{
    struct Case {
        command_line::DisplayEnvironment environment;
        bool canShow;
    };
    const Case cases[] = {
        {{"", "", ""}, false},
        {{"  ", "", ""}, false},
        {{":0", "", ""}, true},
        {{"", "wayland-0", ""}, true},
        {{"", "", "offscreen"}, true},
        {{"", "", "minimal"}, true},
        {{"", "", "eglfs"}, true},
        {{"", "", "offscreen:size=800x600"}, true},
        {{"", "", "xcb"}, false},
        {{"", "wayland-0", "xcb"}, false},
        {{":0", "", "xcb"}, true},
        {{":0", "", "wayland"}, false},
        {{"", "wayland-1", "wayland-egl"}, true},
        {{":0", "", "wayland;xcb"}, true},
        {{"", "", "wayland;xcb"}, false},
        {{"", "", ";"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("DISPLAY=%1 WAYLAND_DISPLAY=%2 QT_QPA_PLATFORM=%3")
                         .arg(c.environment.display, c.environment.waylandDisplay, c.environment.platform)
                         .toStdString());
        EXPECT_EQ(command_line::canShowWindows(c.environment), c.canShow);
    }
}

TEST(CommandLine, QtPlatformArgumentOverridesTheEnvironment)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    EXPECT_EQ(command_line::displayEnvironment({"ombrevalte", "-platform", "offscreen"}).platform, "offscreen");
    EXPECT_EQ(command_line::displayEnvironment({"ombrevalte", "--demo"}).platform, "xcb");
    EXPECT_EQ(command_line::displayEnvironment({"ombrevalte", "-platform"}).platform, "xcb");
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

TEST(CommandLine, MessagesSpeakFrenchAndNameWhatWasTried)
{
    EXPECT_TRUE(command_line::noDisplayMessage().contains("a besoin d'une session graphique"));
    const QString unreachable = command_line::unreachableDisplayMessage({":99", "", "xcb"});
    EXPECT_TRUE(unreachable.contains("a besoin d'une session graphique"));
    EXPECT_TRUE(unreachable.contains("DISPLAY=:99"));
    EXPECT_TRUE(unreachable.contains("QT_QPA_PLATFORM=xcb"));

    EXPECT_EQ(command_line::ignoredArgumentsLine({}), "");
    EXPECT_EQ(command_line::ignoredArgumentsLine({"--verbose"}), "Ombrevalte : argument inconnu ignoré : « --verbose »");
    EXPECT_EQ(command_line::ignoredArgumentsLine({"a", "--b"}), "Ombrevalte : arguments inconnus ignorés : « a », « --b »");
    // An argument cannot drive the terminal, and the line stays one line.
    EXPECT_FALSE(command_line::ignoredArgumentsLine({"x\ny\x1b[2J"}).contains(QRegularExpression("[\\n\\x1b]")));
}

} // namespace

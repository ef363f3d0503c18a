#include "QtPrinters.h"
#include "state/CommandLine.h"
#include "state/LaunchArguments.h"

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
    EXPECT_EQ(command_line::displayEnvironment({"ombrevalte", "-platform", "offscreen"}).platform,
              "offscreen");
    EXPECT_EQ(command_line::displayEnvironment({"ombrevalte", "--demo"}).platform, "xcb");
    EXPECT_EQ(command_line::displayEnvironment({"ombrevalte", "-platform"}).platform, "xcb");
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

TEST(CommandLine, MessagesSpeakFrenchAndNameWhatWasTried)
{
    EXPECT_TRUE(command_line::noDisplayMessage().contains("a besoin d'une session graphique"));
    const QStringList bothPlugins{"xcb", "wayland-egl", "wayland", "offscreen"};
    const QString unreachable = command_line::unreachableDisplayMessage({":99", "", "xcb"}, bothPlugins);
    EXPECT_TRUE(unreachable.contains("a besoin d'une session graphique"));
    EXPECT_TRUE(unreachable.contains("l'affichage demandé ne répond pas"));
    EXPECT_TRUE(unreachable.contains("DISPLAY=:99"));
    EXPECT_TRUE(unreachable.contains("QT_QPA_PLATFORM=xcb"));
    EXPECT_FALSE(unreachable.contains("module"));

    EXPECT_EQ(command_line::ignoredArgumentsLine({}), "");
}

// A display whose Qt platform plugin is not installed is not a display that does not answer: the
// message names the missing module and the package that brings it, and still names what was tried.
TEST(CommandLine, AMissingPlatformPluginIsNamedWithItsPackage)
{
    struct Case {
        const char *what;
        command_line::DisplayEnvironment environment;
        QStringList plugins;
        QStringList contains;
        QStringList lacks;
    };
    const Case cases[] = {
        {"Wayland without its plugin, no X",
         {"", "wayland-0", ""},
         {"xcb", "offscreen"},
         {"le module Wayland de Qt n'est pas installé (WAYLAND_DISPLAY=wayland-0)", "le paquet qt6-wayland"},
         {"ne répond pas", "X11", "qt6-qpa-plugins"}},
        {"Wayland asked for by name, no plugin at all",
         {":0", "wayland-1", "wayland"},
         {},
         {"module Wayland", "WAYLAND_DISPLAY=wayland-1", "le paquet qt6-wayland"},
         {"X11", "DISPLAY=:0"}},
        {"X without its plugin, Wayland silent",
         {":5", "wayland-0", ""},
         {"wayland"},
         {"le module X11 de Qt n'est pas installé (DISPLAY=:5)",
          "l'affichage demandé ne répond pas (WAYLAND_DISPLAY=wayland-0)", "le paquet qt6-qpa-plugins"},
         {"module Wayland"}},
        {"neither plugin",
         {":5", "wayland-0", ""},
         {"offscreen"},
         {"module Wayland", "module X11", "les paquets qt6-wayland et qt6-qpa-plugins"},
         {"ne répond pas"}},
        {"both plugins there: the display is what fails",
         {"", "wayland-0", ""},
         {"wayland", "xcb"},
         {"l'affichage demandé ne répond pas (WAYLAND_DISPLAY=wayland-0)"},
         {"module", "paquet"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = command_line::unreachableDisplayMessage(c.environment, c.plugins);
        EXPECT_TRUE(message.startsWith("Ombrevalte a besoin d'une session graphique : "))
            << message.toStdString();
        for (const QString &part : c.contains)
            EXPECT_TRUE(message.contains(part))
                << message.toStdString() << "\n  lacks: " << part.toStdString();
        for (const QString &part : c.lacks)
            EXPECT_FALSE(message.contains(part))
                << message.toStdString() << "\n  has: " << part.toStdString();
    }
}

TEST(CommandLine, IgnoredArgumentsAreNamedOnOneLine)
{
    EXPECT_EQ(command_line::ignoredArgumentsLine({}), "");
    EXPECT_EQ(command_line::ignoredArgumentsLine({"--verbose"}),
              "Ombrevalte : argument inconnu ignoré : « --verbose »");
    EXPECT_EQ(command_line::ignoredArgumentsLine({"a", "--b"}),
              "Ombrevalte : arguments inconnus ignorés : « a », « --b »");
    // An argument cannot drive the terminal, and the line stays one line.
    EXPECT_FALSE(
        command_line::ignoredArgumentsLine({"x\ny\x1b[2J"}).contains(QRegularExpression("[\\n\\x1b]")));
}

} // namespace

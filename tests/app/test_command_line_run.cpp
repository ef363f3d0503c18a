// The built program on a bare command line: with an empty environment (no display at all) it still
// answers --help and --version on standard output, and a start explains that a graphical session is
// needed instead of letting Qt abort.
#include "QtPrinters.h"

#include "BuildInfo.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct BareRun {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

// Runs the program (or a copy of it) through `env -i`, with only the given variables.
BareRun runBare(const QStringList &arguments, const QStringList &variables = {},
                const QString &program = QStringLiteral(OMBREVALTE_EXECUTABLE))
{
    QTemporaryDir home;
    QProcess process;
    process.setWorkingDirectory(home.path());
    process.start(QStringLiteral("/usr/bin/env"),
                  QStringList{"-i", "HOME=" + home.path()} + variables + QStringList{program} + arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return BareRun{};
    }
    return BareRun{process.exitCode(), process.exitStatus() != QProcess::NormalExit,
                   QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
}

TEST(CommandLineRun, HelpAndVersionNeedNoDisplay)
{
    for (const char *flag : {"--help", "-h"}) {
        SCOPED_TRACE(flag);
        const BareRun run = runBare({"--no-update-check", "--demo", flag});
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith("Utilisation : ombrevalte [option…]\n")) << run.out.toStdString();
        for (const char *option :
             {"--demo", "--select <adresse>", "--snapshot <fichier.png>", "--snapshot-window", "--appearance",
              "--show", "--no-update-check", "--update-url", "--version"})
            EXPECT_TRUE(run.out.contains(QString::fromUtf8(option))) << option;
        EXPECT_EQ(run.err, "");
    }
    const BareRun version = runBare({"--version"});
    EXPECT_FALSE(version.crashed);
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out,
              QStringLiteral("Ombrevalte %1\n").arg(QString::fromUtf8(ombrevalte::buildinfo::version)));
    EXPECT_EQ(version.err, "");
}

TEST(CommandLineRun, AStartWithoutADisplayExplainsItself)
{
    struct Case {
        const char *what;
        QStringList variables;
        const char *names;
    };
    const Case cases[] = {
        {"nothing at all", {}, "ni DISPLAY"},
        {"X asked for, no DISPLAY", {"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-0"}, "ni DISPLAY"},
        // A display that is named but does not answer: Qt would abort; the program says why instead.
        {"a display nobody serves", {"DISPLAY=:54321"}, "DISPLAY=:54321"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const BareRun run = runBare({"--no-update-check", "--demo"}, c.variables);
        EXPECT_FALSE(run.crashed) << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains("Ombrevalte a besoin d'une session graphique")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.names)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("Reinstalling")) << run.err.toStdString();
    }
}

// In a Wayland session without Qt's Wayland plugin (and no X to fall back on), the display answers
// well: the program names the missing plugin and its package instead. A copy of the program whose
// qt.conf points Qt at a plugin folder holding only the X plugin stands for a system without
// qt6-wayland.
TEST(CommandLineRun, AWaylandSessionWithoutQtsWaylandPluginNamesIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString program = root.filePath("ombrevalte");
    ASSERT_TRUE(QFile::copy(QStringLiteral(OMBREVALTE_EXECUTABLE), program));
    ASSERT_TRUE(QDir(root.path()).mkpath("plugins/platforms"));
    const QString xcb = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqxcb.so";
    if (QFile::exists(xcb)) {
        ASSERT_TRUE(QFile::link(xcb, root.filePath("plugins/platforms/libqxcb.so")));
    }
    QFile conf(root.filePath("qt.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[Paths]\nPlugins = " + root.filePath("plugins").toUtf8() + "\n");
    conf.close();

    const BareRun run =
        runBare({"--no-update-check", "--demo"},
                {"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-ombrevalte-absent"}, program);
    EXPECT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains("Ombrevalte a besoin d'une session graphique : le module Wayland de Qt n'est pas "
                         "installé (WAYLAND_DISPLAY=wayland-ombrevalte-absent)"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Installez le paquet qt6-wayland")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("ne répond pas")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("Reinstalling")) << run.err.toStdString();
}

} // namespace

// Runs the real executable offscreen with the demonstration and checks its snapshot.
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct AppRun {
    int exitCode = -1;
    QString out;
    QString err;
};

AppRun launch(const QStringList &arguments, const QString &configHome)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome); // never the user's preferences
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(OMBREVALTE_EXECUTABLE), QStringList{"--no-update-check"} + arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return AppRun{};
    }
    return AppRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                  QString::fromUtf8(process.readAllStandardOutput()),
                  QString::fromUtf8(process.readAllStandardError())};
}

TEST(LaunchIntegration, DemonstrationSnapshot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.png");
    const AppRun run =
        launch({"--demo", "--select=192.168.1.24", "--snapshot", path, "--snapshot-delay", "1"}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Ombrevalte snapshot: " + path + "\n");
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 1120);
    EXPECT_GE(image.height(), 720);
    // The demonstration writes no preference.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Ombrevalte/Ombrevalte.conf")));
}

TEST(LaunchIntegration, SettingsSnapshotShowsThePopoverAloneAndKeepsAStoredTariff)
{
    QTemporaryDir dir;
    const QString preferences = dir.filePath("Ombrevalte/Ombrevalte.conf");
    {
        QSettings settings(preferences, QSettings::IniFormat);
        settings.setValue("ombrevalte.tariffPerKWh", 0.75);
    }
    const QString path = dir.filePath("s.png");
    const AppRun run = launch(
        {"--show", "settings", "--snapshot-window", "settings", "--snapshot", path, "--snapshot-delay", "1"},
        dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Ombrevalte snapshot: " + path + "\n");
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 316);
    EXPECT_GT(image.height(), 400);
    EXPECT_LT(image.height(), 720);
    QSettings settings(preferences, QSettings::IniFormat);
    EXPECT_DOUBLE_EQ(settings.value("ombrevalte.tariffPerKWh").toDouble(), 0.75);
}

// A FIFO, a directory or a link to a device node in the preferences' place: the application starts at once
// with defaults, says once on standard error that changes will not be kept, and leaves the thing as it was.
TEST(LaunchIntegration, PreferencesThatAreNotARegularFileNeverHangTheStart)
{
    for (const char *what : {"fifo", "directory", "device link"}) {
        SCOPED_TRACE(what);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("Ombrevalte");
        const QString preferences = dir.filePath("Ombrevalte/Ombrevalte.conf");
        const QString kind = QString::fromLatin1(what);
        if (kind == "fifo")
            ASSERT_EQ(::mkfifo(QFile::encodeName(preferences).constData(), 0600), 0);
        else if (kind == "directory")
            ASSERT_TRUE(QDir().mkdir(preferences));
        else
            ASSERT_TRUE(QFile::link("/dev/null", preferences));
        const QString path = dir.filePath("s.png");
        const AppRun run = launch({"--show", "settings", "--snapshot-window", "settings", "--snapshot", path,
                                   "--snapshot-delay", "1"},
                                  dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err.count("n'est pas un fichier ordinaire"), 1) << run.err.toStdString();
        const QFileInfo after(preferences);
        EXPECT_EQ(after.isSymLink(), kind == "device link");
        EXPECT_EQ(after.isDir(), kind == "directory");
        EXPECT_FALSE(after.isFile() && !after.isSymLink());
    }
}

TEST(LaunchIntegration, FailedSnapshotWriteIsAnError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/folder/out.png");
    const AppRun run = launch({"--demo", "--snapshot", path, "--snapshot-delay", "0.1"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.out.contains("Ombrevalte snapshot:"));
    EXPECT_TRUE(run.err.contains(path)) << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The snapshot goes only to a regular file or a new name: a FIFO is refused at once and left as it was,
// and the path is printed with its control characters replaced, on success as on failure, in a French
// line without the system's English words.
TEST(LaunchIntegration, SnapshotPathsArePrintedSafelyAndOnlyFilesAreWritten)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("tube.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const AppRun refused = launch({"--demo", "--snapshot", fifo, "--snapshot-delay", "0.1"}, dir.path());
    EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("n'est pas un fichier ordinaire")) << refused.err.toStdString();
    EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

    const QString escaped = dir.filePath(QStringLiteral("a\x1b[31mb.png"));
    const AppRun written = launch({"--demo", "--snapshot", escaped, "--snapshot-delay", "0.1"}, dir.path());
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(written.out, "Ombrevalte snapshot: " + dir.filePath(QStringLiteral("a?[31mb.png")) + "\n");
    EXPECT_FALSE(QImage(escaped).isNull());

    const QString missing = dir.filePath(QStringLiteral("nulle\x1b[2Jpart/out.png"));
    const AppRun failed = launch({"--demo", "--snapshot", missing, "--snapshot-delay", "0.1"}, dir.path());
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(failed.err.contains(QChar(0x1b))) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains(QStringLiteral("Ombrevalte : impossible d'écrire l'image ") +
                                    dir.filePath("nulle?[2Jpart/out.png") +
                                    QStringLiteral(" : le dossier n'existe pas")))
        << failed.err.toStdString();
}

// Qt's own messages reach the terminal with their control characters replaced too.
TEST(LaunchIntegration, QtMessagesReachTheTerminalWithoutControls)
{
    QTemporaryDir dir;
    const AppRun run = launch({"-style", QStringLiteral("\x1b]0;titre\x07\x1b[31mrouge"), "--demo",
                               "--snapshot", dir.filePath("s.png"), "--snapshot-delay", "0.1"},
                              dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("rouge"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QChar(0x1b)) || run.err.contains(QChar(0x07))) << run.err.toStdString();
}

// "--option=value" and "--option value" both work; an unknown argument is named once and ignored.
TEST(LaunchIntegration, JoinedValuesAndUnknownArguments)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("joined.png");
    const AppRun run = launch({"--demo", "--inconnu", "--select", "192.168.1.24", "--snapshot=" + path,
                               "--snapshot-delay=0.5", "--snapshot-window=main"},
                              dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Ombrevalte snapshot: " + path + "\n");
    EXPECT_FALSE(QImage(path).isNull());
    EXPECT_EQ(run.err.count("Ombrevalte : argument inconnu ignoré : « --inconnu »\n"), 1)
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("192.168.1.24"));
}

} // namespace

// --show with --snapshot-window writes the help and About windows at their sizes, in both appearances.
TEST(LaunchIntegration, HelpAndAboutSnapshots)
{
    struct Case {
        const char *word;
        QSize size;
    };
    const Case cases[] = {{"help", QSize(1000, 720)}, {"about", QSize(560, 640)}};
    for (const Case &c : cases) {
        for (const char *appearance : {"light", "dark"}) {
            SCOPED_TRACE(std::string(c.word) + " " + appearance);
            QTemporaryDir dir;
            const QString path = dir.filePath("out.png");
            const AppRun run = launch({"--show", c.word, "--snapshot-window", c.word, "--appearance",
                                       appearance, "--snapshot", path, "--snapshot-delay", "1"},
                                      dir.path());
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            const QImage image(path);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), c.size);
            // The backdrop follows the appearance: dark pixels in the dark appearance.
            const QColor corner = image.pixelColor(image.width() - 5, image.height() - 5);
            EXPECT_EQ(corner.lightness() < 100, QString(appearance) == "dark") << corner.name().toStdString();
        }
    }
}

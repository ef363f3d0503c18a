// Runs the real executable offscreen against a version file served on loopback and checks the
// launch update check: its trace, the one request the server saw, and a clean exit.
#include "LocalFeedServer.h"
#include "QtPrinters.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct AppRun {
    int exitCode = -1;
    QStringList lines;
    QString err;
};

class LaunchUpdateCheckTest : public ::testing::Test {
protected:
    // Runs the application to the end of its snapshot; the event loop keeps turning meanwhile, since
    // the feed server lives in this process.
    AppRun run(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path()); // never the user's preferences
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(OMBREVALTE_EXECUTABLE), arguments);
        if (!process.waitForStarted(5000))
            return AppRun{};
        if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 30000)) {
            process.kill();
            process.waitForFinished();
            return AppRun{};
        }
        return AppRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                      QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
                      QString::fromUtf8(process.readAllStandardError())};
    }

    QString snapshotPath() const { return dir.filePath(QStringLiteral("out.png")); }

    QTemporaryDir dir;
    LocalFeedServer server;
    const QString prefix = QStringLiteral("Ombrevalte mise à jour : ");
};

TEST_F(LaunchUpdateCheckTest, NewerVersionOnTheFeedIsFoundAfterTheWindowShows)
{
    server.route("/ombrevalte-version.json",
                 LocalFeedServer::json(R"({"latest_version": "3.1.0", "changelog": ["Un", "Deux"]})"));
    const QString url = server.url("/ombrevalte-version.json").toString();
    const AppRun result = run({"--update-url=" + url, "--current-version=1.0.0", "--update-log", "--snapshot",
                               snapshotPath(), "--snapshot-delay", "3"});

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    ASSERT_EQ(result.lines.size(), 4) << result.lines.join('\n').toStdString();
    EXPECT_EQ(result.lines[0], prefix + "vérification automatique : " + url);
    EXPECT_EQ(result.lines[1], prefix + "mise à jour détectée : 1.0.0 → 3.1.0");
    EXPECT_TRUE(result.lines[2].startsWith(
        prefix + "fenêtre — fenêtre « Mise à jour disponible » présentée sur « Ombrevalte » · 520×"))
        << result.lines[2].toStdString();
    EXPECT_EQ(result.lines[3], "Ombrevalte snapshot: " + snapshotPath());
    ASSERT_EQ(server.requests().size(), 1);
    const LocalFeedServer::Request &request = server.requests().first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/ombrevalte-version.json");
    EXPECT_EQ(request.headers.value("host"), "127.0.0.1:" + QByteArray::number(server.port()));
    EXPECT_EQ(request.headers.value("accept"), "application/json, */*");
    EXPECT_EQ(request.headers.value("user-agent"), "Ombrevalte/UpdateChecker");
    EXPECT_FALSE(request.headers.contains("cookie"));
    EXPECT_FALSE(request.headers.contains("authorization"));
}

TEST_F(LaunchUpdateCheckTest, NoUpdateCheckContactsNothing)
{
    server.route("/ombrevalte-version.json", LocalFeedServer::json(R"({"latest_version": "3.1.0"})"));
    const QString url = server.url("/ombrevalte-version.json").toString();
    const AppRun result = run({"--update-url=" + url, "--current-version=1.0.0", "--no-update-check",
                               "--update-log", "--snapshot", snapshotPath(), "--snapshot-delay", "2"});

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.lines, (QStringList{prefix + "vérification automatique désactivée (--no-update-check)",
                                         "Ombrevalte snapshot: " + snapshotPath()}));
    EXPECT_TRUE(server.requests().isEmpty());
}

// The simulated version file, as a new user would try it: the offer sheet after the launch check,
// or the notice of a manual check; --snapshot-window update captures the sheet.
TEST_F(LaunchUpdateCheckTest, SimulatedUpdateShowsItsSheetAndTheSnapshotCapturesIt)
{
    struct Case {
        QStringList arguments;
        QString windowLine;
        int width;
    };
    const Case cases[] = {
        {{"--current-version=1.0.0"},
         "fenêtre « Mise à jour disponible » présentée sur « Ombrevalte » · 520×",
         520},
        {{"--show", "update"}, "fenêtre « Ombrevalte est à jour » présentée sur « Ombrevalte » · 460×", 460},
        {{"--show", "update", "--appearance", "dark"},
         "fenêtre « Ombrevalte est à jour » présentée sur « Ombrevalte » · 460×",
         460},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QFile::remove(snapshotPath());
        const AppRun result =
            run(QStringList{"--simulate-update", "--update-log", "--snapshot", snapshotPath(),
                            "--snapshot-window", "update", "--snapshot-delay", "3"} +
                c.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QString window = prefix + "fenêtre — " + c.windowLine;
        EXPECT_TRUE(std::any_of(result.lines.begin(), result.lines.end(), [&](const QString &line) {
            return line.startsWith(window);
        })) << result.lines.join('\n').toStdString();
        EXPECT_EQ(result.lines.last(), "Ombrevalte snapshot: " + snapshotPath());
        const QImage image(snapshotPath());
        EXPECT_EQ(image.width(), c.width);
    }
}

} // namespace

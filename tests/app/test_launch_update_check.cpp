// Runs the real executable offscreen against a version file served on loopback and checks the
// launch update check: its trace, the one request the server saw, and a clean exit.
#include "LocalFeedServer.h"
#include "QtPrinters.h"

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
    EXPECT_EQ(result.lines, (QStringList{prefix + "vérification automatique : " + url,
                                         prefix + "mise à jour détectée : 1.0.0 → 3.1.0",
                                         "Ombrevalte snapshot: " + snapshotPath()}));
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
    const AppRun result = run({"--update-url=" + url, "--current-version=1.0.0", "--no-update-check", "--update-log",
                               "--snapshot", snapshotPath(), "--snapshot-delay", "2"});

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.lines, (QStringList{prefix + "vérification automatique désactivée (--no-update-check)",
                                         "Ombrevalte snapshot: " + snapshotPath()}));
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace

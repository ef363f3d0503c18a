#include "LocalFeedServer.h"
#include "QtPrinters.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UpdateTraceProcessTest : public ::testing::Test {
protected:
    // Starts the probe and collects standard output lines until `count` have
    // arrived, while the probe keeps running.
    QStringList linesWhileRunning(const QStringList &arguments, int count)
    {
        probe.start(QStringLiteral(UPDATE_TRACE_PROBE), arguments);
        EXPECT_TRUE(probe.waitForStarted(5000));
        QByteArray output;
        const bool arrived = QTest::qWaitFor(
            [&] {
                output += probe.readAllStandardOutput();
                return output.count('\n') >= count;
            },
            10000);
        EXPECT_TRUE(arrived) << output.toStdString();
        EXPECT_EQ(probe.state(), QProcess::Running) << "lines must be flushed before the process ends";
        return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    }

    // Closes the probe's input and returns what it printed after that.
    QByteArray finish()
    {
        probe.closeWriteChannel();
        // Keep this process's event loop running: the feed server lives here.
        EXPECT_TRUE(QTest::qWaitFor([this] { return probe.state() == QProcess::NotRunning; }, 10000));
        EXPECT_EQ(probe.exitCode(), 0);
        return probe.readAllStandardOutput();
    }

    LocalFeedServer server;
    QProcess probe;
};

TEST_F(UpdateTraceProcessTest, LaunchCheckWritesItsTraceAsItGoes)
{
    server.route("/ombrevalte-version.json",
                 LocalFeedServer::json(R"({"latest_version": "3.1.0", "changelog": ["Un"]})"));
    const QString url = server.url("/ombrevalte-version.json").toString();
    const QStringList lines =
        linesWhileRunning({"--update-url=" + url, "--current-version=1.0.0", "--update-log"}, 2);
    EXPECT_EQ(lines, (QStringList{"Ombrevalte mise à jour : vérification automatique : " + url,
                                  "Ombrevalte mise à jour : mise à jour détectée : 1.0.0 → 3.1.0"}));
    EXPECT_EQ(finish(), "");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].headers.value("user-agent"), "Ombrevalte/UpdateChecker");
}

TEST_F(UpdateTraceProcessTest, DisabledLaunchCheckSaysSoAndTouchesNothing)
{
    EXPECT_EQ(
        linesWhileRunning({"--no-update-check", "--update-log"}, 1),
        QStringList{"Ombrevalte mise à jour : vérification automatique désactivée (--no-update-check)"});
    EXPECT_EQ(finish(), "");
}

TEST_F(UpdateTraceProcessTest, NoTraceWithoutTheFlag)
{
    server.route("/v.json", LocalFeedServer::json(R"({"latest_version": "3.1.0"})"));
    probe.start(QStringLiteral(UPDATE_TRACE_PROBE),
                {"--update-url=" + server.url("/v.json").toString(), "--update-log=oui"});
    ASSERT_TRUE(probe.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requests().isEmpty(); }, 10000));
    EXPECT_EQ(finish(), "");
}

} // namespace

#include "FakePrograms.h"

#include "state/ProgramLauncher.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

QByteArray readWhenWritten(const QString &path)
{
    if (!QTest::qWaitFor([&] { return QFile::exists(path); }, 20000))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ProgramLauncherTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString record() const { return dir.filePath(QStringLiteral("record")); }
    // The user's environment as the entry point saw it: only a PATH to the fakes and a mark.
    QProcessEnvironment userEnvironment() const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), dir.path());
        environment.insert(QStringLiteral("OMBREVALTE_TEST_MARK"), QStringLiteral("de l'utilisateur"));
        return environment;
    }
};

// A started program gets the environment it was given, not the one this process has since grown.
TEST_F(ProgramLauncherTest, AChildGetsTheUsersEnvironmentAndNothingSetSince)
{
    ASSERT_TRUE(fake_programs::writeRecorder(dir.path(), QStringLiteral("xdg-open"), record(), 0));
    qputenv("QT_NO_GUI_THREADPOOL", "1");
    qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "1000");
    for (const bool detached : {false, true}) {
        SCOPED_TRACE(detached);
        QFile::remove(record());
        ProcessLauncher launcher(userEnvironment());
        const QUrl url(QStringLiteral("https://orvandel.test/a b?x=1&y=%22"));
        if (detached)
            launcher.openUrlDetached(url);
        else
            launcher.openUrl(url, [](ProgramLauncher::Outcome) {});
        const QProcessEnvironment seen = fake_programs::recordedEnvironment(readWhenWritten(record()));
        EXPECT_EQ(seen.value(QStringLiteral("OMBREVALTE_TEST_MARK")), QStringLiteral("de l'utilisateur"));
        EXPECT_EQ(seen.value(QStringLiteral("PATH")), dir.path());
        EXPECT_FALSE(seen.contains(QStringLiteral("QT_NO_GUI_THREADPOOL")));
        EXPECT_FALSE(seen.contains(QStringLiteral("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT")));
        QFile arguments(record() + QStringLiteral(".args"));
        ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
        EXPECT_EQ(arguments.readAll(), url.toString(QUrl::FullyEncoded).toUtf8() + '\n');
    }
    qunsetenv("QT_NO_GUI_THREADPOOL");
    qunsetenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT");
}

// The answer is the program's exit status, found on the user's PATH, and it always comes later.
TEST_F(ProgramLauncherTest, AWaitedProgramAnswersWithHowItEnded)
{
    struct Case {
        const char *name;
        std::optional<QByteArray> body; // none: no such program
        ProgramLauncher::Outcome expected;
    };
    const Case cases[] = {
        {"exits 0", QByteArray("exit 0"), ProgramLauncher::Outcome::succeeded},
        {"exits 3, as xdg-open does with no browser", QByteArray("exit 3"), ProgramLauncher::Outcome::failed},
        {"dies of a signal", QByteArray("kill -9 $$"), ProgramLauncher::Outcome::failed},
        {"is missing", std::nullopt, ProgramLauncher::Outcome::missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.filePath(QStringLiteral("xdg-open")));
        if (c.body) {
            ASSERT_TRUE(fake_programs::write(dir.path(), QStringLiteral("xdg-open"), *c.body));
        }
        ProcessLauncher launcher(userEnvironment());
        std::optional<ProgramLauncher::Outcome> outcome;
        int answers = 0;
        launcher.openUrl(QUrl(QStringLiteral("https://orvandel.test/")), [&](ProgramLauncher::Outcome o) {
            outcome = o;
            ++answers;
        });
        EXPECT_FALSE(outcome.has_value()) << "answered from within the call";
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
        EXPECT_EQ(*outcome, c.expected);
        QCoreApplication::processEvents();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(launcher.startDetached(QStringLiteral("xdg-open"), {}), c.body.has_value());
    }
}

// A program still running when the launcher goes is not killed with it.
TEST_F(ProgramLauncherTest, AProgramOutlivesTheLauncher)
{
    ASSERT_TRUE(fake_programs::write(dir.path(), QStringLiteral("xdg-open"),
                                     "while [ ! -e '" + QFile::encodeName(dir.filePath("go")) +
                                         "' ]; do /bin/sleep 0.05; done\n"
                                         ": > '" +
                                         QFile::encodeName(record()) + "'"));
    QPointer<QProcess> started;
    {
        ProcessLauncher launcher(userEnvironment());
        launcher.openUrl(QUrl(QStringLiteral("https://orvandel.test/")), [](ProgramLauncher::Outcome) {});
        QCoreApplication::processEvents();
        started = launcher.findChild<QProcess *>();
    }
    ASSERT_TRUE(started);
    QFile go(dir.filePath(QStringLiteral("go")));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record()); }, 20000));
    // Once the program has ended, nothing of it stays behind in this process.
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.isNull(); }, 20000));
}

} // namespace

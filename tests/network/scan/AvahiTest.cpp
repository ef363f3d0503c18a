#include "network/scan/AvahiBonjourBrowser.h"
#include "network/scan/AvahiQtPoll.h"
#include "network/scan/BonjourDiscovery.h"
#include "network/scan/NetworkDiscoveryManager.h"
#include "network/scan/fakes/FakeClock.h"
#include "network/scan/fakes/FakeNetwork.h"

#include "PendingEvents.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

using namespace ombrevalte;

namespace {

struct Recorder {
    int watchCalls = 0;
    AvahiWatchEvent lastEvent = AvahiWatchEvent(0);
    int timeoutCalls = 0;
    const AvahiPoll *api = nullptr;
    bool freeInCallback = false;
};

timeval inMilliseconds(int ms)
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tv.tv_usec += ms * 1000;
    tv.tv_sec += tv.tv_usec / 1000000;
    tv.tv_usec %= 1000000;
    return tv;
}

} // namespace

TEST(AvahiQtPoll, WatchesFollowTheEventLoop)
{
    AvahiQtPoll poll;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Recorder recorder;
    recorder.freeInCallback = true;
    recorder.api = poll.api();
    AvahiWatch *watch = poll.api()->watch_new(
        poll.api(), fds[0], AVAHI_WATCH_IN,
        [](AvahiWatch *w, int fd, AvahiWatchEvent event, void *data) {
            auto *r = static_cast<Recorder *>(data);
            ++r->watchCalls;
            r->lastEvent = r->api->watch_get_events(w);
            char byte;
            EXPECT_EQ(read(fd, &byte, 1), 1);
            EXPECT_EQ(event, AVAHI_WATCH_IN);
            if (r->freeInCallback)
                r->api->watch_free(w); // Avahi does this from inside callbacks
        },
        &recorder);
    ASSERT_NE(watch, nullptr);
    handlePendingEvents();
    EXPECT_EQ(recorder.watchCalls, 0);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.watchCalls == 1; }, 1000));
    EXPECT_EQ(recorder.lastEvent, AVAHI_WATCH_IN);
    ASSERT_EQ(write(fds[1], "y", 1), 1);
    // Once the loop has seen the byte waiting (a notifier of our own on the same pipe says so), it has
    // activated every notifier of that pipe.
    QSocketNotifier seen(fds[0], QSocketNotifier::Read);
    bool byteSeen = false;
    QObject::connect(&seen, &QSocketNotifier::activated, [&] {
        byteSeen = true;
        seen.setEnabled(false);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return byteSeen; }, 5000));
    handlePendingEvents();
    EXPECT_EQ(recorder.watchCalls, 1) << "a freed watch is never called again";
    close(fds[0]);
    close(fds[1]);
}

TEST(AvahiQtPoll, TimeoutsFireOnceAndCanBeDisarmed)
{
    AvahiQtPoll poll;
    Recorder recorder;
    recorder.api = poll.api();
    const timeval soon = inMilliseconds(20);
    AvahiTimeout *timeout = poll.api()->timeout_new(
        poll.api(), &soon, [](AvahiTimeout *, void *data) { ++static_cast<Recorder *>(data)->timeoutCalls; },
        &recorder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.timeoutCalls == 1; }, 1000));
    ASSERT_TRUE(timersDueWithinHaveRun(40)); // past a second time-out, had it come
    EXPECT_EQ(recorder.timeoutCalls, 1);

    const timeval later = inMilliseconds(20);
    poll.api()->timeout_update(timeout, &later);
    poll.api()->timeout_update(timeout, nullptr);
    ASSERT_TRUE(timersDueWithinHaveRun(60)); // past the time-out disarmed
    EXPECT_EQ(recorder.timeoutCalls, 1);

    const timeval past = inMilliseconds(-500);
    poll.api()->timeout_update(timeout, &past);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.timeoutCalls == 2; }, 1000));
    poll.api()->timeout_free(timeout);

    AvahiTimeout *never = poll.api()->timeout_new(
        poll.api(), nullptr,
        [](AvahiTimeout *, void *data) { ++static_cast<Recorder *>(data)->timeoutCalls; }, &recorder);
    ASSERT_TRUE(timersDueWithinHaveRun(30));
    EXPECT_EQ(recorder.timeoutCalls, 2);
    poll.api()->timeout_free(never);
}

TEST(AvahiBrowser, WithoutADaemonNothingIsFoundAndNothingFails)
{
    // A bus address where nothing listens: the client cannot reach any daemon (and no real
    // network is ever browsed by this test).
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/ombrevalte-test-bus");
    AvahiBonjourBrowser browser;
    QSignalSpy found(&browser, &BonjourBrowser::instanceFound);
    QSignalSpy failed(&browser, &BonjourBrowser::resolveFailed);
    browser.startBrowsing({QStringLiteral("_ipp._tcp.")});
    EXPECT_FALSE(browser.isConnected());
    browser.resolve(
        {QStringLiteral("Imprimante"), QStringLiteral("_ipp._tcp"), QStringLiteral("local"), -1, -1});
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, 1000));
    browser.cancelResolve(QStringLiteral("nothing"));
    browser.stopBrowsing();
    browser.stopBrowsing();
    EXPECT_EQ(found.size(), 0);
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

namespace {

// A private bus on which "org.freedesktop.Avahi" is owned by a process that never answers, as
// a stopped, swapping or flooded daemon would behave.
class SilentAvahiBus {
public:
    SilentAvahiBus()
    {
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>system</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/><allow "
                "send_destination=\"*\"/>"
                "<allow receive_sender=\"*\"/></policy></busconfig>\n")
                .arg(m_dir.path())
                .toUtf8());
        config.close();
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        QDeadlineTimer deadline(5000);
        while (!m_bus.canReadLine() && !deadline.hasExpired() && m_bus.state() != QProcess::NotRunning)
            m_bus.waitForReadyRead(100);
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        if (m_address.isEmpty())
            return;
        // Takes the name, then never reads another message: calls wait for libdbus's time-out.
        m_silent.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import dbus, sys, time\n"
                                       "bus = dbus.bus.BusConnection(sys.argv[1])\n"
                                       "bus.request_name('org.freedesktop.Avahi')\n"
                                       "print('ready', flush=True)\n"
                                       "time.sleep(600)\n"),
                        m_address});
        QDeadlineTimer ready(10000);
        while (!m_silent.canReadLine() && !ready.hasExpired() && m_silent.state() != QProcess::NotRunning)
            m_silent.waitForReadyRead(100);
        m_ready = m_silent.readLine().trimmed() == "ready";
    }

    ~SilentAvahiBus()
    {
        stopSilentDaemon();
        m_bus.kill();
        m_bus.waitForFinished(2000);
    }

    bool isReady() const { return m_ready; }
    QString address() const { return m_address; }
    // Pending calls then fail at once: the bus answers them for the departed owner.
    void stopSilentDaemon()
    {
        m_silent.kill();
        m_silent.waitForFinished(2000);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_silent;
    QString m_address;
    bool m_ready = false;
};

// Counts the turns of the main loop over a stretch of time.
// Whether a 10 ms timer fires `ticks` times within `limitMs`.
bool loopTurns(int ticks, int limitMs)
{
    int fired = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++fired; });
    ticker.start(10);
    return QTest::qWaitFor([&] { return fired >= ticks; }, limitMs);
}

} // namespace

TEST(AvahiBrowser, ADaemonThatNeverAnswersNeverHoldsTheMainThread)
{
    SilentAvahiBus bus;
    ASSERT_TRUE(bus.isReady()) << "private bus and silent stand-in";
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
    {
        AvahiBonjourBrowser browser;
        QSignalSpy found(&browser, &BonjourBrowser::instanceFound);
        browser.startBrowsing(BonjourDiscovery::serviceTypes);
        browser.resolve(
            {QStringLiteral("Imprimante"), QStringLiteral("_ipp._tcp"), QStringLiteral("local"), -1, -1});
        browser.cancelResolve(QStringLiteral("Imprimante|_ipp._tcp|local"));
        browser.stopBrowsing();
        browser.startBrowsing(BonjourDiscovery::serviceTypes);
        browser.stopBrowsing();
        // A held call would last libdbus's 25 s, each of them: the main loop turns again long before
        // (the wait gives up before one such call would have ended).
        EXPECT_TRUE(loopTurns(5, 20000)) << "the main loop keeps turning";
        EXPECT_EQ(found.size(), 0);
        bus.stopSilentDaemon();
    }
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

TEST(AvahiBrowser, AScanCompletesWithoutBonjourWhenTheDaemonNeverAnswers)
{
    SilentAvahiBus bus;
    ASSERT_TRUE(bus.isReady());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
    {
        auto lan = FakeNetwork::homeLan();
        lan->hosts = {{QStringLiteral("192.168.1.40"),
                       QStringLiteral("B8:27:EB:00:00:28"),
                       {22},
                       QStringLiteral("pi"),
                       1}};
        NetworkDiscoveryManager manager(
            fakeServices(lan, std::make_shared<FakeClock>(), std::make_shared<AvahiBonjourBrowser>()));
        manager.startScan();
        // Under libdbus's 25 s for a call nobody answers: the scan never waited for one.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return manager.phase().kind() == ScanPhase::Kind::completed; }, 20000));
        EXPECT_EQ(manager.hosts().size(), 3) << "the device, the gateway and this computer";

        // A second scan, and a stop in the middle of a third, return at once too.
        manager.startScan();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return manager.phase().kind() != ScanPhase::Kind::completed; }, 20000));
        manager.stopScan();
        EXPECT_EQ(manager.phase(), ScanPhase::cancelled());
        bus.stopSilentDaemon();
    }
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

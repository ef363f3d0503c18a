#include "network/scan/AvahiBonjourBrowser.h"
#include "network/scan/AvahiQtPoll.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

using namespace ombrevalte;

namespace {

struct Recorder
{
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
    AvahiWatch *watch = poll.api()->watch_new(poll.api(), fds[0], AVAHI_WATCH_IN, [](AvahiWatch *w, int fd, AvahiWatchEvent event, void *data) {
        auto *r = static_cast<Recorder *>(data);
        ++r->watchCalls;
        r->lastEvent = r->api->watch_get_events(w);
        char byte;
        EXPECT_EQ(read(fd, &byte, 1), 1);
        EXPECT_EQ(event, AVAHI_WATCH_IN);
        if (r->freeInCallback)
            r->api->watch_free(w); // Avahi does this from inside callbacks
    }, &recorder);
    ASSERT_NE(watch, nullptr);
    QTest::qWait(20);
    EXPECT_EQ(recorder.watchCalls, 0);
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.watchCalls == 1; }, 1000));
    EXPECT_EQ(recorder.lastEvent, AVAHI_WATCH_IN);
    ASSERT_EQ(write(fds[1], "y", 1), 1);
    QTest::qWait(30);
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
    AvahiTimeout *timeout = poll.api()->timeout_new(poll.api(), &soon, [](AvahiTimeout *, void *data) {
        ++static_cast<Recorder *>(data)->timeoutCalls;
    }, &recorder);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.timeoutCalls == 1; }, 1000));
    QTest::qWait(40);
    EXPECT_EQ(recorder.timeoutCalls, 1);

    const timeval later = inMilliseconds(20);
    poll.api()->timeout_update(timeout, &later);
    poll.api()->timeout_update(timeout, nullptr);
    QTest::qWait(60);
    EXPECT_EQ(recorder.timeoutCalls, 1);

    const timeval past = inMilliseconds(-500);
    poll.api()->timeout_update(timeout, &past);
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.timeoutCalls == 2; }, 1000));
    poll.api()->timeout_free(timeout);

    AvahiTimeout *never = poll.api()->timeout_new(poll.api(), nullptr, [](AvahiTimeout *, void *data) {
        ++static_cast<Recorder *>(data)->timeoutCalls;
    }, &recorder);
    QTest::qWait(30);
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
    browser.resolve({QStringLiteral("Imprimante"), QStringLiteral("_ipp._tcp"), QStringLiteral("local"), -1, -1});
    EXPECT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, 1000));
    browser.cancelResolve(QStringLiteral("nothing"));
    browser.stopBrowsing();
    browser.stopBrowsing();
    EXPECT_EQ(found.size(), 0);
    qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

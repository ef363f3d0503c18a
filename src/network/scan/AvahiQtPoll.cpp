#include "network/scan/AvahiQtPoll.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/time.h>

// Avahi frees watches and time-outs from inside their own callbacks, so nothing here touches a
// watch or time-out after calling back, and Qt objects are released with deleteLater().

struct AvahiWatch {
    int fd;
    AvahiWatchEvent wanted;
    AvahiWatchEvent happened = AvahiWatchEvent(0);
    AvahiWatchCallback callback;
    void *userdata;
    QSocketNotifier *readNotifier = nullptr;
    QSocketNotifier *writeNotifier = nullptr;
};

struct AvahiTimeout {
    QTimer *timer;
    AvahiTimeoutCallback callback;
    void *userdata;
};

namespace {

void applyEvents(AvahiWatch *watch)
{
    watch->readNotifier->setEnabled((watch->wanted & AVAHI_WATCH_IN) != 0);
    watch->writeNotifier->setEnabled((watch->wanted & AVAHI_WATCH_OUT) != 0);
}

void fire(AvahiWatch *watch, AvahiWatchEvent event)
{
    watch->happened = event;
    // The callback may free the watch: read everything needed first.
    const AvahiWatchCallback callback = watch->callback;
    const int fd = watch->fd;
    void *userdata = watch->userdata;
    callback(watch, fd, event, userdata);
}

AvahiWatch *watchNew(const AvahiPoll *, int fd, AvahiWatchEvent event, AvahiWatchCallback callback,
                     void *userdata)
{
    auto *watch = new AvahiWatch{fd, event, AvahiWatchEvent(0), callback, userdata};
    watch->readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    watch->writeNotifier = new QSocketNotifier(fd, QSocketNotifier::Write);
    QObject::connect(watch->readNotifier, &QSocketNotifier::activated, watch->readNotifier,
                     [watch] { fire(watch, AVAHI_WATCH_IN); });
    QObject::connect(watch->writeNotifier, &QSocketNotifier::activated, watch->writeNotifier,
                     [watch] { fire(watch, AVAHI_WATCH_OUT); });
    applyEvents(watch);
    return watch;
}

void watchUpdate(AvahiWatch *watch, AvahiWatchEvent event)
{
    watch->wanted = event;
    applyEvents(watch);
}

AvahiWatchEvent watchGetEvents(AvahiWatch *watch)
{
    return watch->happened;
}

void watchFree(AvahiWatch *watch)
{
    watch->readNotifier->setEnabled(false);
    watch->writeNotifier->setEnabled(false);
    watch->readNotifier->disconnect();
    watch->writeNotifier->disconnect();
    watch->readNotifier->deleteLater();
    watch->writeNotifier->deleteLater();
    delete watch;
}

void timeoutArm(AvahiTimeout *timeout, const struct timeval *tv)
{
    if (!tv) {
        timeout->timer->stop();
        return;
    }
    timeval now{};
    gettimeofday(&now, nullptr);
    const qint64 remainingMs =
        (qint64(tv->tv_sec) - now.tv_sec) * 1000 + (qint64(tv->tv_usec) - now.tv_usec) / 1000;
    timeout->timer->start(int(std::clamp<qint64>(remainingMs, 0, 24 * 3600 * 1000)));
}

AvahiTimeout *timeoutNew(const AvahiPoll *, const struct timeval *tv, AvahiTimeoutCallback callback,
                         void *userdata)
{
    auto *timeout = new AvahiTimeout{new QTimer, callback, userdata};
    timeout->timer->setSingleShot(true);
    timeout->timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timeout->timer, &QTimer::timeout, timeout->timer, [timeout] {
        const AvahiTimeoutCallback callbackCopy = timeout->callback;
        void *userdataCopy = timeout->userdata;
        callbackCopy(timeout, userdataCopy);
    });
    timeoutArm(timeout, tv);
    return timeout;
}

void timeoutUpdate(AvahiTimeout *timeout, const struct timeval *tv)
{
    timeoutArm(timeout, tv);
}

void timeoutFree(AvahiTimeout *timeout)
{
    timeout->timer->stop();
    timeout->timer->disconnect();
    timeout->timer->deleteLater();
    delete timeout;
}

} // namespace

namespace ombrevalte {

AvahiQtPoll::AvahiQtPoll()
{
    m_api.userdata = this;
    m_api.watch_new = &watchNew;
    m_api.watch_update = &watchUpdate;
    m_api.watch_get_events = &watchGetEvents;
    m_api.watch_free = &watchFree;
    m_api.timeout_new = &timeoutNew;
    m_api.timeout_update = &timeoutUpdate;
    m_api.timeout_free = &timeoutFree;
}

} // namespace ombrevalte

#include "state/QtScheduler.h"

#include <QTimer>

QtScheduler::~QtScheduler()
{
    for (const auto &timer : std::as_const(timers_))
        delete timer.data();
}

QDateTime QtScheduler::now() const
{
    return QDateTime::currentDateTime();
}

Scheduler::Token QtScheduler::schedule(std::chrono::milliseconds delay, QObject *context,
                                       std::function<void()> action)
{
    const Token token = next_++;
    auto *timer = new QTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [this, token, timer, action = std::move(action)] {
        timers_.remove(token);
        timer->deleteLater();
        action();
    });
    timers_.insert(token, timer);
    timer->start(delay);
    return token;
}

void QtScheduler::cancel(Token token)
{
    if (QPointer<QTimer> timer = timers_.take(token)) {
        timer->stop();
        timer->deleteLater();
    }
}

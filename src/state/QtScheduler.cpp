#include "state/QtScheduler.h"

#include <QTimer>

QtScheduler::~QtScheduler()
{
    for (const auto &timer : std::as_const(m_timers))
        delete timer.data();
}

QDateTime QtScheduler::now() const
{
    return QDateTime::currentDateTime();
}

Scheduler::Token QtScheduler::schedule(std::chrono::milliseconds delay, QObject *context,
                                       std::function<void()> action)
{
    const Token token = m_next++;
    auto *timer = new QTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [this, token, timer, action = std::move(action)] {
        m_timers.remove(token);
        timer->deleteLater();
        action();
    });
    m_timers.insert(token, timer);
    timer->start(delay);
    return token;
}

void QtScheduler::cancel(Token token)
{
    if (QPointer<QTimer> timer = m_timers.take(token)) {
        timer->stop();
        timer->deleteLater();
    }
}

#pragma once

#include "state/Services.h"

#include <QHash>
#include <QPointer>

class QTimer;

// The real scheduler: the system clock and single-shot timers on the main loop.
class QtScheduler : public Scheduler {
public:
    ~QtScheduler() override;
    QDateTime now() const override;
    Token schedule(std::chrono::milliseconds delay, QObject *context, std::function<void()> action) override;
    void cancel(Token token) override;

private:
    Token m_next = 1;
    QHash<Token, QPointer<QTimer>> m_timers;
};

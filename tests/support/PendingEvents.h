#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QTimer>

// Handles the events already queued and those they queue in turn (layout requests, deferred calls,
// zero-time timers) until a round handles none, at most `rounds` rounds (a running animation queues
// more forever). For a check of what a change has led to once the application has taken it in,
// rather than a pause of some milliseconds that a loaded machine may not honour.
inline void handlePendingEvents(int rounds = 50)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        if (!QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            break;
    }
}

// Runs the event loop until a timer of `ms` started now has fired, and so has every timer that falls
// due before it, as Qt fires due timers in the order they fall due. For a check that something timed
// did not happen, which holds however late a loaded machine runs the loop (a pause of `ms` may end
// before the loop has run the timers due within it). False when the timer did not fire in `timeoutMs`.
inline bool timersDueWithinHaveRun(int ms, int timeoutMs = 30000)
{
    QObject context; // ends the timer with this call, should it not have fired
    bool fired = false;
    QTimer::singleShot(ms, Qt::PreciseTimer, &context, [&fired] { fired = true; });
    return QTest::qWaitFor([&fired] { return fired; }, timeoutMs);
}

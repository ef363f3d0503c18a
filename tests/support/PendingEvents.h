#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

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

#include "views/devices/MotionTicker.h"

#include "design/QVClock.h"

#include <QWidget>

namespace {
// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 referenceDateMs = 978307200000LL;
} // namespace

MotionTicker &MotionTicker::pulse()
{
    static MotionTicker *ticker = new MotionTicker(1000 / 15); // lives until the process ends
    return *ticker;
}

MotionTicker &MotionTicker::sweep()
{
    static MotionTicker *ticker = new MotionTicker(50);
    return *ticker;
}

MotionTicker::MotionTicker(int intervalMs, QObject *parent) : QObject(parent)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &MotionTicker::tick);
    // Frozen time moved by hand: the waiting widgets draw the new instant at once.
    connect(&QVClock::instance(), &QVClock::timeJumped, this, [this] {
        if (QVClock::instance().isFrozen())
            m_timer.stop();
        tick();
        if (!QVClock::instance().isFrozen() && !m_waiting.isEmpty())
            m_timer.start();
    });
}

double MotionTicker::referenceSeconds()
{
    return double(QVClock::instance().nowMs() - referenceDateMs) / 1000.0;
}

void MotionTicker::requestFrame(QWidget *widget, const QRect &area)
{
    if (!widget)
        return;
    for (Waiting &w : m_waiting) {
        if (w.widget == widget) {
            w.area = (w.area.isEmpty() || area.isEmpty()) ? QRect() : w.area.united(area);
            return;
        }
    }
    m_waiting.append({QPointer<QWidget>(widget), area});
    if (!QVClock::instance().isFrozen() && !m_timer.isActive())
        m_timer.start();
}

void MotionTicker::tick()
{
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting &w : waiting) {
        if (!w.widget)
            continue;
        if (w.area.isEmpty())
            w.widget->update();
        else
            w.widget->update(w.area);
    }
    if (m_waiting.isEmpty() && waiting.isEmpty())
        m_timer.stop();
}

#include "design/QVTimeline.h"

#include "design/QVClock.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

QVTimelineClock::QVTimelineClock(QObject *parent) : QObject(parent), m_date(QVClock::instance().now())
{
    // Frozen time that is moved by hand reaches running timelines at once.
    connect(&QVClock::instance(), &QVClock::timeJumped, this, [this] {
        if (m_timer)
            tick();
    });
}

QVTimelineClock::~QVTimelineClock() = default;

double QVTimelineClock::toleranceFor(double interval)
{
    return std::min(0.05, 0.2 * interval);
}

void QVTimelineClock::start(double interval)
{
    if (!(interval > 0.0) || !std::isfinite(interval))
        return;
    stop();
    m_tolerance = toleranceFor(interval);
    m_timer = std::make_unique<QTimer>(this);
    m_timer->setInterval(int(std::max(1.0, std::round(interval * 1000.0))));
    // A coarse timer may fire up to 5 % late; a tighter tolerance needs a precise one.
    m_timer->setTimerType(m_tolerance >= interval * 0.05 ? Qt::CoarseTimer : Qt::PreciseTimer);
    connect(m_timer.get(), &QTimer::timeout, this, &QVTimelineClock::tick);
    m_timer->start();
}

void QVTimelineClock::stop()
{
    m_timer.reset();
}

void QVTimelineClock::tick()
{
    m_date = QVClock::instance().now();
    emit dateChanged(m_date);
}

QVTimeline::QVTimeline(QWidget *owner, double interval, bool paused)
    : QObject(owner), m_owner(owner), m_interval(interval), m_paused(paused)
{
    connect(&m_clock, &QVTimelineClock::dateChanged, this, [this] {
        if (m_owner)
            m_owner->update();
    });
    if (owner) {
        owner->installEventFilter(this);
        if (owner->isVisible() && !m_paused)
            m_clock.start(m_interval);
    }
}

void QVTimeline::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (paused)
        m_clock.stop();
    else
        m_clock.start(m_interval);
}

bool QVTimeline::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner) {
        if (event->type() == QEvent::Show) {
            if (m_paused)
                m_clock.stop();
            else
                m_clock.start(m_interval);
        } else if (event->type() == QEvent::Hide) {
            m_clock.stop();
        }
    }
    return QObject::eventFilter(watched, event);
}

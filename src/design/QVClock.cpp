#include "design/QVClock.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

QVClock &QVClock::instance()
{
    static QVClock *clock = new QVClock; // lives until the process ends
    return *clock;
}

QVClock::QVClock()
{
    m_ticker.setInterval(16);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &QVClock::onFrame);
}

QDateTime QVClock::now() const
{
    return QDateTime::fromMSecsSinceEpoch(nowMs());
}

qint64 QVClock::nowMs() const
{
    return m_frozen ? m_frozenMs : QDateTime::currentMSecsSinceEpoch();
}

void QVClock::freeze(const QDateTime &at)
{
    m_frozen = true;
    m_frozenMs = at.toMSecsSinceEpoch();
    m_ticker.stop();
    emit timeJumped();
    // Whatever steps on frames steps once more, to the frozen instant: a picture painted from the frame
    // before would differ from every later repaint, with no frame to come to mend it.
    onFrame();
}

void QVClock::advance(qint64 ms)
{
    if (!m_frozen || ms <= 0)
        return;
    m_frozenMs += ms;
    emit timeJumped();
    onFrame();
}

void QVClock::unfreeze()
{
    if (!m_frozen)
        return;
    m_frozen = false;
    emit timeJumped();
    if (!m_waiting.isEmpty() || m_tickWanted)
        m_ticker.start();
}

void QVClock::setReduceMotion(bool on)
{
    if (on == m_reduceMotion)
        return;
    m_reduceMotion = on;
    emit reduceMotionChanged(on);
}

void QVClock::requestFrame(QWidget *widget)
{
    if (!widget)
        return;
    if (!m_waiting.contains(widget))
        m_waiting.append(QPointer<QWidget>(widget));
    if (!m_frozen && !m_ticker.isActive())
        m_ticker.start();
}

void QVClock::requestTick()
{
    m_tickWanted = true;
    if (!m_frozen && !m_ticker.isActive())
        m_ticker.start();
}

void QVClock::onFrame()
{
    const auto waiting = std::exchange(m_waiting, {});
    const bool tickWanted = std::exchange(m_tickWanted, false);
    for (const QPointer<QWidget> &w : waiting) {
        if (w)
            w->update();
    }
    emit frame();
    if (m_waiting.isEmpty() && waiting.isEmpty() && !m_tickWanted && !tickWanted)
        m_ticker.stop();
}

double qvEaseInOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void QVTransition::setTarget(double target, Curve curve, double duration, double damping)
{
    if (target == m_to && isRunning())
        return;
    m_from = value();
    m_to = target;
    m_curve = curve;
    m_duration = std::max(0.0, duration);
    m_damping = std::clamp(damping, 0.05, 1.0);
    m_startMs = QVClock::instance().nowMs();
}

void QVTransition::setTarget(double target, const QVAnimation &animation)
{
    setTarget(target, animation.curve, animation.duration, animation.damping);
}

void QVTransition::reset(double v)
{
    m_from = m_to = v;
    m_duration = 0.0;
}

double QVTransition::progress(double seconds) const
{
    if (m_duration <= 0.0)
        return 1.0;
    const double t = seconds / m_duration;
    switch (m_curve) {
    case Curve::linear:
        return std::clamp(t, 0.0, 1.0);
    case Curve::easeOut: {
        const double c = std::clamp(t, 0.0, 1.0);
        return 1.0 - (1.0 - c) * (1.0 - c);
    }
    case Curve::easeInOut:
        return qvEaseInOut(t);
    case Curve::spring: {
        // Damped oscillator whose period is the response, as springs of the
        // interface are described (response, damping fraction).
        if (seconds >= m_duration * 4.0)
            return 1.0;
        const double omega = 2.0 * M_PI / m_duration;
        const double zeta = m_damping;
        if (zeta >= 1.0)
            return 1.0 - (1.0 + omega * seconds) * std::exp(-omega * seconds);
        const double wd = omega * std::sqrt(1.0 - zeta * zeta);
        return 1.0 - std::exp(-zeta * omega * seconds) *
                         (std::cos(wd * seconds) + zeta * omega / wd * std::sin(wd * seconds));
    }
    }
    return 1.0;
}

double QVTransition::value() const
{
    if (m_duration <= 0.0 || QVClock::instance().reduceMotion())
        return m_to;
    const double seconds = double(QVClock::instance().nowMs() - m_startMs) / 1000.0;
    return m_from + (m_to - m_from) * progress(std::max(0.0, seconds));
}

bool QVTransition::isRunning() const
{
    if (m_duration <= 0.0 || QVClock::instance().reduceMotion())
        return false;
    const double seconds = double(QVClock::instance().nowMs() - m_startMs) / 1000.0;
    const double end = m_curve == Curve::spring ? m_duration * 4.0 : m_duration;
    return seconds < end;
}

namespace {
QVTransaction *innermost = nullptr;
} // namespace

QVTransaction::QVTransaction(const QVAnimation &animation) : m_animation(animation), m_outer(innermost)
{
    innermost = this;
}

QVTransaction::~QVTransaction()
{
    innermost = m_outer;
}

const QVAnimation *QVTransaction::current()
{
    return innermost ? &innermost->m_animation : nullptr;
}

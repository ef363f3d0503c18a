#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// The one clock every animation and every timeline reads. Frozen, it stands
// still at a chosen instant and moves only when told to (`advance`), so
// tests and snapshots draw the same picture every time. Running animations
// ask for frames; one shared 60 Hz ticker repaints them while any is running.
// Main thread only.
class QVClock : public QObject {
    Q_OBJECT
public:
    static QVClock &instance();

    QDateTime now() const;
    qint64 nowMs() const;

    bool isFrozen() const { return m_frozen; }
    // Stops time at `at`, with one last frame there; the frame ticker stops too.
    void freeze(const QDateTime &at);
    // Moves frozen time forwards (ms); animations and timelines see the new
    // time at once. Does nothing while the clock runs.
    void advance(qint64 ms);
    void unfreeze();

    // The desktop's reduce-motion setting, as the application read it
    // (off unless set). While it is on, continuous motion stands still and
    // every transition shows its end at once.
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);

    // Repaints `widget` at the next frame. A widget whose animation still runs
    // asks again from its paint event.
    void requestFrame(QWidget *widget);
    // One more `frame` at the next tick, repainting nothing: for an animation that repaints only the
    // frames that change what it shows.
    void requestTick();
    bool isTicking() const { return m_ticker.isActive(); }

signals:
    // Frozen time moved (by `advance`) or the clock was frozen or unfrozen.
    void timeJumped();
    void frame();
    void reduceMotionChanged(bool on);

private:
    QVClock();
    void onFrame();

    bool m_frozen = false;
    qint64 m_frozenMs = 0;
    bool m_reduceMotion = false;
    QTimer m_ticker;
    QList<QPointer<QWidget>> m_waiting;
    bool m_tickWanted = false;
};

struct QVAnimation;

// A value that moves from where it is to a new target over time, read from
// the shared clock at every paint. With reduce motion on it is always at
// its target.
class QVTransition {
public:
    enum class Curve { linear, easeOut, easeInOut, spring };

    explicit QVTransition(double initial = 0.0) : m_from(initial), m_to(initial) {}

    // Eases with `curve` over `duration` seconds; for a spring, `duration` is
    // the response and `damping` the damping fraction.
    void setTarget(double target, Curve curve, double duration, double damping = 1.0);
    void setTarget(double target, const QVAnimation &animation);
    // Jumps to `value` without motion.
    void reset(double value);

    double value() const;
    double target() const { return m_to; }
    bool isRunning() const;

private:
    double progress(double seconds) const;

    double m_from;
    double m_to;
    qint64 m_startMs = 0;
    Curve m_curve = Curve::linear;
    double m_duration = 0.0;
    double m_damping = 1.0;
};

// Smooth step used by ease-in-out motions (0 → 0, 1 → 1).
double qvEaseInOut(double t);

// How a change moves: a curve and its length (for a spring, its response
// and damping fraction).
struct QVAnimation {
    QVTransition::Curve curve = QVTransition::Curve::easeInOut;
    double duration = 0.0;
    double damping = 1.0;

    static QVAnimation easeInOut(double seconds) { return {QVTransition::Curve::easeInOut, seconds, 1.0}; }
    static QVAnimation easeOut(double seconds) { return {QVTransition::Curve::easeOut, seconds, 1.0}; }
    static QVAnimation spring(double response, double damping)
    {
        return {QVTransition::Curve::spring, response, damping};
    }
    // How long the motion runs before it rests (a spring settles in four responses).
    double settleSeconds() const { return curve == QVTransition::Curve::spring ? 4.0 * duration : duration; }
};

// The animation a change is made in, chosen by the code that makes it and
// read by the views that the change redraws (the way an action animates
// what it changes). It holds while the object lives; changes made outside
// one show at once. Main thread only.
class QVTransaction {
public:
    explicit QVTransaction(const QVAnimation &animation);
    ~QVTransaction();
    QVTransaction(const QVTransaction &) = delete;
    QVTransaction &operator=(const QVTransaction &) = delete;

    // The innermost transaction's animation, if a change is being made in one.
    static const QVAnimation *current();

private:
    QVAnimation m_animation;
    QVTransaction *m_outer;
};

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

// Paces the continuous motion of the device views (the power pulse, the radar sweep). A widget that
// moves asks for its next frame from its paint event; every `interval` the ticker repaints the widgets
// that asked, then stops when none asks again. So a glyph that is hidden, scrolled out of view or
// standing still costs nothing, and no timer runs while nothing moves. Time itself is read from
// QVClock: frozen there, the ticker never starts and a jump of frozen time repaints the waiting widgets.
// Main thread only.
class MotionTicker : public QObject {
    Q_OBJECT
public:
    // The power pulse, whose visible frames change under 15 times a second: it shares the sweep's ticks.
    static MotionTicker &pulse();
    // 20 frames a second: the radar sweep.
    static MotionTicker &sweep();

    explicit MotionTicker(int intervalMs, QObject *parent = nullptr);

    // Repaints `area` of `widget` (all of it when empty) at the next tick.
    void requestFrame(QWidget *widget, const QRect &area = QRect());
    // What a tick repaints of a widget: nothing yet (no value), all of it (an empty region) or a
    // region. Until the check says something changed the widget keeps waiting, so a slow motion costs
    // a call per tick instead of a repaint; a region known only when the frame is due (a turning beam)
    // comes from the check too.
    using FrameCheck = std::function<std::optional<QRegion>()>;
    void requestFrame(QWidget *widget, FrameCheck check);
    bool isTicking() const { return m_timer.isActive(); }
    int intervalMs() const { return m_timer.interval(); }

    // Seconds since the platform reference date (1 January 2001, 00:00:00 UTC) on the shared clock:
    // every glyph of equal watts pulses in phase, every radar sweeps alike.
    static double referenceSeconds();

private:
    void tick();

    struct Waiting {
        QPointer<QWidget> widget;
        FrameCheck check;
    };
    QTimer m_timer;
    QList<Waiting> m_waiting;
};

#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QWidget;

// What a timeline's content is drawn for: the time of the last tick.
struct QVTimelineContext {
    QDateTime date;
};

// A repeating timer that publishes the current time of the shared clock
// (QVClock) at every tick. One clock never holds more than one timer.
class QVTimelineClock : public QObject {
    Q_OBJECT
public:
    explicit QVTimelineClock(QObject *parent = nullptr);
    ~QVTimelineClock() override;

    QDateTime date() const { return m_date; }

    // Starts or restarts the timer every `interval` seconds. An interval
    // that is not above 0 (zero, negative, NaN) changes nothing.
    void start(double interval);
    // Stops the timer; the date keeps its last value.
    void stop();

    bool isRunning() const { return m_timer != nullptr; }
    // The lateness the timer may take: min(0.05, 0.2 × interval) seconds.
    double tolerance() const { return m_tolerance; }
    static double toleranceFor(double interval);

signals:
    void dateChanged(const QDateTime &date);

private:
    void tick();

    QDateTime m_date;
    std::unique_ptr<QTimer> m_timer;
    double m_tolerance = 0.0;
};

// Repaints a widget periodically with the current time: the timer runs while
// the widget is shown and not paused, and stops when it is hidden or paused.
// The widget reads `context()` when it paints.
class QVTimeline : public QObject {
    Q_OBJECT
public:
    QVTimeline(QWidget *owner, double interval, bool paused = false);

    QVTimelineContext context() const { return {m_clock.date()}; }
    const QVTimelineClock &clock() const { return m_clock; }

    double interval() const { return m_interval; }
    // Takes effect at the next show or unpause, as a running timer keeps its pace.
    void setInterval(double seconds) { m_interval = seconds; }

    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_owner;
    QVTimelineClock m_clock;
    double m_interval;
    bool m_paused;
};

#pragma once

#include "design/QVColor.h"
#include "design/QVTimeline.h"
#include "state/ScanValues.h"

#include <QWidget>

// The top bar's scan status: a small dot (pulsing while a scan runs) and the status text, on a glass
// capsule at most 290 wide. The text is cut at its end when it does not fit. While a scan runs only
// the dot's square is repainted, twelve times a second; otherwise nothing ticks.
class StatusPill : public QWidget {
    Q_OBJECT
public:
    static constexpr double maximumWidth = 290;
    static constexpr double dotDiameter = 5;
    static constexpr double pulseInterval = 1.0 / 12.0;

    struct Content {
        QString text;
        QVColor dotColour;
        double dotOpacity = 1;
    };

    explicit StatusPill(QWidget *parent = nullptr);

    // The colour of the dot: cyan while scanning, coral after a failure, mint at rest with devices,
    // tertiary ink at rest without.
    static QVColor dotColour(const ScanPhase &phase, bool hasDevices);
    // Opacity of the dot at `seconds` since 1 January 2001 UTC: 1 at rest, breathing between 0.45
    // and 1 while scanning.
    static double dotOpacity(bool scanning, double seconds);
    // Seconds since 1 January 2001 UTC.
    static double referenceSeconds(const QDateTime &date);

    // Where the dot's circle and its glow lie in a pill of `size`.
    static QRectF dotRect(const QSizeF &size);
    static QRectF dotRepaintRect(const QSizeF &size);
    static void paint(QPainter &painter, const QRectF &rect, const Content &content, QVColorScheme scheme);

    void setStatus(const QString &text, const ScanPhase &phase, bool hasDevices);
    QString text() const { return m_text; }
    // The text as drawn at the current width (elided with "…" when too long).
    QString shownText() const;
    bool isPulsing() const { return m_pulse.isRunning(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updatePulse();

    QString m_text;
    ScanPhase m_phase;
    bool m_hasDevices = false;
    QVTimelineClock m_pulse;
};

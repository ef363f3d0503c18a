#pragma once

#include "design/QVColor.h"
#include "design/QVTimeline.h"

#include "design/QVModifiers.h"

#include <QAbstractButton>
#include <QWidget>

#include <memory>

class QPainter;

// The small painted pieces of the network sidebar. Each draws through one static routine from plain
// values, so the gallery and tests can call it without a widget.

// The status line's dot: 5 × 5, mint with a mint glow while there are devices, else a grey dot.
class StatusDot : public QWidget {
    Q_OBJECT
public:
    explicit StatusDot(QWidget *parent = nullptr);
    void setLit(bool lit);
    bool isLit() const { return m_lit; }
    static void paint(QPainter &painter, const QPointF &centre, bool lit, QVColorScheme scheme);
    QSize sizeHint() const override { return QSize(11, 11); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_lit = false;
};

// The cyan dot that breathes while a scan runs: opacity 0.45 + 0.55 p, p = (sin 3t + 1) / 2, t in
// seconds since 1 January 2001. Its timeline ticks 12 times a second, only while running.
class ScanningDot : public QWidget {
    Q_OBJECT
public:
    explicit ScanningDot(QWidget *parent = nullptr);
    void setRunning(bool running);
    bool isTicking() const { return m_timeline->clock().isRunning(); }
    static double opacityAt(const QDateTime &date);
    static void paint(QPainter &painter, const QPointF &centre, double opacity, QVColorScheme scheme);
    QSize sizeHint() const override { return QSize(13, 13); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVTimeline *m_timeline;
};

// The power colours of 0, 8, 35, 80 and 150 W from leading to trailing, 3 high, on a capsule.
class PowerLegendBar : public QWidget {
    Q_OBJECT
public:
    explicit PowerLegendBar(QWidget *parent = nullptr);
    static void paint(QPainter &painter, const QRectF &rect);
    QSize sizeHint() const override { return QSize(120, 3); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The backing of a top-consumer row: a faint capsule track over the whole row and, from its
// leading edge, a capsule of the device's power colour as wide as its share of the total; the
// device's power dot sits 6 in from the leading edge.
class ShareBarBackground : public QWidget {
    Q_OBJECT
public:
    static constexpr double dotDiameter = 3.5;
    static constexpr double padding = 6;

    explicit ShareBarBackground(QWidget *parent = nullptr);
    void setShare(double share, const QColor &powerColour);
    // max(4, width × share), never beyond the track; a share that is not a number fills 4.
    static double barWidth(double trackWidth, double share);
    static void paint(QPainter &painter, const QRectF &track, double share, const QColor &powerColour,
                      QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_share = 0;
    QColor m_colour;
};

// The mint tile behind the yearly projection: radius 12, a faint fill and a thin border inside.
class AnnualTileBackground : public QWidget {
    Q_OBJECT
public:
    explicit AnnualTileBackground(QWidget *parent = nullptr);
    static void paint(QPainter &painter, const QRectF &rect, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A button that is only its children (the credit line); its whole rectangle answers clicks.
class ChildrenButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChildrenButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

// A wrapped plain text shown on at most `lines` lines: when the text needs more, the last shown
// line ends with an ellipsis instead of being cut through.
class LineLimitedLabel : public QVLabel {
    Q_OBJECT
public:
    LineLimitedLabel(int lines, const QVColor &colour, QWidget *parent = nullptr);
    void setFont(const QFont &font);
    // The lines as shown in `width`, the last one elided when the text runs on.
    static QStringList shownLines(const QString &text, const QFont &font, double width, int limit);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_lines;
    QVColor m_colour;
};

// A layout for `owner` with no margins and the given spacing, as the sidebar's blocks stack theirs.
template <typename Layout> Layout *bare(QWidget *owner, int spacing)
{
    auto *layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

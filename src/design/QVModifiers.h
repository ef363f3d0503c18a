#pragma once

#include "design/QVColor.h"

#include <QLabel>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QAbstractScrollArea;
class QAbstractSlider;
class QScrollArea;

// Looks shared by every window, for stock Qt widgets. Each follows the
// appearance in effect where the widget paints and is re-applied when it
// changes. They always take the newest look: there is no older system to
// fall back for on this platform.

// Colours a widget's text and symbols (window text, text, button text).
void qvForeground(QWidget *widget, const QVColor &colour);
// Tints a control such as a slider (its highlight and accent).
void qvTint(QWidget *widget, const QVColor &colour);
// Makes a label's text selectable and copyable.
void qvTextSelection(QLabel *label);
// A scroll area stops drawing its own background and frame.
void qvHideScrollBackground(QAbstractScrollArea *area);
// A scroll area hides its indicators on both axes.
void qvHideScrollIndicators(QAbstractScrollArea *area);
// Puts `content` in `area` without the background fill QScrollArea::setWidget turns on. Over a translucent
// widget that fill paints nothing, yet it tells the repaint manager the widget is opaque, so a partial
// repaint inside it (a hover, a pulse, a sweep) skips what lies beneath and blends over stale pixels.
void qvSetScrollContent(QScrollArea *area, QWidget *content);

// A label painted in a theme colour, or with a linear gradient across its
// text (stops from leading to trailing edge).
class QVLabel : public QLabel
{
    Q_OBJECT
public:
    using GradientStops = std::vector<std::pair<double, QVColor>>;

    explicit QVLabel(const QString &text = QString(), QWidget *parent = nullptr);

    void setForeground(const QVColor &colour);
    void setForegroundGradient(const GradientStops &stops);
    std::optional<QVColor> foreground() const { return m_foreground; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QVColor> m_foreground;
    GradientStops m_gradient;
};

// A container with the frosted glass material behind its children, cut to a
// rectangle or a capsule (popovers, pills, sheets).
class GlassBackground : public QWidget
{
    Q_OBJECT
public:
    enum class Shape { rectangle, capsule };

    explicit GlassBackground(Shape shape, QWidget *parent = nullptr);
    Shape shape() const { return m_shape; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Shape m_shape;
};

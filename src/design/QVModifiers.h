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
// Hover then follows the pointer after every scroll of the area (qvHoverFollowsScrolling).
void qvSetScrollContent(QScrollArea *area, QWidget *content);
// A control inside `area` that takes the focus is brought into sight with room for its focus ring. The
// area does this by itself only when the focus moves from one of its own controls: a Tab walk that
// comes from outside, or a window's own walk that sets the focus itself, would leave it out of sight.
void qvKeepFocusInSight(QScrollArea *area);

// A label painted in a theme colour, or with a linear gradient across its
// text: leading to trailing edge, or top to bottom of the line box. A
// wrapping label can set extra space between its lines.
class QVLabel : public QLabel {
    Q_OBJECT
public:
    using GradientStops = std::vector<std::pair<double, QVColor>>;
    enum class GradientAxis { horizontal, vertical };

    explicit QVLabel(const QString &text = QString(), QWidget *parent = nullptr);

    void setForeground(const QVColor &colour);
    void setForegroundGradient(const GradientStops &stops, GradientAxis axis = GradientAxis::horizontal);
    std::optional<QVColor> foreground() const { return m_foreground; }

    // Points added between two lines of a wrapping text (not after the last). Call once the text
    // and its selectability are set: a selectable label then shows its text through a spaced
    // paragraph of its own, whose plain text `plainText` keeps.
    void setLineSpacing(double points);
    double lineSpacing() const { return m_lineSpacing; }
    QString plainText() const { return m_plainText.isNull() ? text() : m_plainText; }

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool paintsSpacedLines() const;

    std::optional<QVColor> m_foreground;
    GradientStops m_gradient;
    GradientAxis m_gradientAxis = GradientAxis::horizontal;
    double m_lineSpacing = 0;
    QString m_plainText; // set only while the text shows through a spaced paragraph
};

// A container with the frosted glass material behind its children, cut to a
// rectangle or a capsule (popovers, pills, sheets).
class GlassBackground : public QWidget {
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

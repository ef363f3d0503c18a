#pragma once

#include "design/QVColor.h"

#include <QRectF>

class QPainter;
class QPainterPath;
class QWidget;

// The one keyboard-focus indicator of every painted control: a ring 2 points wide in `QVTheme::focusRing`
// along the inside of the control's edge, with a 1-point line of `QVTheme::focusRingInner` inside it, so the
// ring stands out from the window around the control and the line from the control's own fill, whether
// plain or selected, in both appearances.
//
// The ring shows only for focus that a keyboard user follows: focus reached with Tab, Shift+Tab or a
// shortcut, focus that the program moves after a key (a panel opening on Return), and any focus once a key
// is pressed in it. A click that focuses a control leaves its look at rest unchanged.
namespace QVFocusRing {

inline constexpr double width = 2.0;
inline constexpr double innerWidth = 1.0;

// Whether `widget` draws the ring now: it holds the keyboard focus (or its focus proxy does) and the
// focus was reached from the keyboard.
bool shows(const QWidget *widget);

// Makes `owner` repaint whenever the ring of `target` (the widget that takes the focus: `owner` itself, or a
// text field inside it) appears or goes. Painted controls that take focus call it once.
void follow(QWidget *owner, QWidget *target = nullptr);

// The ring along the inside of a rounded rectangle (a capsule when `radius` is negative).
void paint(QPainter &painter, const QRectF &rect, double radius, QVColorScheme scheme);
// The ring along the inside of an ellipse (round buttons).
void paintEllipse(QPainter &painter, const QRectF &rect, QVColorScheme scheme);
// Both of the above when `owner` shows the ring; in the appearance where `owner` paints.
void paintIfShown(QPainter &painter, const QWidget *owner, const QRectF &rect, double radius);

} // namespace QVFocusRing

#pragma once

#include "design/QVColor.h"

#include <QRectF>

class QPainter;
class QPainterPath;
class QWidget;

// The one keyboard-focus indicator of every painted control: a ring 2 points wide in `QVTheme::focusRing`
// along the inside of the control's edge, with a 2-point line of `QVTheme::focusRingInner` inside it. The
// two colours stand at opposite ends of the light scale, far enough apart that any fill, plain, tinted or
// selected, stands at 3:1 from one of them at least: the ring draws over the control's own edge, so one of
// its two bands always shows at full width, in both appearances. Its edges lie on whole device pixels, so
// neither band is smeared over three pixels at half strength.
//
// The ring shows only for focus that a keyboard user follows, as the application's focus owner decides
// (design/QVFocusOwner): focus reached with Tab, Shift+Tab or a shortcut, focus that the program moves
// after a key (a panel opening on Return), and any focus once a key is pressed in it, until the next
// press of a pointer. A click that focuses a control leaves its look at rest unchanged.
namespace QVFocusRing {

inline constexpr double width = 2.0;
inline constexpr double innerWidth = 2.0;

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

// For a control whose texts or marks are child widgets reaching its edge, which would cover a ring painted
// beneath them or lie under it: the ring of `owner` goes around its rectangle, 1 point out, drawn by a layer
// in its window above everything (its children, siblings that overhang it, containers that clip it) that
// shows only while the ring does and takes no input. `owner` then paints no ring itself; this also
// makes it follow its own focus.
void paintAboveChildren(QWidget *owner, double radius);

} // namespace QVFocusRing

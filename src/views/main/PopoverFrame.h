#pragma once

#include "design/QVColor.h"

#include <QPointer>
#include <QWidget>

class QPainter;
class QScreen;

// The window of a top-bar popover: a popup anchored under its button, closed by Escape or a click
// outside, deleted once closed. Its body is opaque (a translucent popup would grab as transparent)
// and the glass look is painted over it.
class PopoverFrame : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of `content`. `owner` (usually the anchor's window) lends its appearance.
    PopoverFrame(QWidget *content, QWidget *owner);

    QWidget *content() const { return m_content; }

    // Whether the popover opens at a press of the user (a click, a key) or by the program alone (a
    // launch option): where the platform lets only a press open a popup window, the program's own
    // popover lies inside its window (design/QVInWindowPopup).
    enum class Opening { byUser, byProgram };

    // Shows the popover just under `anchor`, centred on it and kept on the anchor's screen; while a
    // sheet is open over the owner's window it closes instead (and is deleted).
    void popUnder(QWidget *anchor, Opening opening = Opening::byUser);
    // The same under a rectangle in global coordinates (when no button is at hand).
    void popUnder(const QRect &anchor, QScreen *screen);

    // Where the frame's top-left corner goes for an anchor and a screen, in global coordinates.
    static QPoint placement(const QRect &anchor, const QSize &size, const QRect &screen);
    static void paint(QPainter &painter, const QRectF &rect, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *m_content;
    QPointer<QWidget> m_anchor;
};

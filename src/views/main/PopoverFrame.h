#pragma once

#include "design/QVColor.h"

#include <QPointer>
#include <QWidget>

class QPainter;
class QScreen;

// The window of a top-bar popover: a popup anchored under its button, closed by Escape or a click
// outside, deleted once closed. Its body is opaque (a translucent popup would grab as transparent)
// and the glass look is painted over it.
class PopoverFrame : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `content`. `owner` (usually the anchor's window) lends its appearance.
    PopoverFrame(QWidget *content, QWidget *owner);

    QWidget *content() const { return m_content; }

    // Shows the popover just under `anchor`, centred on it and kept on the anchor's screen.
    void popUnder(QWidget *anchor);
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

#pragma once

#include "design/QVColor.h"

#include <QRectF>
#include <QString>

class QPainter;

// A small identity card: a header with a chip symbol and an "AUTO" badge, a
// hardware address in monospaced digits and a caption.
namespace MacScene {

struct Geometry {
    double left = 0; // the column's edges
    double width = 0;
    double spacing = 0;  // between rows
    double chipSize = 0; // symbol and text sizes
    double headerSize = 0;
    double badgeSize = 0;
    double addressSetSize = 0; // the size asked for
    double addressSize = 0;    // after shrinking to fit, at least 60 % of the set size
    double captionSize = 0;
    QRectF chipBox;
    QRectF headerBox;
    QRectF badge; // the capsule, at the right edge
    QRectF addressBox;
    QString address; // as shown: cut short only when shrinking was not enough
    QRectF captionBox;
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

} // namespace MacScene

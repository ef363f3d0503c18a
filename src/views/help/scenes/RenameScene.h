#pragma once

#include "design/QVColor.h"

#include <QRectF>

class QPainter;

// A one-field form holding a custom device name with its caret, and a pencil
// badge over its lower-right corner.
namespace RenameScene {

struct Geometry {
    double labelSize = 0; // "NOM PERSONNALISÉ"
    double nameSize = 0;  // "TV du salon"
    double noteSize = 0;  // the confirmation line
    QRectF labelBox;
    QRectF field; // the rounded field, full width of the form
    double fieldRadius = 0;
    QRectF nameBox;
    QRectF caret;
    QRectF noteBox;
    double pencilSize = 0;
    QRectF pencilBox;     // the symbol's frame, moved up and left from the corner
    QRectF pencilBacking; // the disc behind the symbol
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

} // namespace RenameScene

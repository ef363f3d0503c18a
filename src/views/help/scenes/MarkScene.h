#pragma once

#include "design/AppMark.h"
#include "design/QVColor.h"

#include <QRectF>
#include <QString>

class QPainter;

// The application's drawn gauge above a one-line caption.
namespace MarkScene {

struct Geometry {
    AppMark::Geometry mark; // its size is 0.52 of the card's shorter side
    QRectF markBox;         // the mark's square, without its shadow
    QRectF captionBox;
    QString caption;        // as shown, cut short only when shrinking was not enough
    double captionSize = 0; // after shrinking to fit
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

} // namespace MarkScene

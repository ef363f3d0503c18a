#pragma once

#include "design/QVColor.h"

#include <QPointF>
#include <QRectF>

class QPainter;

// The author's monogram on a gradient disc, above the author's name and role.
namespace CreatorScene {

struct Geometry {
    QRectF disc;
    double monogramSize = 0; // "OP": no floor, it shrinks with the card
    double nameSize = 0;
    double roleSize = 0;
    QRectF nameBox;
    QRectF roleBox;
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

} // namespace CreatorScene

#pragma once

#include "design/QVColor.h"

#include <QPointF>
#include <QRectF>

#include <array>

class QPainter;

// A rounded tile split into a day half and a night half. Both halves keep
// their own colours in either appearance; only the tile's rim adapts.
namespace AppearanceScene {

struct Star {
    QPointF centre;
    double diameter = 0;
    quint32 rgb = 0;
    double opacity = 0;
};

struct Geometry {
    QRectF tile;
    double cornerRadius = 0;
    QRectF dayHalf;
    QRectF nightHalf;
    double symbolSize = 0; // sun and moon
    double wordSize = 0;   // "Jour" and "Nuit"
    QPointF sunCentre;
    QPointF moonCentre;
    QRectF dayWord;
    QRectF nightWord;
    std::array<Star, 2> stars;
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

} // namespace AppearanceScene

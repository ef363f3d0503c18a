#pragma once

#include "design/QVColor.h"

#include <QPointF>
#include <QRectF>

class QPainter;

// A gauge open at the bottom with its needle towards the amber side, over a
// fixed power reading.
namespace EstimateScene {

struct Geometry {
    double unit = 0;   // the card's shorter side
    QPointF centre;    // the dial's centre, the card's middle
    QRectF dialCircle; // the dial's stroke runs on this outline
    double dialWidth = 0;
    double dialStart = 135; // degrees, clockwise from the right
    double dialSpan = 270;
    QSizeF needle;           // width × length, its foot on the centre
    double needleAngle = 38; // clockwise from straight up
    QPointF needleTip;
    double readingSize = 0; // "≈ 42 W"
    double captionSize = 0; // "estimation"
    QPointF readingCentre;  // the centre of the two-line reading
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

} // namespace EstimateScene

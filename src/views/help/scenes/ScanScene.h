#pragma once

#include "design/QVColor.h"

#include <QPointF>
#include <QRectF>

#include <array>

class QPainter;

// Radar rings, a cross-hair, a sweeping arc and four glowing device dots
// around a bolt, all placed from the card's centre and shorter side.
namespace ScanScene {

struct Dot {
    QVColor colour;
    QPointF centre;
};

struct Geometry {
    double unit = 0; // the card's shorter side
    QPointF centre;
    std::array<double, 3> ringDiameters{};
    std::array<double, 3> ringOpacities{};
    QRectF horizontalLine;
    QRectF verticalLine;
    QRectF sweepCircle; // the arc runs on this circle's outline
    double sweepWidth = 0;
    double sweepStart = -90; // degrees, clockwise from the right
    double sweepSpan = 79.2;
    std::array<Dot, 4> dots{};
    double dotDiameter = 0;
    double boltSize = 0;
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

// A filled dot with a faint white rim and a glow of its own colour.
double glowDotDiameter(double unit);
void paintGlowDot(QPainter &painter, const QColor &colour, const QPointF &centre, double unit);

} // namespace ScanScene

#pragma once

#include "design/QVColor.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>

class QPainter;

// A lock shield inside two faint rings with three glowing dots, over a
// caption saying the scan stays local.
namespace PrivacyScene {

struct Dot {
    QVColor colour;
    QPointF centre; // in the card's coordinates
};

struct Geometry {
    QRectF stage;         // full width, 0.66 h high; it does not clip
    double innerRing = 0; // diameters
    double outerRing = 0;
    double shieldSize = 0;
    std::array<Dot, 3> dots;
    double dotDiameter = 0;
    QRectF captionBox;
    QString caption;        // as shown, cut short only when shrinking was not enough
    double captionSize = 0; // after shrinking to fit
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

// A small disc of `colour` with a soft shadow of the same colour.
double circleDotDiameter(double unit);
void paintCircleDot(QPainter &painter, const QColor &colour, const QPointF &centre, double unit);

} // namespace PrivacyScene

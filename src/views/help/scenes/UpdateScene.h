#pragma once

#include "design/QVColor.h"

#include <QRectF>
#include <QString>

#include <array>

class QPainter;

// A small window with a download badge and placeholder text lines, over a
// one-line caption about versions.
namespace UpdateScene {

struct Geometry {
    QRectF window;
    double windowRadius = 0;
    QRectF badge;               // the gradient disc
    double badgeSymbolSize = 0; // no floor: it shrinks with the card
    QRectF titleLine;           // tinted capsule
    QRectF subtitleLine;
    std::array<QRectF, 3> changelog;
    QRectF captionBox;
    QString caption;        // as shown, cut short only when shrinking was not enough
    double captionSize = 0; // after shrinking to fit
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

} // namespace UpdateScene

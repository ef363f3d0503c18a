#pragma once

#include "design/QVColor.h"

#include <QRectF>
#include <QString>

#include <array>

class QPainter;

// Three device-category tiles above a one-line caption.
namespace IdentifyScene {

struct Tile {
    QString symbol;
    QVColor colour;
    QRectF box;
};

struct Geometry {
    std::array<Tile, 3> tiles;
    double tileSide = 0;
    double tileRadius = 0;
    double symbolSize = 0;
    QRectF captionBox;
    QString caption;        // as shown: cut short only when shrinking was not enough
    double captionSize = 0; // after shrinking to fit, at least 70 % of the set size
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

// A rounded category tile: a faint fill and rim in the colour, its symbol in the middle.
void paintCategoryTile(QPainter &painter, const QRectF &box, const QString &symbol, const QColor &colour);

} // namespace IdentifyScene

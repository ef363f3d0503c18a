#pragma once

#include "design/QVColor.h"

#include <QRectF>
#include <QString>

#include <array>
#include <optional>

class QPainter;

// Three nearby networks in a column, the first one joined.
namespace WifiScene {

struct Row {
    QString name;
    bool selected = false;
    QRectF frame;      // the rounded row
    QRectF wifiSymbol; // symbol boxes, left to right
    QRectF nameBox;
    QString shownName; // the name, cut short where the row is too narrow
    QRectF lockSymbol;
    std::optional<QRectF> checkSymbol; // the joined network only
};

struct Geometry {
    std::array<Row, 3> rows;
    double rowHeight = 0;
    double spacing = 0; // between rows
    double cornerRadius = 0;
    double wifiSize = 0; // symbol and text sizes
    double nameSize = 0;
    double lockSize = 0;
    double checkSize = 0;
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

} // namespace WifiScene

#pragma once

#include "design/QVColor.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>

class QPainter;

// A Wi-Fi hub linked by dashed lines to four device nodes, over the network's
// name and a fixed device count.
namespace NetworksScene {

struct Node {
    QPointF centre;
    QString symbol;
    QVColor colour;
};

struct Geometry {
    QPointF hub;
    double hubDiameter = 0;
    double hubSymbolSize = 0;
    std::array<Node, 4> nodes;
    double nodeDiameter = 0;
    double nodeSymbolSize = 0;
    QPointF captionCentre;
    double captionSize = 0;
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

} // namespace NetworksScene

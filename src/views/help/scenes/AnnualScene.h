#pragma once

#include "design/QVColor.h"

#include <QRectF>

#include <array>

class QPainter;

// A yearly projection: a header with a fixed yearly cost, twelve rising bars
// on one baseline.
namespace AnnualScene {

// Relative heights of the twelve monthly bars, left to right.
inline constexpr std::array<double, 12> barValues = {0.30, 0.38, 0.34, 0.46, 0.42, 0.54,
                                                     0.60, 0.50, 0.64, 0.72, 0.66, 0.84};

struct Geometry {
    double left = 0; // the column's edges
    double width = 0;
    double symbolSize = 0; // "calendar"
    double labelSize = 0;  // "12 MOIS"
    double amountSize = 0; // "181 €/an"
    QRectF symbolBox;
    QRectF labelBox;
    QRectF amountBox;
    QRectF barRow; // the bars stand on its bottom edge
    double barSpacing = 0;
    std::array<QRectF, 12> bars;
    QRectF baseline;
};

Geometry geometry(const QSizeF &card);
void paint(QPainter &painter, const QRectF &card, QVColorScheme scheme);

} // namespace AnnualScene

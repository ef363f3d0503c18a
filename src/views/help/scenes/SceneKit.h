#pragma once

#include "design/QVColor.h"
#include "design/QVFonts.h"

#include <QColor>
#include <QConicalGradient>
#include <QFont>
#include <QRectF>
#include <QString>

#include <initializer_list>
#include <utility>

class QPainter;

// Small drawing pieces the illustration scenes share: text set at a size in
// layout points, symbols, inner borders, clockwise arcs and glowing discs.
// Every length is in the card's points.
namespace SceneKit {

struct TextStyle {
    double size = 10;
    QVFonts::Weight weight = QVFonts::Weight::regular;
    QVFonts::Design design = QVFonts::Design::standard;
};

QFont font(const TextStyle &style);
// Advance width and line height of one line of text.
QSizeF textSize(const QString &text, const TextStyle &style);
// One line in `box`; cut with an ellipsis when the box is too narrow.
void drawText(QPainter &painter, const QRectF &box, const QString &text, const TextStyle &style,
              const QColor &colour, Qt::Alignment alignment = Qt::AlignCenter);

// A line that never wraps: set smaller, down to minScale of its size, until it
// fits maxWidth, then cut with an ellipsis.
struct FittedLine {
    QString text;
    TextStyle style;
    QSizeF size;
};
FittedLine fitLine(const QString &text, const TextStyle &style, double maxWidth, double minScale);

// The square box a symbol set at `size` occupies.
QSizeF symbolBox(double size);
void drawSymbol(QPainter &painter, const QPointF &centre, const QString &name, double size,
                const QColor &colour);

QRectF centredRect(const QPointF &centre, const QSizeF &size);

// Strokes `width` wide inside the outline of a circle or a rounded rectangle.
void circleBorder(QPainter &painter, const QRectF &box, double width, const QColor &colour);
void roundedBorder(QPainter &painter, const QRectF &box, double radius, double width, const QColor &colour);

// A gradient that runs clockwise on screen from `startDegrees` (0° = right,
// clockwise positive) through `stops` given as fractions of a full turn.
QConicalGradient clockwiseGradient(const QPointF &centre, double startDegrees,
                                   std::initializer_list<std::pair<double, QColor>> stops);
// The part of a circle's outline from `startDegrees` clockwise over `spanDegrees`.
QPainterPath clockwiseArc(const QRectF &circle, double startDegrees, double spanDegrees);

// A soft shadow of a disc (or a rounded rectangle), blurred by `radius`.
void discShadow(QPainter &painter, const QRectF &disc, const QColor &colour, double radius,
                const QPointF &offset = QPointF());

} // namespace SceneKit

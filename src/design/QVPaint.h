#pragma once

#include "design/QVColor.h"

#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QPixmap>

#include <QPainterPath>
#include <QRectF>
#include <functional>

class QPainter;

// Shared drawing vocabulary of the glass look: shapes, inside strokes,
// gradients, cached soft shadows and the frosted material.
namespace QVPaint {

// A rounded rectangle; corners are circular arcs (a close stand-in for the
// continuous corners of the original artwork).
QPainterPath roundedRect(const QRectF &rect, double radius);
QPainterPath capsule(const QRectF &rect);

// Strokes `width` wide wholly inside the rounded rectangle (or capsule when
// `radius` is negative): the shape is inset by half the width, then stroked.
void strokeInside(QPainter &painter, const QRectF &rect, double radius, double width, const QBrush &brush);

// A linear gradient through evenly spaced colours, from `start` to `end`.
QLinearGradient linear(const QPointF &start, const QPointF &end, std::initializer_list<QColor> colours);
QRadialGradient radial(const QPointF &centre, double startRadius, double endRadius, const QColor &from,
                       const QColor &to);

// A soft shadow of a rounded rectangle, blurred by `blurRadius` and moved by
// `offset`, drawn from a cached nine-slice image so its cost does not grow
// with the size of the shape. The slices are cut on the device's pixels and
// meet without a seam at any pixel density.
void shadow(QPainter &painter, const QRectF &rect, double cornerRadius, const QColor &colour,
            double blurRadius, const QPointF &offset);
// How far a shadow reaches beyond its shape on each side.
QMarginsF shadowMargins(double blurRadius, const QPointF &offset);

// A Gaussian-like blur (three box passes) of a premultiplied ARGB image.
QImage blurred(const QImage &image, double radius);
// A transparent picture of `size` points at `dpr` device pixels per point, drawn by `draw` in points.
QPixmap picture(const QSizeF &size, qreal dpr, const std::function<void(QPainter &)> &draw);
// Whether `painter` paints pixels (the window's backing store, an image), where a kept picture can stand
// for a drawing. A vector device (a PDF, a QPicture, an SVG, a record of what is drawn) gets the drawing
// itself: sharp at any scale, its text kept as text.
bool paintsPixels(const QPainter &painter);
// `layer` (premultiplied ARGB) cast as a soft shadow: its shape in `colour`, blurred.
QImage shadowOf(const QImage &layer, const QColor &colour, double radius);

// Whether two pictures of one size (premultiplied ARGB) differ somewhere by two levels or more of a
// channel: a change of one level is below what the eye tells apart. Pictures of different sizes or
// formats always differ.
bool differVisibly(const QImage &a, const QImage &b);

// `top` composited over `bottom` (source over), as one colour.
QColor over(const QColor &top, const QColor &bottom);

// The frosted material filling `path`: thin or regular.
void glassMaterial(QPainter &painter, const QPainterPath &path, bool regular, QVColorScheme scheme);

} // namespace QVPaint

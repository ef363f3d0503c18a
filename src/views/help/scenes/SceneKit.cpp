#include "views/help/scenes/SceneKit.h"

#include "design/QVPaint.h"
#include "design/QVSymbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

QFont SceneKit::font(const TextStyle &style)
{
    return QVFonts::font(style.size, style.weight, style.design);
}

QSizeF SceneKit::textSize(const QString &text, const TextStyle &style)
{
    const QFontMetricsF metrics(font(style));
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

void SceneKit::drawText(QPainter &painter, const QRectF &box, const QString &text, const TextStyle &style,
                        const QColor &colour, Qt::Alignment alignment)
{
    const QFont f = font(style);
    const QFontMetricsF metrics(f);
    // One line only: a box narrower than the text cuts it with an ellipsis.
    const QString shown = metrics.horizontalAdvance(text) > box.width() + 0.5
                              ? metrics.elidedText(text, Qt::ElideRight, box.width())
                              : text;
    painter.save();
    painter.setFont(f);
    painter.setPen(colour);
    painter.drawText(box, int(alignment | Qt::TextSingleLine), shown);
    painter.restore();
}

SceneKit::FittedLine SceneKit::fitLine(const QString &text, const TextStyle &style, double maxWidth,
                                       double minScale)
{
    FittedLine line{text, style, textSize(text, style)};
    if (line.size.width() <= maxWidth)
        return line;
    // Widths grow in proportion to the size; the last step nudges down for hinting.
    double size = std::max(style.size * minScale, style.size * maxWidth / std::max(line.size.width(), 1e-6));
    for (int step = 0; step < 8; ++step) {
        line.style.size = size;
        line.size = textSize(text, line.style);
        if (line.size.width() <= maxWidth || size <= style.size * minScale)
            break;
        size = std::max(style.size * minScale, size * 0.98);
    }
    if (line.size.width() > maxWidth) {
        const QFontMetricsF metrics(font(line.style));
        line.text = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, maxWidth));
        line.size = QSizeF(metrics.horizontalAdvance(line.text), metrics.height());
    }
    return line;
}

QSizeF SceneKit::symbolBox(double size)
{
    return QVSymbols::sizeFor(size);
}

void SceneKit::drawSymbol(QPainter &painter, const QPointF &centre, const QString &name, double size,
                          const QColor &colour)
{
    QVSymbols::draw(painter, centredRect(centre, symbolBox(size)), name, size, colour, Qt::AlignCenter);
}

QRectF SceneKit::centredRect(const QPointF &centre, const QSizeF &size)
{
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

void SceneKit::circleBorder(QPainter &painter, const QRectF &box, double width, const QColor &colour)
{
    QVPaint::strokeInside(painter, box, -1, width, colour);
}

void SceneKit::roundedBorder(QPainter &painter, const QRectF &box, double radius, double width,
                             const QColor &colour)
{
    QVPaint::strokeInside(painter, box, radius, width, colour);
}

QConicalGradient SceneKit::clockwiseGradient(const QPointF &centre, double startDegrees,
                                             std::initializer_list<std::pair<double, QColor>> stops)
{
    // Qt turns counter-clockwise from its start angle (y up): a clockwise
    // fraction f on screen sits at 1 − f of Qt's turn from −start.
    QConicalGradient gradient(centre, -startDegrees);
    for (const auto &[fraction, colour] : stops)
        gradient.setColorAt(std::clamp(1.0 - fraction, 0.0, 1.0), colour);
    return gradient;
}

QPainterPath SceneKit::clockwiseArc(const QRectF &circle, double startDegrees, double spanDegrees)
{
    QPainterPath path;
    path.arcMoveTo(circle, -startDegrees);
    path.arcTo(circle, -startDegrees, -spanDegrees);
    return path;
}

void SceneKit::discShadow(QPainter &painter, const QRectF &disc, const QColor &colour, double radius,
                          const QPointF &offset)
{
    QVPaint::shadow(painter, disc, std::min(disc.width(), disc.height()) / 2.0, colour, radius, offset);
}

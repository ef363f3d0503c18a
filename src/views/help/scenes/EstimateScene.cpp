#include "views/help/scenes/EstimateScene.h"

#include "design/QVTheme.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace SceneKit;

namespace {

const QString reading = QStringLiteral("≈ 42 W");
const QString caption = QStringLiteral("estimation");

TextStyle readingStyle(double size)
{
    return {size, QVFonts::Weight::bold, QVFonts::Design::rounded};
}
TextStyle captionStyle(double size)
{
    return {size, QVFonts::Weight::medium, QVFonts::Design::rounded};
}

} // namespace

EstimateScene::Geometry EstimateScene::geometry(const QSizeF &card)
{
    const double m = std::min(card.width(), card.height());
    Geometry g;
    g.unit = m;
    g.centre = QPointF(0.5 * card.width(), 0.5 * card.height());
    g.dialCircle = centredRect(g.centre, QSizeF(0.64 * m, 0.64 * m));
    g.dialWidth = std::max(2.0, 0.055 * m);
    g.needle = QSizeF(std::max(1.0, 0.016 * m), 0.17 * m);
    const double angle = g.needleAngle * M_PI / 180.0;
    g.needleTip = g.centre + QPointF(std::sin(angle), -std::cos(angle)) * g.needle.height();
    g.readingSize = std::max(8.0, 0.135 * m);
    g.captionSize = std::max(4.8, 0.062 * m);
    g.readingCentre = g.centre + QPointF(0, 0.16 * m);
    return g;
}

void EstimateScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    const QColor mint = QVTheme::mint.resolve(scheme);
    QPen dial(QBrush(clockwiseGradient(g.centre, g.dialStart,
                                       {{0.0, mint},
                                        {0.25, QVTheme::cyan.resolve(scheme)},
                                        {0.5, QVTheme::amber.resolve(scheme)},
                                        {0.75, QVTheme::coral.resolve(scheme)},
                                        {1.0, mint}})),
              g.dialWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    dial.setMiterLimit(10);
    painter.strokePath(clockwiseArc(g.dialCircle, g.dialStart, g.dialSpan), dial);

    painter.save();
    painter.translate(g.centre);
    painter.rotate(g.needleAngle);
    painter.fillRect(QRectF(-g.needle.width() / 2, -g.needle.height(), g.needle.width(), g.needle.height()),
                     QVTheme::textPrimary.withOpacity(0.75).resolve(scheme));
    painter.restore();

    const QSizeF top = textSize(reading, readingStyle(g.readingSize));
    const QSizeF bottom = textSize(caption, captionStyle(g.captionSize));
    const double y = g.readingCentre.y() - (top.height() + bottom.height()) / 2;
    const double width = std::max(top.width(), bottom.width()) + 2;
    drawText(painter, QRectF(g.readingCentre.x() - width / 2, y, width, top.height()), reading,
             readingStyle(g.readingSize), QVTheme::textPrimary.resolve(scheme));
    drawText(painter, QRectF(g.readingCentre.x() - width / 2, y + top.height(), width, bottom.height()),
             caption, captionStyle(g.captionSize), QVTheme::textTertiary.resolve(scheme));
    painter.restore();
}

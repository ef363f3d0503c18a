#include "views/help/scenes/ScanScene.h"

#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace SceneKit;

ScanScene::Geometry ScanScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    const double m = std::min(w, h);
    Geometry g;
    g.unit = m;
    g.centre = QPointF(0.5 * w, 0.49 * h);
    for (int i = 0; i < 3; ++i) {
        g.ringDiameters[i] = (0.32 + 0.21 * i) * m;
        g.ringOpacities[i] = 0.16 + 0.13 * i;
    }
    g.horizontalLine = centredRect(g.centre, QSizeF(0.78 * m, 0.5));
    g.verticalLine = centredRect(g.centre, QSizeF(0.5, 0.78 * m));
    g.sweepCircle = centredRect(g.centre, QSizeF(0.74 * m, 0.74 * m));
    g.sweepWidth = std::max(1.2, 0.018 * m);
    g.dots = {
        Dot{QVTheme::cyan, QPointF(0.62 * w, 0.30 * h)}, Dot{QVTheme::mint, QPointF(0.35 * w, 0.38 * h)},
        Dot{QVTheme::amber, QPointF(0.60 * w, 0.68 * h)}, Dot{QVTheme::coral, QPointF(0.39 * w, 0.62 * h)}};
    g.dotDiameter = glowDotDiameter(m);
    g.boltSize = 0.09 * m;
    return g;
}

double ScanScene::glowDotDiameter(double unit)
{
    return std::max(2.4, 0.042 * unit);
}

void ScanScene::paintGlowDot(QPainter &painter, const QColor &colour, const QPointF &centre, double unit)
{
    const double d = glowDotDiameter(unit);
    const QRectF disc = centredRect(centre, QSizeF(d, d));
    QColor glow = colour;
    glow.setAlphaF(colour.alphaF() * 0.7f);
    discShadow(painter, disc, glow, 2.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(disc);
    circleBorder(painter, disc, 0.4, QColor(255, 255, 255, int(0.35 * 255)));
}

void ScanScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    const QVColor tint = FAQArtwork::tint(FAQArtwork::Kind::scan);
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    for (int i = 0; i < 3; ++i) {
        const double d = g.ringDiameters[i];
        circleBorder(painter, centredRect(g.centre, QSizeF(d, d)), 0.8,
                     tint.withOpacity(g.ringOpacities[i]).resolve(scheme));
    }
    const QColor crossHair = tint.withOpacity(0.09).resolve(scheme);
    painter.fillRect(g.horizontalLine, crossHair);
    painter.fillRect(g.verticalLine, crossHair);

    // The sweep fades in from transparent at the top and reaches 0.55 × 22 % at
    // its end; past its end the gradient falls back to nothing, so the round
    // cap before the start stays transparent.
    const QColor clear = tint.withOpacity(0).resolve(scheme);
    const QColor past = tint.withOpacity(0.55 * 0.30).resolve(scheme);
    QPen sweep(QBrush(clockwiseGradient(g.centre, g.sweepStart, {{0.0, clear}, {0.30, past}, {1.0, clear}})),
               g.sweepWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    sweep.setMiterLimit(10);
    painter.strokePath(clockwiseArc(g.sweepCircle, g.sweepStart, g.sweepSpan), sweep);

    for (const Dot &dot : g.dots)
        paintGlowDot(painter, dot.colour.resolve(scheme), dot.centre, g.unit);

    drawSymbol(painter, g.centre, QStringLiteral("bolt.fill"), g.boltSize,
               tint.withOpacity(0.65).resolve(scheme));
    painter.restore();
}

#include "views/help/scenes/NetworksScene.h"

#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace SceneKit;

namespace {

const QString captionText = QStringLiteral("réseau Nasa · 8 appareils");

TextStyle captionStyle(double size)
{
    return {size, QVFonts::Weight::medium, QVFonts::Design::rounded};
}

QColor faded(const QColor &colour, double factor)
{
    QColor c = colour;
    c.setAlphaF(float(colour.alphaF() * factor));
    return c;
}

} // namespace

NetworksScene::Geometry NetworksScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    const double m = std::min(w, h);
    Geometry g;
    g.hub = QPointF(0.5 * w, 0.43 * h);
    g.hubDiameter = 0.26 * m;
    g.hubSymbolSize = std::max(0.11 * m, 8.0);
    g.nodes = {Node{QPointF(0.20 * w, 0.28 * h), QStringLiteral("tv.fill"), QVTheme::cyan},
               Node{QPointF(0.80 * w, 0.26 * h), QStringLiteral("iphone"), FAQArtwork::identityBlue},
               Node{QPointF(0.17 * w, 0.70 * h), QStringLiteral("printer.fill"), QVTheme::violet},
               Node{QPointF(0.83 * w, 0.70 * h), QStringLiteral("laptopcomputer"), QVTheme::mint}};
    g.nodeDiameter = 0.15 * m;
    g.nodeSymbolSize = std::max(0.062 * m, 4.5);
    g.captionCentre = QPointF(0.5 * w, 0.91 * h);
    g.captionSize = std::max(0.063 * h, 4.8);
    return g;
}

void NetworksScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    const QVColor tint = FAQArtwork::tint(FAQArtwork::Kind::networks);
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath links;
    for (const Node &node : g.nodes) {
        links.moveTo(g.hub);
        links.lineTo(node.centre);
    }
    QPen dashed(tint.withOpacity(0.2).resolve(scheme), 0.8, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashed.setDashPattern({2 / 0.8, 3 / 0.8}); // Qt counts dashes in pen widths
    dashed.setMiterLimit(10);
    painter.strokePath(links, dashed);

    const QSizeF nodeSize(g.nodeDiameter, g.nodeDiameter);
    for (const Node &node : g.nodes) {
        const QRectF disc = centredRect(node.centre, nodeSize);
        const QColor colour = node.colour.resolve(scheme);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QVTheme::backgroundTop.withOpacity(0.9).resolve(scheme));
        painter.drawEllipse(disc);
        circleBorder(painter, disc, 0.8, faded(colour, 0.35));
        drawSymbol(painter, node.centre, node.symbol, g.nodeSymbolSize, colour);
    }

    const QRectF hub = centredRect(g.hub, QSizeF(g.hubDiameter, g.hubDiameter));
    discShadow(painter, hub, tint.withOpacity(0.35).resolve(scheme), 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        QVPaint::linear(hub.topLeft(), hub.bottomRight(),
                        {tint.withOpacity(0.9).resolve(scheme), tint.withOpacity(0.65).resolve(scheme)}));
    painter.drawEllipse(hub);
    drawSymbol(painter, g.hub, QStringLiteral("wifi"), g.hubSymbolSize,
               QColor(255, 255, 255, int(0.95 * 255 + 0.5)));

    const QSizeF caption = textSize(captionText, captionStyle(g.captionSize));
    const QSizeF box(std::min(caption.width() + 2, card.width()), caption.height());
    drawText(painter, centredRect(g.captionCentre, box), captionText, captionStyle(g.captionSize),
             QVTheme::textTertiary.resolve(scheme));
    painter.restore();
}

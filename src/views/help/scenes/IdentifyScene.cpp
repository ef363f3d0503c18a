#include "views/help/scenes/IdentifyScene.h"

#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace SceneKit;

namespace {

const QString captionText = QStringLiteral("icône de catégorie + marque");

TextStyle captionStyle(double size)
{
    return {size, QVFonts::Weight::medium, QVFonts::Design::rounded};
}

QColor withAlpha(QColor colour, double factor)
{
    colour.setAlphaF(float(colour.alphaF() * factor));
    return colour;
}

} // namespace

IdentifyScene::Geometry IdentifyScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    const double m = std::min(w, h);
    Geometry g;
    g.tileSide = 0.27 * m;
    g.tileRadius = 0.28 * g.tileSide;
    g.symbolSize = 0.42 * g.tileSide;
    const FittedLine line = fitLine(captionText, captionStyle(std::max(4.8, 0.064 * h)), w, 0.7);
    g.caption = line.text;
    g.captionSize = line.style.size;

    const double spacing = 0.06 * h;
    const double gap = 0.035 * w;
    const double stackHeight = g.tileSide + spacing + line.size.height();
    const double top = (h - stackHeight) / 2;
    const double rowWidth = 3 * g.tileSide + 2 * gap;
    const std::array<std::pair<const char *, QVColor>, 3> tiles = {
        {{"tv.fill", QVTheme::cyan}, {"laptopcomputer", FAQArtwork::identityBlue}, {"wifi", QVTheme::mint}}};
    for (int i = 0; i < 3; ++i) {
        g.tiles[i] = Tile{QString::fromLatin1(tiles[i].first), tiles[i].second,
                          QRectF((w - rowWidth) / 2 + i * (g.tileSide + gap), top, g.tileSide, g.tileSide)};
    }
    g.captionBox = QRectF((w - line.size.width()) / 2, top + g.tileSide + spacing, line.size.width(),
                          line.size.height());
    return g;
}

void IdentifyScene::paintCategoryTile(QPainter &painter, const QRectF &box, const QString &symbol,
                                      const QColor &colour)
{
    const double radius = 0.28 * box.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(colour, 0.13));
    painter.drawPath(QVPaint::roundedRect(box, radius));
    roundedBorder(painter, box, radius, 0.8, withAlpha(colour, 0.28));
    drawSymbol(painter, box.center(), symbol, 0.42 * box.width(), colour);
}

void IdentifyScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Tile &tile : g.tiles)
        paintCategoryTile(painter, tile.box, tile.symbol, tile.colour.resolve(scheme));
    drawText(painter, g.captionBox.adjusted(-1, 0, 1, 0), g.caption, captionStyle(g.captionSize),
             QVTheme::textTertiary.resolve(scheme));
    painter.restore();
}

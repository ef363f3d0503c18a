#include "views/help/scenes/AppearanceScene.h"

#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace SceneKit;

namespace {

TextStyle wordStyle(double size)
{
    return {size, QVFonts::Weight::bold, QVFonts::Design::rounded};
}

// A symbol above a word, centred together in a half.
void placeLabel(const QRectF &half, double symbolSize, const QString &word, double wordSize, double spacing,
                QPointF &symbolCentre, QRectF &wordBox)
{
    const QSizeF symbol = symbolBox(symbolSize);
    const QSizeF text = textSize(word, wordStyle(wordSize));
    const double top = half.center().y() - (symbol.height() + spacing + text.height()) / 2;
    symbolCentre = QPointF(half.center().x(), top + symbol.height() / 2);
    wordBox = QRectF(half.center().x() - text.width() / 2, top + symbol.height() + spacing, text.width(),
                     text.height());
}

} // namespace

AppearanceScene::Geometry AppearanceScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    Geometry g;
    g.cornerRadius = 0.12 * h;
    g.tile =
        QRectF(0.11 * w, g.cornerRadius, std::max(0.0, w - 0.22 * w), std::max(0.0, h - 2 * g.cornerRadius));
    g.dayHalf = QRectF(g.tile.left(), g.tile.top(), g.tile.width() / 2, g.tile.height());
    g.nightHalf = g.dayHalf.translated(g.tile.width() / 2, 0);
    g.symbolSize = std::max(0.19 * h, 9.0);
    g.wordSize = std::max(0.072 * h, 5.4);
    const double spacing = 0.045 * h;
    placeLabel(g.dayHalf, g.symbolSize, QStringLiteral("Jour"), g.wordSize, spacing, g.sunCentre, g.dayWord);
    placeLabel(g.nightHalf, g.symbolSize, QStringLiteral("Nuit"), g.wordSize, spacing, g.moonCentre,
               g.nightWord);
    // Star offsets are fractions of the whole card, from the night half's centre.
    const QPointF night = g.nightHalf.center();
    g.stars = {Star{night + QPointF(-0.10 * w, -0.18 * h), 1.6, 0x9BB4FF, 0.5},
               Star{night + QPointF(0.08 * w, -0.10 * h), 1.2, 0xC7D6FF, 0.4}};
    return g;
}

void AppearanceScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    if (g.tile.isEmpty())
        return;
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    const QPainterPath tile = QVPaint::roundedRect(g.tile, g.cornerRadius);
    painter.save();
    painter.setClipPath(tile, Qt::IntersectClip);
    painter.fillRect(g.dayHalf, QVPaint::linear(g.dayHalf.topLeft(), g.dayHalf.bottomRight(),
                                                {qvFixedColor(0xDCECFA), qvFixedColor(0xF7FBFF)}));
    painter.fillRect(g.nightHalf, QVPaint::linear(g.nightHalf.topLeft(), g.nightHalf.bottomRight(),
                                                  {qvFixedColor(0x0A1322), qvFixedColor(0x1B2942)}));
    painter.setPen(Qt::NoPen);
    for (const Star &star : g.stars) {
        painter.setBrush(qvFixedColor(star.rgb, star.opacity));
        painter.drawEllipse(centredRect(star.centre, QSizeF(star.diameter, star.diameter)));
    }
    drawSymbol(painter, g.sunCentre, QStringLiteral("sun.max.fill"), g.symbolSize, qvFixedColor(0xD99A1E));
    drawText(painter, g.dayWord.adjusted(-1, 0, 1, 0), QStringLiteral("Jour"), wordStyle(g.wordSize),
             qvFixedColor(0x23364A, 0.72));
    drawSymbol(painter, g.moonCentre, QStringLiteral("moon.stars.fill"), g.symbolSize,
               qvFixedColor(0xA9BEFF));
    drawText(painter, g.nightWord.adjusted(-1, 0, 1, 0), QStringLiteral("Nuit"), wordStyle(g.wordSize),
             qvFixedColor(0xFFFFFF, 0.72));
    painter.restore();

    roundedBorder(painter, g.tile, g.cornerRadius, 0.8, QVTheme::controlStroke.resolve(scheme));
    painter.restore();
}

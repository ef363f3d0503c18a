#include "views/help/scenes/PrivacyScene.h"

#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace SceneKit;

namespace {

// Reverse-name look-ups may reach the configured DNS server; scan results go nowhere.
const QString captionText = QStringLiteral("scan local · aucun résultat transmis");

TextStyle captionStyle(double size)
{
    return {size, QVFonts::Weight::medium, QVFonts::Design::rounded};
}

// A dashed ring drawn inside the circle's outline: `on` points drawn, `off` skipped, butt ends.
void dashedRing(QPainter &painter, const QRectF &box, double width, double on, double off,
                const QColor &colour)
{
    QPen pen(colour, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({on / width, off / width}); // Qt counts dashes in pen widths
    pen.setMiterLimit(10);
    painter.strokePath(
        [&] {
            QPainterPath path;
            path.addEllipse(box.adjusted(width / 2, width / 2, -width / 2, -width / 2));
            return path;
        }(),
        pen);
}

} // namespace

double PrivacyScene::circleDotDiameter(double unit)
{
    return std::max(0.036 * unit, 2.2);
}

void PrivacyScene::paintCircleDot(QPainter &painter, const QColor &colour, const QPointF &centre, double unit)
{
    const double d = circleDotDiameter(unit);
    const QRectF disc = centredRect(centre, QSizeF(d, d));
    QColor glow = colour;
    glow.setAlphaF(colour.alphaF() * 0.6f);
    discShadow(painter, disc, glow, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(disc);
}

PrivacyScene::Geometry PrivacyScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    const double m = std::min(w, h);
    Geometry g;
    const FittedLine line = fitLine(captionText, captionStyle(std::max(0.06 * h, 4.6)), w, 0.7);
    g.caption = line.text;
    g.captionSize = line.style.size;
    const double spacing = 0.04 * h;
    const double stageHeight = 0.66 * h;
    const double top = (h - (stageHeight + spacing + line.size.height())) / 2;
    g.stage = QRectF(0, top, w, stageHeight);
    g.innerRing = 0.6 * m;
    g.outerRing = 0.8 * m;
    g.shieldSize = std::max(0.3 * m, 13.0);
    const QPointF origin = g.stage.topLeft();
    g.dots = {Dot{QVTheme::cyan, origin + QPointF(0.3 * w, 0.28 * h)},
              Dot{QVTheme::violet, origin + QPointF(0.7 * w, 0.34 * h)},
              Dot{QVTheme::amber, origin + QPointF(0.66 * w, 0.66 * h)}};
    g.dotDiameter = circleDotDiameter(m);
    g.captionBox = QRectF((w - line.size.width()) / 2, g.stage.bottom() + spacing, line.size.width(),
                          line.size.height());
    return g;
}

void PrivacyScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    const QVColor tint = FAQArtwork::tint(FAQArtwork::Kind::privacy);
    const double m = std::min(card.width(), card.height());
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    const QPointF centre = g.stage.center();
    circleBorder(painter, centredRect(centre, QSizeF(g.innerRing, g.innerRing)), 0.8,
                 tint.withOpacity(0.16).resolve(scheme));
    dashedRing(painter, centredRect(centre, QSizeF(g.outerRing, g.outerRing)), 0.8, 2, 4,
               tint.withOpacity(0.14).resolve(scheme));
    drawSymbol(painter, centre, QStringLiteral("lock.shield.fill"), g.shieldSize, tint.resolve(scheme));
    for (const Dot &dot : g.dots)
        paintCircleDot(painter, dot.colour.resolve(scheme), dot.centre, m);

    drawText(painter, g.captionBox.adjusted(-1, 0, 1, 0), g.caption, captionStyle(g.captionSize),
             QVTheme::textTertiary.resolve(scheme));
    painter.restore();
}

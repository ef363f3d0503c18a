#include "views/help/scenes/MarkScene.h"

#include "design/QVTheme.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>

#include <algorithm>

using namespace SceneKit;

namespace {

const QString captionText = QStringLiteral("jauge d'énergie · réseau local");

TextStyle captionStyle(double size)
{
    return {size, QVFonts::Weight::medium, QVFonts::Design::rounded};
}

} // namespace

MarkScene::Geometry MarkScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    Geometry g;
    g.mark = AppMark::Geometry{0.52 * std::min(w, h), 0.18, 0.84, 0.335};
    const FittedLine line = fitLine(captionText, captionStyle(std::max(0.06 * h, 4.6)), w, 0.7);
    g.caption = line.text;
    g.captionSize = line.style.size;
    const double s = g.mark.size;
    const double spacing = 0.045 * h;
    const double top = (h - (s + spacing + line.size.height())) / 2;
    g.markBox = QRectF((w - s) / 2, top, s, s);
    g.captionBox = QRectF((w - line.size.width()) / 2, g.markBox.bottom() + spacing, line.size.width(),
                          line.size.height());
    return g;
}

void MarkScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    if (g.mark.size < 1)
        return;
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    AppMark::paint(painter, g.markBox, g.mark);
    drawText(painter, g.captionBox.adjusted(-1, 0, 1, 0), g.caption, captionStyle(g.captionSize),
             QVTheme::textTertiary.resolve(scheme));
    painter.restore();
}

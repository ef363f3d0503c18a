#include "views/help/scenes/AnnualScene.h"

#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace SceneKit;

namespace {

const QString labelText = QStringLiteral("12 MOIS");
const QString amountText = QStringLiteral("181 €/an");

TextStyle labelStyle(double size)
{
    return {size, QVFonts::Weight::bold, QVFonts::Design::rounded};
}
TextStyle amountStyle(double size)
{
    return {size, QVFonts::Weight::bold, QVFonts::Design::rounded};
}

} // namespace

AnnualScene::Geometry AnnualScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    Geometry g;
    g.left = 0.11 * w;
    g.width = std::max(0.0, w - 2 * g.left);
    g.symbolSize = std::max(0.07 * h, 5.0);
    g.labelSize = std::max(0.06 * h, 4.6);
    g.amountSize = std::max(0.068 * h, 5.2);
    const QSizeF symbol = symbolBox(g.symbolSize);
    const QSizeF label = textSize(labelText, labelStyle(g.labelSize));
    const QSizeF amount = textSize(amountText, amountStyle(g.amountSize));
    const double headerHeight = std::max({symbol.height(), label.height(), amount.height()});
    const double spacing = 0.045 * h;
    const double rowHeight = 0.38 * h;
    const double stackHeight = headerHeight + spacing + rowHeight + spacing + 0.6;

    const double top = (h - stackHeight) / 2;
    const double headerMid = top + headerHeight / 2;
    g.symbolBox = QRectF(g.left, headerMid - symbol.height() / 2, symbol.width(), symbol.height());
    g.amountBox = QRectF(g.left + g.width - amount.width(), headerMid - amount.height() / 2, amount.width(),
                         amount.height());
    const double labelLeft = g.symbolBox.right() + 3;
    g.labelBox = QRectF(labelLeft, headerMid - label.height() / 2,
                        std::clamp(g.amountBox.left() - 6 - labelLeft, 0.0, label.width()), label.height());

    g.barRow = QRectF(g.left, top + headerHeight + spacing, g.width, rowHeight);
    g.barSpacing = std::max(0.012 * w, 1.0);
    const double barWidth = std::max(0.0, (g.width - 11 * g.barSpacing) / 12);
    for (size_t i = 0; i < barValues.size(); ++i) {
        const double height = std::max(rowHeight * barValues[i], 2.5);
        g.bars[i] =
            QRectF(g.left + i * (barWidth + g.barSpacing), g.barRow.bottom() - height, barWidth, height);
    }
    g.baseline = QRectF(g.left, g.barRow.bottom() + spacing, g.width, 0.6);
    return g;
}

void AnnualScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    const QVColor tint = FAQArtwork::tint(FAQArtwork::Kind::annual);
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    drawSymbol(painter, g.symbolBox.center(), QStringLiteral("calendar"), g.symbolSize, tint.resolve(scheme));
    drawText(painter, g.labelBox.adjusted(0, 0, 1, 0), labelText, labelStyle(g.labelSize),
             QVTheme::textTertiary.resolve(scheme), Qt::AlignLeft | Qt::AlignVCenter);
    drawText(painter, g.amountBox.adjusted(-1, 0, 1, 0), amountText, amountStyle(g.amountSize),
             tint.resolve(scheme), Qt::AlignRight | Qt::AlignVCenter);

    painter.setPen(Qt::NoPen);
    for (const QRectF &bar : g.bars) {
        if (bar.width() <= 0)
            continue;
        painter.setBrush(
            QVPaint::linear(bar.bottomLeft(), bar.topLeft(),
                            {tint.withOpacity(0.35).resolve(scheme), tint.withOpacity(0.9).resolve(scheme)}));
        painter.drawPath(QVPaint::capsule(bar));
    }
    painter.fillRect(g.baseline, QVTheme::hairline.resolve(scheme));
    painter.restore();
}

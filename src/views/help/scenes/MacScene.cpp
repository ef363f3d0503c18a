#include "views/help/scenes/MacScene.h"

#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace SceneKit;

namespace {

const QString headerText = QStringLiteral("IDENTITÉ RÉSEAU");
const QString badgeText = QStringLiteral("AUTO");
const QString addressText = QStringLiteral("A4:83:E7:2C:19:0B");
const QString captionText = QStringLiteral("détectée automatiquement");

TextStyle headerStyle(double size)
{
    return {size, QVFonts::Weight::bold, QVFonts::Design::rounded};
}
TextStyle badgeStyle(double size)
{
    return {size, QVFonts::Weight::bold, QVFonts::Design::rounded};
}
TextStyle addressStyle(double size)
{
    return {size, QVFonts::Weight::semibold, QVFonts::Design::monospaced};
}
TextStyle captionStyle(double size)
{
    return {size, QVFonts::Weight::regular, QVFonts::Design::rounded};
}

} // namespace

MacScene::Geometry MacScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    Geometry g;
    g.left = 0.095 * w;
    g.width = std::max(0.0, w - 2 * g.left);
    g.spacing = 0.055 * h;
    g.chipSize = std::max(0.07 * h, 5.0);
    g.headerSize = std::max(0.065 * h, 5.0);
    g.badgeSize = std::max(0.058 * h, 4.6);
    g.captionSize = std::max(0.066 * h, 4.8);

    const QSizeF chip = symbolBox(g.chipSize);
    const QSizeF header = textSize(headerText, headerStyle(g.headerSize));
    const QSizeF badgeLabel = textSize(badgeText, badgeStyle(g.badgeSize));
    const QSizeF badge(badgeLabel.width() + 8, badgeLabel.height() + 3);
    const double headerHeight = std::max({chip.height(), header.height(), badge.height()});
    g.addressSetSize = std::max(0.115 * h, 6.5);
    const FittedLine address = fitLine(addressText, addressStyle(g.addressSetSize), g.width, 0.6);
    g.address = address.text;
    g.addressSize = address.style.size;
    const QSizeF caption = textSize(captionText, captionStyle(g.captionSize));

    const double stackHeight =
        headerHeight + g.spacing + address.size.height() + g.spacing + caption.height();
    double y = (h - stackHeight) / 2;
    const double headerMid = y + headerHeight / 2;
    g.chipBox = QRectF(g.left, headerMid - chip.height() / 2, chip.width(), chip.height());
    g.badge = QRectF(g.left + g.width - badge.width(), headerMid - badge.height() / 2, badge.width(),
                     badge.height());
    const double headerLeft = g.chipBox.right() + 4;
    // The spacer keeps 4 points on each side; a narrow card cuts the title, never the badge.
    g.headerBox = QRectF(headerLeft, headerMid - header.height() / 2,
                         std::clamp(g.badge.left() - 8 - headerLeft, 0.0, header.width()), header.height());
    y += headerHeight + g.spacing;
    g.addressBox =
        QRectF(g.left + (g.width - address.size.width()) / 2, y, address.size.width(), address.size.height());
    y += address.size.height() + g.spacing;
    const double captionWidth = std::min(caption.width(), w);
    g.captionBox = QRectF((w - captionWidth) / 2, y, captionWidth, caption.height());
    return g;
}

void MacScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    const QVColor tint = FAQArtwork::tint(FAQArtwork::Kind::mac);
    const QColor tertiary = QVTheme::textTertiary.resolve(scheme);
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    drawSymbol(painter, g.chipBox.center(), QStringLiteral("memorychip"), g.chipSize, tint.resolve(scheme));
    drawText(painter, g.headerBox.adjusted(0, 0, 1, 0), headerText, headerStyle(g.headerSize), tertiary,
             Qt::AlignLeft | Qt::AlignVCenter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint.withOpacity(0.14).resolve(scheme));
    painter.drawPath(QVPaint::capsule(g.badge));
    drawText(painter, g.badge, badgeText, badgeStyle(g.badgeSize), tint.resolve(scheme));

    drawText(painter, g.addressBox.adjusted(-1, 0, 1, 0), g.address, addressStyle(g.addressSize),
             QVTheme::textPrimary.resolve(scheme));
    drawText(painter, g.captionBox.adjusted(-1, 0, 1, 0), captionText, captionStyle(g.captionSize), tertiary);
    painter.restore();
}

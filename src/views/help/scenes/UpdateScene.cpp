#include "views/help/scenes/UpdateScene.h"

#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"
#include "views/help/scenes/SceneKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace SceneKit;

namespace {

const QString captionText = QStringLiteral("version installée → version publiée");

TextStyle captionStyle(double size)
{
    return {size, QVFonts::Weight::medium, QVFonts::Design::rounded};
}

} // namespace

UpdateScene::Geometry UpdateScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    const double m = std::min(w, h);
    Geometry g;
    const QSizeF window(0.86 * m, 0.6 * m);
    g.windowRadius = 0.09 * m;
    const FittedLine line = fitLine(captionText, captionStyle(std::max(0.06 * h, 4.6)), w, 0.7);
    g.caption = line.text;
    g.captionSize = line.style.size;
    const double spacing = 0.035 * h;
    const double top = (h - (window.height() + spacing + line.size.height())) / 2;
    g.window = QRectF((w - window.width()) / 2, top, window.width(), window.height());
    g.captionBox = QRectF((w - line.size.width()) / 2, g.window.bottom() + spacing, line.size.width(),
                          line.size.height());

    // The contents: badge and title lines side by side, the changelog below, centred in the window.
    const double badge = 0.15 * m;
    g.badgeSymbolSize = 0.1 * m;
    const QSizeF title(std::max(0.34 * m, 2.0), std::max(0.045 * m, 1.4));
    const QSizeF subtitle(std::max(0.22 * m, 2.0), std::max(0.035 * m, 1.4));
    const QSizeF entry(std::max(0.2 * m, 2.0), std::max(0.032 * m, 1.4));
    const double titleGap = 0.025 * m;
    const double linesHeight = title.height() + titleGap + subtitle.height();
    const double headerGap = 0.05 * m;
    const QSizeF header(badge + headerGap + std::max(title.width(), subtitle.width()),
                        std::max(badge, linesHeight));
    const double entryGap = 0.04 * m;
    const QSizeF changelog(3 * entry.width() + 2 * entryGap, entry.height());
    const double rowGap = 0.055 * m;
    const QPointF centre = g.window.center();
    const double contentTop = centre.y() - (header.height() + rowGap + changelog.height()) / 2;

    const double headerLeft = centre.x() - header.width() / 2;
    const double headerMid = contentTop + header.height() / 2;
    g.badge = QRectF(headerLeft, headerMid - badge / 2, badge, badge);
    const double linesLeft = g.badge.right() + headerGap;
    const double linesTop = headerMid - linesHeight / 2;
    g.titleLine = QRectF(QPointF(linesLeft, linesTop), title);
    g.subtitleLine = QRectF(QPointF(linesLeft, g.titleLine.bottom() + titleGap), subtitle);

    const double changelogLeft = centre.x() - changelog.width() / 2;
    const double changelogTop = contentTop + header.height() + rowGap;
    for (int i = 0; i < 3; ++i)
        g.changelog[i] = QRectF(QPointF(changelogLeft + i * (entry.width() + entryGap), changelogTop), entry);
    return g;
}

void UpdateScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    const QVColor tint = FAQArtwork::tint(FAQArtwork::Kind::update);
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QVTheme::controlFill.resolve(scheme));
    painter.drawPath(QVPaint::roundedRect(g.window, g.windowRadius));
    roundedBorder(painter, g.window, g.windowRadius, 0.8, QVTheme::controlStroke.resolve(scheme));

    painter.setBrush(QVPaint::linear(
        g.badge.topLeft(), g.badge.bottomRight(),
        {QVTheme::cyan.withOpacity(0.9).resolve(scheme), QVTheme::violet.withOpacity(0.9).resolve(scheme)}));
    painter.drawEllipse(g.badge);
    if (g.badgeSymbolSize >= 1)
        drawSymbol(painter, g.badge.center(), QStringLiteral("arrow.down.circle.fill"), g.badgeSymbolSize,
                   QColor(255, 255, 255, int(0.95 * 255 + 0.5)));

    painter.setBrush(tint.withOpacity(0.55).resolve(scheme));
    painter.drawPath(QVPaint::capsule(g.titleLine));
    painter.setBrush(QVTheme::controlStroke.resolve(scheme));
    painter.drawPath(QVPaint::capsule(g.subtitleLine));
    for (const QRectF &entry : g.changelog)
        painter.drawPath(QVPaint::capsule(entry));

    drawText(painter, g.captionBox.adjusted(-1, 0, 1, 0), g.caption, captionStyle(g.captionSize),
             QVTheme::textTertiary.resolve(scheme));
    painter.restore();
}

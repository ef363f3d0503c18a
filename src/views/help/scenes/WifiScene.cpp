#include "views/help/scenes/WifiScene.h"

#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"
#include "views/help/scenes/SceneKit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace SceneKit;

namespace {

TextStyle nameStyle(double size, bool selected)
{
    return {size, selected ? QVFonts::Weight::semibold : QVFonts::Weight::regular, QVFonts::Design::rounded};
}

} // namespace

WifiScene::Geometry WifiScene::geometry(const QSizeF &card)
{
    const double w = card.width();
    const double h = card.height();
    Geometry g;
    g.rowHeight = std::max(12.0, 0.185 * h);
    g.spacing = 0.045 * h;
    g.cornerRadius = std::max(4.0, 0.05 * h);
    g.wifiSize = std::max(6.0, 0.082 * h);
    g.nameSize = std::max(6.4, 0.092 * h);
    g.lockSize = std::max(4.5, 0.06 * h);
    g.checkSize = g.wifiSize;

    const double columnLeft = 0.11 * w;
    const double columnWidth = w - 2 * columnLeft;
    // The column is centred, so a column taller than the card overflows evenly.
    const double columnHeight = 3 * g.rowHeight + 2 * g.spacing;
    const double top = (h - columnHeight) / 2;
    const double padding = 0.045 * w;
    const double gap = 0.032 * w;
    const char *names[] = {"Nasa", "Maison", "Invités"};

    for (int i = 0; i < 3; ++i) {
        Row &row = g.rows[i];
        row.name = QString::fromUtf8(names[i]);
        row.selected = i == 0;
        row.frame = QRectF(columnLeft, top + i * (g.rowHeight + g.spacing), columnWidth, g.rowHeight);
        const double midY = row.frame.center().y();
        double left = row.frame.left() + padding;
        double right = row.frame.right() - padding;

        const QSizeF wifiBox = symbolBox(g.wifiSize);
        row.wifiSymbol = QRectF(left, midY - wifiBox.height() / 2, wifiBox.width(), wifiBox.height());
        left = row.wifiSymbol.right() + gap;

        if (row.selected) {
            const QSizeF checkBox = symbolBox(g.checkSize);
            row.checkSymbol = QRectF(right - checkBox.width(), midY - checkBox.height() / 2, checkBox.width(),
                                     checkBox.height());
            right = row.checkSymbol->left() - gap;
        }
        const QSizeF lockBox = symbolBox(g.lockSize);
        row.lockSymbol =
            QRectF(right - lockBox.width(), midY - lockBox.height() / 2, lockBox.width(), lockBox.height());
        // The spacer between name and lock keeps a gap on each of its sides.
        right = row.lockSymbol.left() - 2 * gap;

        const QSizeF nameSize = textSize(row.name, nameStyle(g.nameSize, row.selected));
        const double nameWidth = std::clamp(right - left, 0.0, nameSize.width());
        row.nameBox = QRectF(left, midY - nameSize.height() / 2, nameWidth, nameSize.height());
        row.shownName = nameWidth < nameSize.width()
                            ? QFontMetricsF(font(nameStyle(g.nameSize, row.selected)))
                                  .elidedText(row.name, Qt::ElideRight, nameWidth)
                            : row.name;
    }
    return g;
}

void WifiScene::paint(QPainter &painter, const QRectF &card, QVColorScheme scheme)
{
    const Geometry g = geometry(card.size());
    const QVColor tint = FAQArtwork::tint(FAQArtwork::Kind::wifi);
    painter.save();
    painter.translate(card.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Row &row : g.rows) {
        const QColor fill =
            row.selected ? tint.withOpacity(0.14).resolve(scheme) : QVTheme::controlFill.resolve(scheme);
        const QColor border =
            row.selected ? tint.withOpacity(0.35).resolve(scheme) : QVTheme::controlStroke.resolve(scheme);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPath(QVPaint::roundedRect(row.frame, g.cornerRadius));
        roundedBorder(painter, row.frame, g.cornerRadius, 0.8, border);

        const QColor tertiary = QVTheme::textTertiary.resolve(scheme);
        drawSymbol(painter, row.wifiSymbol.center(), QStringLiteral("wifi"), g.wifiSize,
                   row.selected ? tint.resolve(scheme) : tertiary);
        drawText(painter, row.nameBox.adjusted(0, 0, 1, 0), row.shownName,
                 nameStyle(g.nameSize, row.selected),
                 (row.selected ? QVTheme::textPrimary : QVTheme::textSecondary).resolve(scheme),
                 Qt::AlignLeft | Qt::AlignVCenter);
        drawSymbol(painter, row.lockSymbol.center(), QStringLiteral("lock.fill"), g.lockSize, tertiary);
        if (row.checkSymbol)
            drawSymbol(painter, row.checkSymbol->center(), QStringLiteral("checkmark.circle.fill"),
                       g.checkSize, tint.resolve(scheme));
    }
    painter.restore();
}

#include "views/devices/DeviceDetailSections.h"

// The power card and the energy projection, painted from the panel's texts.

#include "design/GlassFields.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "views/devices/DetailWidgets.h"
#include "views/devices/DeviceDetailSectionParts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

using namespace DeviceDetailSectionParts;

namespace DeviceDetailSections {

// --- Power section ------------------------------------------------------------------------------

namespace {
QFont headlineFont()
{
    return rounded(44, Weight::bold);
}
QFont tileValueFont()
{
    return rounded(13, Weight::semibold);
}
QFont tileTitleFont()
{
    return rounded(7.5, Weight::bold);
}

double powerTileHeight()
{
    const double titleRow = std::max(QVSymbols::sizeFor(7).height(), QFontMetricsF(tileTitleFont()).height());
    return 9 + titleRow + 5 + QFontMetricsF(tileValueFont()).height() + 9;
}
double rangeRowHeight()
{
    return std::max(QVSymbols::sizeFor(8).height(), QFontMetricsF(rounded(9.5, Weight::medium)).height());
}
double gaugeHeight()
{
    const double row =
        std::max({QVSymbols::sizeFor(8).height(), QFontMetricsF(rounded(9, Weight::medium)).height(),
                  QFontMetricsF(rounded(9.5, Weight::bold)).height()});
    return 2 + row + 6 + 3;
}
} // namespace

double powerSectionHeight()
{
    return 14 + QFontMetricsF(headlineFont()).height() + 12 + rangeRowHeight() + 12 + powerTileHeight() + 12 +
           gaugeHeight() + 14;
}

void paintPowerSection(QPainter &p, const QRectF &rect, const Texts &t, QVColorScheme scheme)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillPath(QVPaint::roundedRect(rect, 16), QVTheme::surface(0.035, 1).resolve(scheme));
    QVPaint::strokeInside(p, rect, 16, 0.8, QVTheme::surface(0.055, 1).resolve(scheme));
    const QColor primary = QVTheme::textPrimary.resolve(scheme);
    const QColor secondary = QVTheme::textSecondary.resolve(scheme);
    const QColor tertiary = QVTheme::textTertiary.resolve(scheme);
    const QRectF inner = rect.adjusted(14, 14, -14, -14);
    double y = inner.top();

    // Headline on one baseline.
    {
        const QFontMetricsF big(headlineFont());
        const double baseline = y + big.ascent();
        double x = inner.left();
        drawText(p, QPointF(x, baseline), headlineFont(), primary, t.headlineWatts);
        x += big.horizontalAdvance(t.headlineWatts) + 5;
        const QFont unit = rounded(15, Weight::semibold);
        drawText(p, QPointF(x, baseline), unit, secondary, QStringLiteral("W"));
        x += QFontMetricsF(unit).horizontalAdvance(QStringLiteral("W")) + 5;
        drawText(p, QPointF(x, baseline), rounded(11, Weight::medium), tertiary,
                 QStringLiteral("en moyenne"));
        y += big.height() + 12;
    }
    // Range.
    {
        const double h = rangeRowHeight();
        const QSizeF s = QVSymbols::sizeFor(8);
        QVSymbols::draw(p, QRectF(inner.left(), y + (h - s.height()) / 2, s.width(), s.height()),
                        QStringLiteral("arrow.left.and.right"), 8, tertiary);
        const QFont f = rounded(9.5, Weight::medium);
        drawText(p, QPointF(inner.left() + s.width() + 5, baselineIn(y, h, QFontMetricsF(f))), f, tertiary,
                 t.range);
        y += h + 12;
    }
    // Tiles.
    {
        struct Tile {
            QString title, value, symbol;
            QVColor tint;
        };
        const Tile tiles[] = {
            {QStringLiteral("Actif"), t.activeTile, QStringLiteral("bolt.fill"), QVTheme::amber},
            {QStringLiteral("Veille"), t.standbyTile, QStringLiteral("moon.fill"), QVTheme::violet},
            {QStringLiteral("Cycle actif"), t.dutyCycleTile, QStringLiteral("clock.fill"), QVTheme::cyan}};
        const double w = (inner.width() - 2 * tileSpacing) / 3;
        const double h = powerTileHeight();
        for (int i = 0; i < 3; ++i) {
            const QRectF tile(inner.left() + i * (w + tileSpacing), y, w, h);
            p.fillPath(QVPaint::roundedRect(tile, 10), QVTheme::sunken(0.16, std::nullopt).resolve(scheme));
            const QRectF c = tile.adjusted(9, 9, -9, -9);
            const double titleRow =
                std::max(QVSymbols::sizeFor(7).height(), QFontMetricsF(tileTitleFont()).height());
            const QSizeF s = QVSymbols::sizeFor(7);
            QVSymbols::draw(p, QRectF(c.left(), c.top() + (titleRow - s.height()) / 2, s.width(), s.height()),
                            tiles[i].symbol, 7, tiles[i].tint.withOpacity(0.9).resolve(scheme));
            drawText(p,
                     QPointF(c.left() + s.width() + 3,
                             baselineIn(c.top(), titleRow, QFontMetricsF(tileTitleFont()))),
                     tileTitleFont(), tertiary, tiles[i].title.toUpper());
            drawFitted(p, QPointF(c.left(), c.top() + titleRow + 5 + QFontMetricsF(tileValueFont()).ascent()),
                       tileValueFont(), 0.8, c.width(), primary, tiles[i].value);
        }
        y += h + 12;
    }
    // Confidence gauge.
    {
        y += 2;
        const QColor colour = t.confidenceColour.resolve(scheme);
        const double row = gaugeHeight() - 2 - 6 - 3;
        const QSizeF s = QVSymbols::sizeFor(8);
        QVSymbols::draw(p, QRectF(inner.left(), y + (row - s.height()) / 2, s.width(), s.height()),
                        QStringLiteral("shield.lefthalf.fill"), 8, colour);
        const QFont caption = rounded(9, Weight::medium);
        drawText(p, QPointF(inner.left() + s.width() + 4, baselineIn(y, row, QFontMetricsF(caption))),
                 caption, secondary, QStringLiteral("Confiance de l'inférence"));
        const QFont percent = rounded(9.5, Weight::bold);
        drawText(p,
                 QPointF(inner.right() - QFontMetricsF(percent).horizontalAdvance(t.confidenceText),
                         baselineIn(y, row, QFontMetricsF(percent))),
                 percent, colour, t.confidenceText);
        y += row + 6;
        GlassProgressBar::paint(p, QRectF(inner.left(), y, inner.width(), 3), t.confidence,
                                t.confidenceColour, scheme);
    }
    p.restore();
}

QWidget *powerSection(const Texts &texts, const Device &)
{
    auto *box = new PaintedBox(powerSectionHeight(), [texts](QPainter &p, const QRectF &r, QVColorScheme s) {
        paintPowerSection(p, r, texts, s);
    });
    box->setObjectName(QStringLiteral("detailPowerSection"));
    // Everything the card paints, in its reading order: a screen reader has no other way to it.
    box->setAccessibleName(texts.headlineWatts + QStringLiteral(" W en moyenne, ") + texts.range +
                           QStringLiteral(", Actif ") + texts.activeTile + QStringLiteral(", Veille ") +
                           texts.standbyTile + QStringLiteral(", Cycle actif ") + texts.dutyCycleTile +
                           QStringLiteral(", Confiance de l'inférence ") + texts.confidenceText);
    return box;
}

// --- Energy section -----------------------------------------------------------------------------

namespace {
double energyTileHeight()
{
    return 10 + QFontMetricsF(tileTitleFont()).height() + 5 + QFontMetricsF(tileValueFont()).height() + 10;
}
double sectionLabelHeight()
{
    return SectionLabel(QStringLiteral("X"), QStringLiteral("leaf.fill")).sizeHint().height();
}
} // namespace

double energySectionHeight()
{
    return sectionLabelHeight() + 9 + energyTileHeight() + 9 +
           QFontMetricsF(rounded(8.4, Weight::regular)).height();
}

void paintEnergySection(QPainter &p, const QRectF &rect, const Texts &t, QVColorScheme scheme)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double labelHeight = sectionLabelHeight();
    SectionLabel::paint(p, QRectF(rect.left(), rect.top(), rect.width(), labelHeight),
                        QStringLiteral("Consommation estimée"), QStringLiteral("leaf.fill"), scheme);
    double y = rect.top() + labelHeight + 9;
    struct Tile {
        QString title, value;
        QVColor tint;
    };
    const Tile tiles[] = {{QStringLiteral("Sur 30 jours"), t.monthlyEnergyTile, QVTheme::mint},
                          {QStringLiteral("Coût mensuel"), t.monthlyCostTile, QVTheme::amber},
                          {QStringLiteral("Coût annuel"), t.annualCostTile, QVTheme::cyan}};
    const double w = (rect.width() - 2 * tileSpacing) / 3;
    const double h = energyTileHeight();
    const QColor primary = QVTheme::textPrimary.resolve(scheme);
    const QColor tertiary = QVTheme::textTertiary.resolve(scheme);
    for (int i = 0; i < 3; ++i) {
        const QRectF tile(rect.left() + i * (w + tileSpacing), y, w, h);
        p.fillPath(QVPaint::roundedRect(tile, 12), tiles[i].tint.withOpacity(0.055).resolve(scheme));
        QVPaint::strokeInside(p, tile, 12, 0.8, tiles[i].tint.withOpacity(0.12).resolve(scheme));
        const QRectF c = tile.adjusted(10, 10, -10, -10);
        const QFontMetricsF tm(tileTitleFont());
        drawText(p, QPointF(c.left(), c.top() + tm.ascent()), tileTitleFont(), tertiary,
                 tiles[i].title.toUpper());
        drawFitted(p, QPointF(c.left(), c.top() + tm.height() + 5 + QFontMetricsF(tileValueFont()).ascent()),
                   tileValueFont(), 0.72, c.width(), primary, tiles[i].value);
    }
    y += h + 9;
    const QFont f = rounded(8.4, Weight::regular);
    drawText(p, QPointF(rect.left(), y + QFontMetricsF(f).ascent()), f, tertiary, t.projection);
    p.restore();
}

QWidget *energySection(const Texts &texts)
{
    auto *box = new PaintedBox(energySectionHeight(), [texts](QPainter &p, const QRectF &r, QVColorScheme s) {
        paintEnergySection(p, r, texts, s);
    });
    box->setObjectName(QStringLiteral("detailEnergySection"));
    box->setAccessibleName(QStringLiteral("Consommation estimée, Sur 30 jours ") + texts.monthlyEnergyTile +
                           QStringLiteral(", Coût mensuel ") + texts.monthlyCostTile +
                           QStringLiteral(", Coût annuel ") + texts.annualCostTile + QStringLiteral(", ") +
                           texts.projection);
    return box;
}

} // namespace DeviceDetailSections

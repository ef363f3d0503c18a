#include "views/devices/DeviceDetailSections.h"

#include "design/BrandBadge.h"
#include "design/GlassFields.h"
#include "design/PowerPalette.h"
#include "design/QVAppearance.h"
#include "design/QVFonts.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "views/devices/DetailWidgets.h"
#include "views/devices/DeviceTexts.h"
#include "views/devices/FlowLayout.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using Weight = QVFonts::Weight;
using Design = QVFonts::Design;
using Texts = DeviceDetailView::Texts;

constexpr double sectionWidth = 352;

QFont rounded(double size, Weight weight) { return QVFonts::font(size, weight, Design::rounded); }
QFont mono(double size, Weight weight) { return QVFonts::font(size, weight, Design::monospaced); }

double baselineIn(double top, double height, const QFontMetricsF &m)
{
    return top + (height + m.ascent() - m.descent()) / 2;
}

void drawText(QPainter &p, const QPointF &baseline, const QFont &font, const QColor &colour, const QString &text)
{
    p.setFont(font);
    p.setPen(colour);
    p.drawText(baseline, text);
}

// Draws `text` shrunk down to `minimumScale` of `font` to fit `width`, then shortened.
void drawFitted(QPainter &p, const QPointF &baseline, QFont font, double minimumScale, double width,
                const QColor &colour, const QString &text)
{
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > width && natural > 0) {
        const double scale = std::max(minimumScale, width / natural);
        font.setPointSizeF(font.pointSizeF() * scale);
    }
    drawText(p, baseline, font, colour, QFontMetricsF(font).elidedText(text, Qt::ElideRight, width));
}

QVLabel *label(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent = nullptr)
{
    auto *l = new QVLabel(text, parent);
    l->setFont(font);
    l->setForeground(colour);
    return l;
}

QWidget *sectionLabel(const QString &text, const QString &symbol)
{
    auto *label = new SectionLabel(text, symbol);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return label;
}

constexpr double tileSpacing = 8;

} // namespace

namespace DeviceDetailSections {

// --- Header identity ----------------------------------------------------------------------------

namespace {
QFont nameFont() { return rounded(19, Weight::bold); }
constexpr double glyphFrame = 53;
constexpr double glyphSize = IdentityView::glyphSize;

double textLeft(const QRectF &rect) { return rect.left() + glyphFrame + 13; }
double nameWidth(const Texts &t, double width)
{
    const double pencil = t.showsCustomNameMark ? 5 + QVSymbols::sizeFor(9).width() : 0;
    return std::max(10.0, width - glyphFrame - 13 - pencil);
}
double categoryLineHeight()
{
    return std::max({QVSymbols::sizeFor(9).height(), QFontMetricsF(rounded(10, Weight::semibold)).height(),
                     QFontMetricsF(mono(10, Weight::regular)).height()});
}
double textColumnHeight(const Texts &t, int nameLineCount)
{
    double h = nameLineCount * QFontMetricsF(nameFont()).lineSpacing() + 4 + categoryLineHeight();
    if (t.brandLine)
        h += 4 + QFontMetricsF(rounded(7.5, Weight::bold)).height();
    if (t.showsGatewayLine)
        h += 4 + QFontMetricsF(rounded(8, Weight::bold)).height();
    return h;
}
} // namespace

IdentityView::IdentityView(const Device &device, const Texts &texts, QWidget *parent)
    : QWidget(parent), m_device(device), m_texts(texts)
{
    setObjectName(QStringLiteral("detailIdentity"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(int(std::ceil(heightFor(texts, sectionWidth))));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(texts.name);
}

QStringList IdentityView::nameLines(const QString &name, double width)
{
    QTextLayout layout(name, nameFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == 1) {
            // The second line takes the rest of the name, shortened if it still does not fit.
            const QString rest = name.mid(line.textStart());
            lines << QFontMetricsF(nameFont()).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << name.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

double IdentityView::heightFor(const Texts &texts, double width)
{
    const int count = int(nameLines(texts.name, nameWidth(texts, width)).size());
    return std::max(glyphFrame, textColumnHeight(texts, count));
}

QRectF IdentityView::badgeRect(const QPointF &glyphCentre)
{
    // The badge sits at the pulse's bottom-right corner, 5 points further out.
    const double box = 1.55 * glyphSize;
    return QRectF(glyphCentre.x() + box / 2 - 22 + 5, glyphCentre.y() + box / 2 - 22 + 5, 22, 22);
}

QPointF IdentityView::glyphCentre(const QRectF &rect, const Texts &t)
{
    const QStringList lines = nameLines(t.name, nameWidth(t, rect.width()));
    const double rowHeight = std::max(glyphFrame, textColumnHeight(t, int(lines.size())));
    const double box = 1.55 * glyphSize;
    return QPointF(rect.left() + box / 2, rect.top() + (rowHeight - glyphFrame) / 2 + box / 2);
}

void IdentityView::paint(QPainter &p, const QRectF &rect, const Device &device, const Texts &t, QVColorScheme scheme)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QStringList lines = nameLines(t.name, nameWidth(t, rect.width()));
    const double columnHeight = textColumnHeight(t, int(lines.size()));
    const double rowHeight = std::max(glyphFrame, columnHeight);

    // The pulse and its badge overflow this view; the panel paints them beneath it (glyphCentre).

    const QColor primary = QVTheme::textPrimary.resolve(scheme);
    const QColor secondary = QVTheme::textSecondary.resolve(scheme);
    const QColor tertiary = QVTheme::textTertiary.resolve(scheme);
    const double left = textLeft(rect);
    double y = rect.top() + (rowHeight - columnHeight) / 2;
    const QFontMetricsF nm(nameFont());
    double lastRight = left;
    for (const QString &line : lines) {
        drawText(p, QPointF(left, y + nm.ascent()), nameFont(), primary, line);
        lastRight = left + nm.horizontalAdvance(line);
        y += nm.lineSpacing();
    }
    if (t.showsCustomNameMark) {
        const QSizeF s = QVSymbols::sizeFor(9);
        const double mid = y - nm.lineSpacing() / 2;
        QVSymbols::draw(p, QRectF(lastRight + 5, mid - s.height() / 2, s.width(), s.height()),
                        QStringLiteral("pencil.circle.fill"), 9, tertiary);
    }
    y += 4;

    // Category line, kept on one line.
    {
        const double h = categoryLineHeight();
        const QColor tint = QVColor(device.category.tint()).resolve(scheme);
        const QSizeF s = QVSymbols::sizeFor(9);
        double x = left;
        QVSymbols::draw(p, QRectF(x, y + (h - s.height()) / 2, s.width(), s.height()), device.category.symbolName(), 9,
                        tint);
        x += s.width() + 6;
        const QFont cat = rounded(10, Weight::semibold);
        drawText(p, QPointF(x, baselineIn(y, h, QFontMetricsF(cat))), cat, tint, t.categoryName);
        x += QFontMetricsF(cat).horizontalAdvance(t.categoryName) + 6;
        p.setPen(Qt::NoPen);
        p.setBrush(tertiary);
        p.drawEllipse(QRectF(x, y + h / 2 - 1.25, 2.5, 2.5));
        x += 2.5 + 6;
        const QFont address = mono(10, Weight::regular);
        drawText(p, QPointF(x, baselineIn(y, h, QFontMetricsF(address))), address, secondary,
                 QFontMetricsF(address).elidedText(t.ipAddress, Qt::ElideRight, std::max(0.0, rect.right() - x)));
        y += h;
    }
    if (t.brandLine) {
        const QFont f = rounded(7.5, Weight::bold);
        y += 4;
        drawText(p, QPointF(left, y + QFontMetricsF(f).ascent()), f, tertiary, *t.brandLine);
        y += QFontMetricsF(f).height();
    }
    if (t.showsGatewayLine) {
        const QFont f = rounded(8, Weight::bold);
        y += 4;
        drawText(p, QPointF(left, y + QFontMetricsF(f).ascent()), f, QVTheme::mint.withOpacity(0.9).resolve(scheme),
                 QStringLiteral("PASSERELLE DU RÉSEAU"));
    }
    p.restore();
}

void IdentityView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_device, m_texts, QVAppearance::schemeOf(this));
}

bool IdentityView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QRectF badge = badgeRect(glyphCentre(QRectF(rect()), m_texts));
        QString tip;
        if (badge.contains(help->pos()))
            tip = BrandBadge::toolTipFor(BrandCatalog::brand(m_device));
        else if (m_texts.showsCustomNameMark && help->pos().x() > textLeft(QRectF(rect())))
            tip = QStringLiteral("Nom personnalisé");
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), QVPlainText::toolTip(tip), this);
        return true;
    }
    return QWidget::event(event);
}

// --- Power section ------------------------------------------------------------------------------

namespace {
QFont headlineFont() { return rounded(44, Weight::bold); }
QFont tileValueFont() { return rounded(13, Weight::semibold); }
QFont tileTitleFont() { return rounded(7.5, Weight::bold); }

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
    const double row = std::max({QVSymbols::sizeFor(8).height(), QFontMetricsF(rounded(9, Weight::medium)).height(),
                                 QFontMetricsF(rounded(9.5, Weight::bold)).height()});
    return 2 + row + 6 + 3;
}
} // namespace

double powerSectionHeight()
{
    return 14 + QFontMetricsF(headlineFont()).height() + 12 + rangeRowHeight() + 12 + powerTileHeight() + 12
           + gaugeHeight() + 14;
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
        drawText(p, QPointF(x, baseline), rounded(11, Weight::medium), tertiary, QStringLiteral("en moyenne"));
        y += big.height() + 12;
    }
    // Range.
    {
        const double h = rangeRowHeight();
        const QSizeF s = QVSymbols::sizeFor(8);
        QVSymbols::draw(p, QRectF(inner.left(), y + (h - s.height()) / 2, s.width(), s.height()),
                        QStringLiteral("arrow.left.and.right"), 8, tertiary);
        const QFont f = rounded(9.5, Weight::medium);
        drawText(p, QPointF(inner.left() + s.width() + 5, baselineIn(y, h, QFontMetricsF(f))), f, tertiary, t.range);
        y += h + 12;
    }
    // Tiles.
    {
        struct Tile {
            QString title, value, symbol;
            QVColor tint;
        };
        const Tile tiles[] = {{QStringLiteral("Actif"), t.activeTile, QStringLiteral("bolt.fill"), QVTheme::amber},
                              {QStringLiteral("Veille"), t.standbyTile, QStringLiteral("moon.fill"), QVTheme::violet},
                              {QStringLiteral("Cycle actif"), t.dutyCycleTile, QStringLiteral("clock.fill"), QVTheme::cyan}};
        const double w = (inner.width() - 2 * tileSpacing) / 3;
        const double h = powerTileHeight();
        for (int i = 0; i < 3; ++i) {
            const QRectF tile(inner.left() + i * (w + tileSpacing), y, w, h);
            p.fillPath(QVPaint::roundedRect(tile, 10), QVTheme::sunken(0.16, std::nullopt).resolve(scheme));
            const QRectF c = tile.adjusted(9, 9, -9, -9);
            const double titleRow = std::max(QVSymbols::sizeFor(7).height(), QFontMetricsF(tileTitleFont()).height());
            const QSizeF s = QVSymbols::sizeFor(7);
            QVSymbols::draw(p, QRectF(c.left(), c.top() + (titleRow - s.height()) / 2, s.width(), s.height()),
                            tiles[i].symbol, 7, tiles[i].tint.withOpacity(0.9).resolve(scheme));
            drawText(p, QPointF(c.left() + s.width() + 3, baselineIn(c.top(), titleRow, QFontMetricsF(tileTitleFont()))),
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
        drawText(p, QPointF(inner.left() + s.width() + 4, baselineIn(y, row, QFontMetricsF(caption))), caption, secondary,
                 QStringLiteral("Confiance de l'inférence"));
        const QFont percent = rounded(9.5, Weight::bold);
        drawText(p, QPointF(inner.right() - QFontMetricsF(percent).horizontalAdvance(t.confidenceText),
                            baselineIn(y, row, QFontMetricsF(percent))),
                 percent, colour, t.confidenceText);
        y += row + 6;
        GlassProgressBar::paint(p, QRectF(inner.left(), y, inner.width(), 3), t.confidence, t.confidenceColour, scheme);
    }
    p.restore();
}

QWidget *powerSection(const Texts &texts, const Device &)
{
    auto *box = new PaintedBox(powerSectionHeight(), [texts](QPainter &p, const QRectF &r, QVColorScheme s) {
        paintPowerSection(p, r, texts, s);
    });
    box->setObjectName(QStringLiteral("detailPowerSection"));
    box->setAccessibleName(texts.headlineWatts + QStringLiteral(" W en moyenne, ") + texts.range);
    return box;
}

// --- Energy section -----------------------------------------------------------------------------

namespace {
double energyTileHeight()
{
    return 10 + QFontMetricsF(tileTitleFont()).height() + 5 + QFontMetricsF(tileValueFont()).height() + 10;
}
double sectionLabelHeight() { return SectionLabel(QStringLiteral("X"), QStringLiteral("leaf.fill")).sizeHint().height(); }
} // namespace

double energySectionHeight()
{
    return sectionLabelHeight() + 9 + energyTileHeight() + 9 + QFontMetricsF(rounded(8.4, Weight::regular)).height();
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
        drawText(p, QPointF(c.left(), c.top() + tm.ascent()), tileTitleFont(), tertiary, tiles[i].title.toUpper());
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
    box->setAccessibleName(texts.monthlyEnergyTile + QStringLiteral(", ") + texts.monthlyCostTile
                           + QStringLiteral(", ") + texts.annualCostTile);
    return box;
}

// --- Network identity ---------------------------------------------------------------------------

namespace {

QWidget *rowDivider()
{
    return new PaintedBox(0.7, [](QPainter &p, const QRectF &r, QVColorScheme s) {
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 0.7), QVTheme::surface(0.045, 1).resolve(s));
    });
}

SymbolButton *copyButton(const QString &objectName, const QString &value)
{
    auto *button = new SymbolButton(QStringLiteral("doc.on.doc"), 8, QVTheme::textTertiary, QStringLiteral("Copier"));
    button->setObjectName(objectName);
    QObject::connect(button, &QAbstractButton::clicked, button, [value] { DeviceTexts::copyToClipboard(value); });
    return button;
}

// Label, spacer, value shortened in the middle, optional copy button.
QWidget *detailRow(const QString &name, QWidget *labelPart, const QString &value, bool monospaced,
                   QWidget *copy)
{
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(8);
    layout->addWidget(labelPart);
    layout->addStretch(1);
    auto *shown = new ElidedLabel(value,
                                 monospaced ? mono(10.5, Weight::medium) : rounded(10.5, Weight::medium),
                                 QVTheme::textSecondary, nullptr, Qt::ElideMiddle);
    shown->setObjectName(name + QStringLiteral("Value"));
    layout->addWidget(shown, 0, Qt::AlignVCenter);
    if (copy)
        layout->addWidget(copy, 0, Qt::AlignVCenter);
    return row;
}

QWidget *rowLabel(const QString &text)
{
    auto *l = label(text, rounded(10, Weight::medium), QVTheme::textTertiary);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}

} // namespace

QWidget *networkSection(const Texts &t, const Device &device)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("detailNetworkSection"));
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(9);
    layout->addWidget(sectionLabel(QStringLiteral("Identité réseau"), QStringLiteral("network")));

    auto *card = new CardFrame(14, QVTheme::sunken(0.16, std::nullopt), QVTheme::surface(0.05, 1));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(12, 0, 12, 0);
    rows->setSpacing(0);
    rows->addWidget(detailRow(QStringLiteral("detailAddressRow"), rowLabel(QStringLiteral("Adresse IP")),
                              device.host.ipAddress, true,
                              copyButton(QStringLiteral("copyIPAddressButton"), device.host.ipAddress)));
    rows->addWidget(rowDivider());
    {
        auto *labelPart = new QWidget;
        auto *h = new QHBoxLayout(labelPart);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(4);
        h->addWidget(rowLabel(QStringLiteral("Adresse MAC")));
        if (t.hasMacAddress) {
            const QFont f = rounded(6.3, Weight::bold);
            const QSizeF size(QFontMetricsF(f).horizontalAdvance(QStringLiteral("AUTO")) + 6, QFontMetricsF(f).height() + 2);
            auto *badge = new PaintedBox(size.height(), [f](QPainter &p, const QRectF &r, QVColorScheme s) {
                p.fillPath(QVPaint::capsule(r), QVTheme::mint.withOpacity(0.1).resolve(s));
                p.setFont(f);
                p.setPen(QVTheme::mint.resolve(s));
                p.drawText(r, Qt::AlignCenter, QStringLiteral("AUTO"));
            });
            badge->setObjectName(QStringLiteral("detailMacAutoBadge"));
            badge->setFixedWidth(int(std::ceil(size.width())));
            h->addWidget(badge, 0, Qt::AlignVCenter);
        }
        rows->addWidget(detailRow(QStringLiteral("detailMacRow"), labelPart, t.macAddress, true,
                                  t.hasMacAddress ? copyButton(QStringLiteral("copyMACAddressButton"),
                                                               *device.host.macAddress)
                                                  : nullptr));
    }
    rows->addWidget(rowDivider());
    rows->addWidget(detailRow(QStringLiteral("detailHostnameRow"), rowLabel(QStringLiteral("Nom d'hôte")), t.hostname,
                              false, nullptr));
    rows->addWidget(rowDivider());
    rows->addWidget(detailRow(QStringLiteral("detailVendorRow"), rowLabel(QStringLiteral("Constructeur")), t.vendor,
                              false, nullptr));
    if (t.bonjourName) {
        rows->addWidget(rowDivider());
        rows->addWidget(detailRow(QStringLiteral("detailBonjourRow"), rowLabel(QStringLiteral("Nom Bonjour")),
                                  *t.bonjourName, false, nullptr));
    }
    layout->addWidget(card);

    const QFont noteFont = rounded(7.8, Weight::regular);
    auto *note = new PaintedBox(std::max(QFontMetricsF(noteFont).height(), QVSymbols::sizeFor(7).height()),
                                [noteFont](QPainter &p, const QRectF &r, QVColorScheme s) {
                                    const QColor ink = QVTheme::textTertiary.resolve(s);
                                    const QSizeF size = QVSymbols::sizeFor(7);
                                    QVSymbols::draw(p, QRectF(r.left(), r.center().y() - size.height() / 2, size.width(),
                                                              size.height()),
                                                    QStringLiteral("antenna.radiowaves.left.and.right"), 7, ink);
                                    drawText(p, QPointF(r.left() + size.width() + 4, baselineIn(r.top(), r.height(), QFontMetricsF(noteFont))),
                                             noteFont, ink, QStringLiteral("MAC lue automatiquement dans le cache ARP local."));
                                });
    note->setObjectName(QStringLiteral("detailArpNote"));
    layout->addWidget(note);
    return section;
}

// --- Services -----------------------------------------------------------------------------------

QWidget *servicesSection(const Texts &t)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("detailServicesSection"));
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(sectionLabel(QStringLiteral("Services détectés"), QStringLiteral("antenna.radiowaves.left.and.right")));
    header->addStretch(1);
    const QString count = QString::number(t.serviceCount);
    const QFont countFont = rounded(8.5, Weight::bold);
    const QSizeF countSize(QFontMetricsF(countFont).horizontalAdvance(count) + 10, QFontMetricsF(countFont).height() + 4);
    auto *badge = new PaintedBox(countSize.height(), [count, countFont](QPainter &p, const QRectF &r, QVColorScheme s) {
        p.fillPath(QVPaint::capsule(r), QVTheme::surface(0.06, 1).resolve(s));
        p.setFont(countFont);
        p.setPen(QVTheme::textTertiary.resolve(s));
        p.drawText(r, Qt::AlignCenter, count);
    });
    badge->setObjectName(QStringLiteral("detailServiceCount"));
    badge->setAccessibleName(count);
    badge->setFixedWidth(int(std::ceil(countSize.width())));
    header->addWidget(badge);
    layout->addLayout(header);

    if (t.services.isEmpty()) {
        auto *empty = label(QStringLiteral("Aucun service Bonjour résolu sur cet appareil."), rounded(10, Weight::regular),
                            QVTheme::textTertiary);
        empty->setObjectName(QStringLiteral("detailNoServices"));
        layout->addWidget(empty);
    } else {
        auto *chips = new FlowLayout(t.services, QVTheme::cyan, 5, sectionWidth);
        chips->setObjectName(QStringLiteral("detailServiceChips"));
        layout->addWidget(chips);
    }

    if (!t.ports.isEmpty()) {
        // All probed ports do not fit one line of the panel: the row wraps like the chips.
        QList<FlowLayout::Item> items;
        items.append({QStringLiteral("PORTS"),
                      FlowLayout::ChipStyle{rounded(7.5, Weight::bold), 0, 2, QVTheme::textTertiary, std::nullopt,
                                            std::nullopt}});
        const FlowLayout::ChipStyle portStyle{mono(8.5, Weight::medium), 5, 2, QVTheme::textSecondary,
                                              QVTheme::surface(0.05, 1), std::nullopt};
        for (const QString &port : t.ports)
            items.append({port, portStyle});
        auto *ports = new FlowLayout(items, 5, sectionWidth);
        ports->setObjectName(QStringLiteral("detailPorts"));
        auto *holder = new QWidget;
        auto *h = new QVBoxLayout(holder);
        h->setContentsMargins(0, 2, 0, 0);
        h->addWidget(ports);
        layout->addWidget(holder);
    }
    return section;
}

// --- Rationale ----------------------------------------------------------------------------------

QWidget *rationaleSection(const Texts &t, double watts)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("detailRationaleSection"));
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(9);
    layout->addWidget(sectionLabel(QStringLiteral("Pourquoi cette estimation ?"), QStringLiteral("sparkles")));

    auto *card = new CardFrame(13, QVTheme::sunken(0.15, std::nullopt), QVTheme::surface(0.045, 1));
    card->setObjectName(QStringLiteral("detailReasons"));
    card->setMinimumHeight(22);
    auto *lines = new QVBoxLayout(card);
    lines->setContentsMargins(11, 11, 11, 11);
    lines->setSpacing(7);
    const QColor dotColour = PowerPalette::color(watts, 0.7);
    for (int i = 0; i < t.rationale.size(); ++i) {
        auto *line = new QHBoxLayout;
        line->setSpacing(7);
        auto *dot = new PaintedBox(8.5, [dotColour](QPainter &p, const QRectF &r, QVColorScheme) {
            p.setPen(Qt::NoPen);
            p.setBrush(dotColour);
            p.drawEllipse(QRectF(r.left(), r.top() + 5, 3.5, 3.5));
        });
        dot->setFixedWidth(4);
        line->addWidget(dot, 0, Qt::AlignTop);
        auto *text = label(t.rationale[i], rounded(9.5, Weight::regular), QVTheme::textSecondary);
        text->setObjectName(QStringLiteral("detailReason%1").arg(i));
        text->setWordWrap(true);
        line->addWidget(text, 1);
        lines->addLayout(line);
    }
    layout->addWidget(card);
    return section;
}

QWidget *footer()
{
    const QFont f = rounded(8.5, Weight::regular);
    auto *box = new PaintedBox(std::max(QFontMetricsF(f).height(), QVSymbols::sizeFor(8.5).height()),
                               [f](QPainter &p, const QRectF &r, QVColorScheme s) {
                                   const QColor ink = QVTheme::textTertiary.resolve(s);
                                   const QSizeF size = QVSymbols::sizeFor(8.5);
                                   QVSymbols::draw(p, QRectF(r.left(), r.center().y() - size.height() / 2, size.width(),
                                                             size.height()),
                                                   QStringLiteral("info.circle"), 8.5, ink);
                                   drawText(p, QPointF(r.left() + size.width() + 5, baselineIn(r.top(), r.height(), QFontMetricsF(f))),
                                            f, ink, QStringLiteral("Estimation statistique, non mesurée au compteur."));
                               });
    box->setObjectName(QStringLiteral("detailFooterNote"));
    box->setAccessibleName(QStringLiteral("Estimation statistique, non mesurée au compteur."));
    return box;
}

} // namespace DeviceDetailSections

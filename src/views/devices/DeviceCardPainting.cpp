#include "views/devices/DeviceCardView.h"

// The card's looks: the fonts and line metrics, the layout of its parts and the painting of its
// shadow, glass background and foreground, as pure functions of the content and state.

#include "design/BrandBadge.h"
#include "design/PowerPalette.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

using Weight = QVFonts::Weight;
using Design = QVFonts::Design;

constexpr double radius = 21;
constexpr double margin = 16;

QFont nameFont()
{
    return QVFonts::font(14.5, Weight::semibold, Design::rounded);
}
QFont categoryFont()
{
    return QVFonts::font(9.5, Weight::medium, Design::rounded);
}
QFont separatorFont()
{
    return QVFonts::font(13, Weight::regular);
} // the window's default text
QFont addressFont()
{
    return QVFonts::font(9.5, Weight::regular, Design::monospaced);
}
QFont hardwareFont(double scale)
{
    return QVFonts::font(8.2 * scale, Weight::regular, Design::monospaced);
}
QFont vendorFont(double scale)
{
    return QVFonts::font(8.2 * scale, Weight::medium, Design::rounded);
}
QFont badgeFont()
{
    return QVFonts::font(8.5, Weight::semibold, Design::rounded);
}
QFont wattsFont()
{
    return QVFonts::font(29, Weight::bold, Design::rounded);
}
QFont unitFont()
{
    return QVFonts::font(10.5, Weight::semibold, Design::rounded);
}
QFont meanFont()
{
    return QVFonts::font(9, Weight::medium, Design::rounded);
}
QFont energyFont()
{
    return QVFonts::font(10.5, Weight::semibold, Design::rounded);
}
QFont costFont()
{
    return QVFonts::font(9, Weight::medium, Design::rounded);
}
QFont figuresFont()
{
    return QVFonts::font(9, Weight::medium, Design::rounded);
}

// Line heights of the text column and the rows, measured once.
struct Metrics {
    QFontMetricsF name{nameFont()};
    QFontMetricsF category{categoryFont()};
    QFontMetricsF separator{separatorFont()};
    QFontMetricsF address{addressFont()};
    QFontMetricsF hardware{hardwareFont(1)};
    QFontMetricsF badge{badgeFont()};
    QFontMetricsF watts{wattsFont()};
    QFontMetricsF energy{energyFont()};
    QFontMetricsF cost{costFont()};
    QFontMetricsF figures{figuresFont()};
    QFontMetricsF unit{unitFont()};
    QFontMetricsF mean{meanFont()};

    double categoryLineHeight() const
    {
        return std::max(
            {category.height(), separator.height(), address.height(), QVSymbols::sizeFor(8).height()});
    }
    double hardwareLineHeight() const
    {
        return std::max(hardware.height(), QVSymbols::sizeFor(6.8).height());
    }
    double columnHeight() const
    {
        return name.height() + 3 + categoryLineHeight() + 3 + hardwareLineHeight();
    }
    QSizeF badgeSize(const QString &text) const
    {
        return QSizeF(6 + 4.5 + 3 + badge.horizontalAdvance(text) + 6, std::max(badge.height(), 4.5) + 6);
    }
};

const Metrics &metrics()
{
    static const Metrics m;
    return m;
}

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

// The colour a part `t` of the way from `a` to `b`.
QColor mix(const QColor &a, const QColor &b, double t)
{
    auto at = [t](float x, float y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(at(a.redF(), b.redF()), at(a.greenF(), b.greenF()), at(a.blueF(), b.blueF()),
                            at(a.alphaF(), b.alphaF()));
}

// Draws `text` on a baseline from x and returns the x after it.
double drawRun(QPainter &p, double x, double baseline, const QFont &font, const QColor &colour,
               const QString &text)
{
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QPointF(x, baseline), text);
    return x + QFontMetricsF(font).horizontalAdvance(text);
}

double drawSymbol(QPainter &p, double x, double centreY, const QString &name, double size,
                  const QColor &colour)
{
    const QSizeF s = QVSymbols::sizeFor(size);
    QVSymbols::draw(p, QRectF(x, centreY - s.height() / 2, s.width(), s.height()), name, size, colour);
    return x + s.width();
}

} // namespace

double DeviceCardView::barFillWidth(double watts, double barWidth)
{
    const double fraction = std::clamp(finiteWatts(watts) / 120.0, 0.0, 1.0);
    return std::max(6.0, fraction * barWidth);
}

DeviceCardView::Layout DeviceCardView::layoutFor(const QRectF &card, const Content &content)
{
    const Metrics &m = metrics();
    Layout l;
    l.card = card;
    l.content = card.adjusted(margin, margin, -margin, -margin);
    // The 62-point glyph hangs from the top-left corner of its 45-point frame; the badge sits at its
    // bottom-right corner, 5 points further out.
    const double box = 1.55 * glyphSize;
    l.glyphCentre = l.content.topLeft() + QPointF(box / 2, box / 2);
    const double side = PowerPulseView::paintSide(glyphSize);
    l.glyphArea = QRectF(l.glyphCentre - QPointF(side / 2, side / 2), QSizeF(side, side));
    l.badge = QRectF(l.content.left() + box - 19 + 5, l.content.top() + box - 19 + 5, 19, 19);
    const QSizeF badge = m.badgeSize(content.confidenceText);
    l.confidenceBadge = QRectF(QPointF(l.content.right() - badge.width(), l.content.top()), badge);
    // Right of the glyph's frame (11 apart), and left of the badge by the spacer's 2 and 11 either side.
    const double columnLeft = l.content.left() + 45 + 11;
    const double columnRight = l.confidenceBadge.left() - 11 - 2 - 11;
    l.textColumn =
        QRectF(columnLeft, l.content.top(), std::max(0.0, columnRight - columnLeft), m.columnHeight());
    // The badge is shorter than the name's line: the two lines below the name pass beneath it, and take
    // the width up to the content's edge (the category's name then shows whole at the usual widths).
    const double linesTop = l.content.top() + m.name.height() + 3;
    const double linesRight = linesTop >= l.confidenceBadge.bottom() ? l.content.right() : columnRight;
    l.detailLines = QRectF(columnLeft, linesTop, std::max(0.0, linesRight - columnLeft),
                           l.textColumn.bottom() - linesTop);
    const double header = std::max({45.0, m.columnHeight(), badge.height()});
    const double powerRow = m.watts.height();
    const double barTop = l.content.top() + header + 10 + powerRow + 10;
    l.bar = QRectF(l.content.left(), barTop, l.content.width(), 4);
    return l;
}

DeviceCardView::CategoryLine DeviceCardView::categoryLineFor(const Content &content, double width)
{
    const Metrics &m = metrics();
    const double symbol = QVSymbols::sizeFor(8).width();
    const double address = m.address.horizontalAdvance(content.ipAddress);
    const double separator = m.separator.horizontalAdvance(QStringLiteral("·"));
    CategoryLine line;
    line.address = content.ipAddress;
    // Symbol, 5, name, 5, "·", 5, address.
    const double room = width - (symbol + 5 + 5 + separator + 5 + address);
    const QString name = m.category.elidedText(content.categoryName, Qt::ElideRight, std::max(0.0, room));
    const QString ellipsis = QStringLiteral("…");
    if (!name.isEmpty() && name != ellipsis) {
        line.name = name;
        line.width = symbol + 5 + m.category.horizontalAdvance(name) + 5 + separator + 5 + address;
        return line;
    }
    // No room for a name: the symbol and the address, cut only when it must be.
    line.address = m.address.elidedText(content.ipAddress, Qt::ElideRight, std::max(0.0, width - symbol - 5));
    line.width = symbol + 5 + m.address.horizontalAdvance(line.address);
    return line;
}

text::Fitted DeviceCardView::shownName(const Content &content, double width)
{
    return QVPlainText::fittedName(text::Outside(content.name), metrics().name, width);
}

void DeviceCardView::paintShadow(QPainter &painter, const QRectF &card, const Content &content,
                                 double selected, QVColorScheme scheme)
{
    // Between the two looks, the plain shadow fades out as the selected one fades in.
    const double s = std::clamp(selected, 0.0, 1.0);
    if (s < 1.0) {
        QColor plain = QVTheme::shadow(0.25).resolve(scheme);
        plain.setAlphaF(float(plain.alphaF() * (1.0 - s)));
        QVPaint::shadow(painter, card, radius, plain, 12, QPointF(0, 6));
    }
    if (s > 0.0)
        QVPaint::shadow(painter, card, radius, PowerPalette::color(content.watts, 0.2 * s), 18,
                        QPointF(0, 8));
}

void DeviceCardView::paint(QPainter &painter, const QRectF &card, const Content &content, const State &state,
                           QVColorScheme scheme)
{
    paintBackground(painter, card, content, state, scheme);
    const Layout l = layoutFor(card, content);
    PowerPulseView::paint(painter, l.glyphCentre, content.category, content.watts, glyphSize, state.pulse,
                          state.strength, scheme);
    paintForeground(painter, card, content, state, scheme);
}

void DeviceCardView::paintBackground(QPainter &painter, const QRectF &card, const Content &content,
                                     const State &state, QVColorScheme scheme)
{
    const QColor c = PowerPalette::color(content.watts);
    const double hover = std::clamp(state.hover, 0.0, 1.0);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Glass, then the tinted gradient over it, then the border.
    // The tinted gradient composed over the uniform glass ahead of time: one fill instead of two.
    const QPainterPath shape = QVPaint::roundedRect(card, radius);
    const QColor glass = QVTheme::materialUltraThin.resolve(scheme);
    painter.fillPath(
        shape, QVPaint::linear(
                   card.topLeft(), card.bottomRight(),
                   {QVPaint::over(QVTheme::surface(0.065 + (0.10 - 0.065) * hover, 1).resolve(scheme), glass),
                    QVPaint::over(QVTheme::surface(0.015, 1).resolve(scheme), glass),
                    QVPaint::over(withAlpha(c, 0.022 + (0.055 - 0.022) * hover), glass)}));
    // The border's width and colours spring from the plain look to the selected one.
    const double s = std::clamp(state.selected, 0.0, 1.0);
    const QColor plainStart = QVTheme::surface(0.11 + (0.20 - 0.11) * hover, 1).resolve(scheme);
    const QColor plainEnd = QVTheme::surface(0.035, 1).resolve(scheme);
    QVPaint::strokeInside(
        painter, card, radius, 1.0 + 0.4 * std::max(0.0, state.selected),
        QVPaint::linear(card.topLeft(), card.bottomRight(),
                        {mix(plainStart, withAlpha(c, 0.85), s), mix(plainEnd, withAlpha(c, 0.25), s)}));
    painter.restore();
}

void DeviceCardView::paintForeground(QPainter &painter, const QRectF &card, const Content &content,
                                     const State &state, QVColorScheme scheme)
{
    const Metrics &m = metrics();
    const Layout l = layoutFor(card, content);
    const QColor c = PowerPalette::color(content.watts);
    const QColor primary = QVTheme::textPrimary.resolve(scheme);
    const QColor secondary = QVTheme::textSecondary.resolve(scheme);
    const QColor tertiary = QVTheme::textTertiary.resolve(scheme);
    const double hover = std::clamp(state.hover, 0.0, 1.0);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // No clip to the rounded shape: everything below keeps inside the content margins, and a path clip
    // would cost a device-sized mask per card.

    // Header: the badge over the glyph, text column, confidence badge.
    BrandBadge::paint(painter, l.badge, content.brand, content.category,
                      content.brand ? BrandLogoStore::shared().image(*content.brand) : std::nullopt, scheme);

    const double columnLeft = l.textColumn.left();
    double y = l.content.top();
    painter.setFont(nameFont());
    painter.setPen(primary);
    QVPlainText::draw(painter, QPointF(columnLeft, y + m.name.ascent()),
                      shownName(content, l.textColumn.width()));
    y = l.detailLines.top();
    const double columnWidth = l.detailLines.width();

    // Category line: symbol, short name, "·", address.
    {
        const double h = m.categoryLineHeight();
        const double mid = y + h / 2;
        const CategoryLine line = categoryLineFor(content, columnWidth);
        painter.save();
        painter.setClipRect(QRectF(columnLeft, y - 2, columnWidth, h + 4), Qt::IntersectClip);
        double x = drawSymbol(painter, columnLeft, mid, content.category.symbolName(), 8,
                              QVColor(content.category.tint()).withOpacity(0.85).resolve(scheme));
        x += 5;
        auto baselineFor = [mid](const QFontMetricsF &fm) { return mid + (fm.ascent() - fm.descent()) / 2; };
        if (!line.name.isEmpty()) {
            x = drawRun(painter, x, baselineFor(m.category), categoryFont(), secondary, line.name) + 5;
            x = drawRun(painter, x, baselineFor(m.separator), separatorFont(), tertiary,
                        QStringLiteral("·")) +
                5;
        }
        drawRun(painter, x, baselineFor(m.address), addressFont(), tertiary, line.address);
        painter.restore();
        y += h + 3;
    }

    // Hardware line: shrinks down to 82 % before it is cut.
    {
        const double h = m.hardwareLineHeight();
        const double mid = y + h / 2;
        const double symbolWidth = QVSymbols::sizeFor(6.8).width();
        auto widthAt = [&](double scale) {
            double w =
                symbolWidth + 4 + QFontMetricsF(hardwareFont(scale)).horizontalAdvance(content.hardware);
            if (content.vendor)
                w += 4 + m.separator.horizontalAdvance(QStringLiteral("·")) + 4 +
                     QFontMetricsF(vendorFont(scale)).horizontalAdvance(*content.vendor);
            return w;
        };
        const double natural = widthAt(1.0);
        const double scale = natural <= columnWidth ? 1.0 : std::max(0.82, columnWidth / natural);
        const QFontMetricsF hw(hardwareFont(scale));
        const QFontMetricsF vw(vendorFont(scale));
        auto baselineFor = [mid](const QFontMetricsF &fm) { return mid + (fm.ascent() - fm.descent()) / 2; };
        painter.save();
        painter.setClipRect(QRectF(columnLeft, y - 2, columnWidth, h + 4), Qt::IntersectClip);
        double x = drawSymbol(painter, columnLeft, mid, QStringLiteral("number"), 6.8, tertiary) + 4;
        const double right = columnLeft + columnWidth;
        const QString mac = content.vendor
                                ? content.hardware
                                : hw.elidedText(content.hardware, Qt::ElideRight, std::max(0.0, right - x));
        x = drawRun(painter, x, baselineFor(hw), hardwareFont(scale), tertiary, mac);
        if (content.vendor) {
            x = drawRun(painter, x + 4, baselineFor(m.separator), separatorFont(), tertiary,
                        QStringLiteral("·")) +
                4;
            drawRun(painter, x, baselineFor(vw), vendorFont(scale), tertiary,
                    vw.elidedText(*content.vendor, Qt::ElideRight, std::max(0.0, right - x)));
        }
        painter.restore();
    }

    // Confidence badge.
    {
        const QRectF b = l.confidenceBadge;
        painter.fillPath(QVPaint::capsule(b), QVTheme::surface(0.055, 1).resolve(scheme));
        QVPaint::strokeInside(painter, b, -1, 0.7, QVTheme::surface(0.075, 1).resolve(scheme));
        painter.setPen(Qt::NoPen);
        painter.setBrush(content.confidenceColour.resolve(scheme));
        painter.drawEllipse(QRectF(b.left() + 6, b.center().y() - 2.25, 4.5, 4.5));
        drawRun(painter, b.left() + 6 + 4.5 + 3, b.center().y() + (m.badge.ascent() - m.badge.descent()) / 2,
                badgeFont(), secondary, content.confidenceText);
    }

    // Power row, on the last text baseline.
    {
        const double top =
            l.content.top() + std::max({45.0, m.columnHeight(), l.confidenceBadge.height()}) + 10;
        const double baseline = top + m.watts.ascent();
        double x = drawRun(painter, l.content.left(), baseline, wattsFont(), primary, content.wattsText) + 4;
        x = drawRun(painter, x, baseline, unitFont(), tertiary, QStringLiteral("W")) + 4 + 1;
        drawRun(painter, x, baseline, meanFont(), tertiary, QStringLiteral("moyens"));
        const double right = l.content.right();
        painter.setFont(costFont());
        painter.setPen(tertiary);
        painter.drawText(QPointF(right - m.cost.horizontalAdvance(content.costText), baseline),
                         content.costText);
        painter.setFont(energyFont());
        painter.setPen(secondary);
        painter.drawText(QPointF(right - m.energy.horizontalAdvance(content.energyText),
                                 baseline - m.cost.descent() - 1 - m.cost.ascent() - m.energy.descent()),
                         content.energyText);
    }

    // Power bar.
    {
        const QRectF track = l.bar;
        painter.fillPath(QVPaint::capsule(track), QVTheme::surface(0.065, 1).resolve(scheme));
        const QRectF fill(track.left(), track.top(), barFillWidth(content.watts, track.width()),
                          track.height());
        // The fill's glow (0.45 of the power colour, 4 points of blur), as two widening halos.
        painter.fillPath(QVPaint::capsule(fill.adjusted(-4, -4, 4, 4)), withAlpha(c, 0.45 * 0.12));
        painter.fillPath(QVPaint::capsule(fill.adjusted(-2, -2, 2, 2)), withAlpha(c, 0.45 * 0.3));
        painter.fillPath(QVPaint::capsule(fill),
                         QVPaint::linear(fill.topLeft(), fill.topRight(), {withAlpha(c, 0.55), c}));
    }

    // Figures line.
    {
        const double top = l.bar.bottom() + 6;
        const double h = std::max(m.figures.height(), QVSymbols::sizeFor(8).height());
        const double mid = top + h / 2;
        const double baseline = mid + (m.figures.ascent() - m.figures.descent()) / 2;
        double x =
            drawRun(painter, l.content.left(), baseline, figuresFont(), tertiary, content.activeText) + 4;
        x = drawRun(painter, x, baseline, figuresFont(), withAlpha(tertiary, tertiary.alphaF() * 0.7),
                    QStringLiteral("·")) +
            4;
        drawRun(painter, x, baseline, figuresFont(), tertiary, content.standbyText);
        const QSizeF chevron = QVSymbols::sizeFor(8);
        double right = l.content.right() - chevron.width();
        drawSymbol(painter, right, mid, QStringLiteral("chevron.right"), 8,
                   withAlpha(tertiary, tertiary.alphaF() * (0.45 + 0.55 * hover)));
        if (content.serviceCount) {
            const QString count = QString::number(*content.serviceCount);
            right -= 4 + m.figures.horizontalAdvance(count);
            drawRun(painter, right, baseline, figuresFont(), tertiary, count);
            right -= 4 + QVSymbols::sizeFor(8).width();
            drawSymbol(painter, right, mid, QStringLiteral("dot.radiowaves.left.and.right"), 8, tertiary);
        }
    }
    painter.restore();
}

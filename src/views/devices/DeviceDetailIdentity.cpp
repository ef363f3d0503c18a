#include "views/devices/DeviceDetailSections.h"

// The header's identity: the pulsing glyph with its brand badge, the name and the category lines.

#include "design/BrandBadge.h"
#include "design/QVAppearance.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "model/SafeText.h"
#include "views/devices/DeviceDetailSectionParts.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace DeviceDetailSectionParts;

namespace DeviceDetailSections {

// --- Header identity ----------------------------------------------------------------------------

namespace {
QFont nameFont()
{
    return rounded(19, Weight::bold);
}
constexpr double glyphFrame = 53;
constexpr double glyphSize = IdentityView::glyphSize;

double textLeft(const QRectF &rect)
{
    return rect.left() + glyphFrame + 13;
}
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
    setAccessibleName(text::shownOnOneLine(text::Outside(texts.name)).text());
}

QStringList IdentityView::nameLines(const QString &outsideName, double width)
{
    // The name as one line of text with its controls visible, cut over at most two lines; each line is
    // isolated, so neither can reorder the other or the pencil mark after it.
    const text::Shown name = text::shownOnOneLine(text::Outside(outsideName));
    QTextLayout layout(name.text(), nameFont());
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
            lines << QVPlainText::fittedShown(name.mid(line.textStart()), QFontMetricsF(nameFont()), width)
                         .text();
            break;
        }
        lines << text::isolated(name.mid(line.textStart(), line.textLength()).trimmed()).text();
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

void IdentityView::paint(QPainter &p, const QRectF &rect, const Device &device, const Texts &t,
                         QVColorScheme scheme)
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
        QVSymbols::draw(p, QRectF(x, y + (h - s.height()) / 2, s.width(), s.height()),
                        device.category.symbolName(), 9, tint);
        x += s.width() + 6;
        const QFont cat = rounded(10, Weight::semibold);
        drawText(p, QPointF(x, baselineIn(y, h, QFontMetricsF(cat))), cat, tint, t.categoryName);
        x += QFontMetricsF(cat).horizontalAdvance(t.categoryName) + 6;
        p.setPen(Qt::NoPen);
        p.setBrush(tertiary);
        p.drawEllipse(QRectF(x, y + h / 2 - 1.25, 2.5, 2.5));
        x += 2.5 + 6;
        const QFont address = mono(10, Weight::regular);
        drawText(
            p, QPointF(x, baselineIn(y, h, QFontMetricsF(address))), address, secondary,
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
        drawText(p, QPointF(left, y + QFontMetricsF(f).ascent()), f,
                 QVTheme::mint.withOpacity(0.9).resolve(scheme), QStringLiteral("PASSERELLE DU RÉSEAU"));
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

} // namespace DeviceDetailSections

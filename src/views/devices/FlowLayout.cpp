#include "views/devices/FlowLayout.h"

#include "design/QVAppearance.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

FlowLayout::FlowLayout(const QStringList &labels, const QVColor &tint, double spacing, double availableWidth,
                       QWidget *parent)
    : FlowLayout(
          [&] {
              QList<Item> items;
              const ChipStyle style = tintedStyle(tint);
              for (const QString &label : labels)
                  items.append({label, style});
              return items;
          }(),
          spacing, availableWidth, parent)
{}

FlowLayout::FlowLayout(const QList<Item> &items, double spacing, double availableWidth, QWidget *parent)
    : QWidget(parent), m_items(items), m_spacing(spacing), m_availableWidth(availableWidth)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QStringList texts;
    for (const Item &item : m_items)
        texts << item.text;
    setAccessibleName(texts.join(QStringLiteral(", ")));
}

FlowLayout::ChipStyle FlowLayout::tintedStyle(const QVColor &tint)
{
    return ChipStyle{measureFont(),         7, 3.5, tint.withOpacity(0.92), tint.withOpacity(0.08),
                     tint.withOpacity(0.16)};
}

const QFont &FlowLayout::measureFont()
{
    static const QFont font = QVFonts::font(9, QVFonts::Weight::medium, QVFonts::Design::rounded);
    return font;
}

double FlowLayout::chipWidth(const QString &text, const ChipStyle &style)
{
    return std::ceil(QFontMetricsF(style.font).horizontalAdvance(text)) + 2 * style.horizontalPadding + 1;
}

double FlowLayout::chipHeight(const ChipStyle &style)
{
    return std::ceil(QFontMetricsF(style.font).height() + 2 * style.verticalPadding);
}

QList<QList<int>> FlowLayout::rows(const QList<double> &widths, double spacing, double availableWidth)
{
    QList<QList<int>> result;
    QList<int> current;
    double x = 0;
    for (int i = 0; i < widths.size(); ++i) {
        const double w = widths[i];
        if (current.isEmpty()) {
            x = w;
            current.append(i);
            continue;
        }
        x += spacing + w;
        if (x > availableWidth) {
            result.append(current);
            current = {i};
            x = w;
        } else {
            current.append(i);
        }
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

QList<QList<int>> FlowLayout::rows() const
{
    QList<double> widths;
    for (const Item &item : m_items)
        widths.append(chipWidth(item.text, item.style));
    return rows(widths, m_spacing, m_availableWidth);
}

QList<QRectF> FlowLayout::chipRects() const
{
    QList<QRectF> rects(m_items.size());
    double y = 0;
    for (const QList<int> &row : rows()) {
        double height = 0;
        for (int i : row)
            height = std::max(height, chipHeight(m_items[i].style));
        double x = 0;
        for (int i : row) {
            const double w = chipWidth(m_items[i].text, m_items[i].style);
            const double h = chipHeight(m_items[i].style);
            rects[i] = QRectF(x, y + (height - h) / 2, w, h);
            x += w + m_spacing;
        }
        y += height + m_spacing;
    }
    return rects;
}

double FlowLayout::contentHeight() const
{
    double bottom = 0;
    for (const QRectF &r : chipRects())
        bottom = std::max(bottom, r.bottom());
    return bottom;
}

QSize FlowLayout::sizeHint() const
{
    return QSize(int(std::ceil(m_availableWidth)), int(std::ceil(contentHeight())));
}

int FlowLayout::heightForWidth(int) const
{
    return int(std::ceil(contentHeight()));
}

void FlowLayout::paintChip(QPainter &painter, const QRectF &rect, const Item &item, QVColorScheme scheme)
{
    const ChipStyle &s = item.style;
    if (s.fill)
        painter.fillPath(QVPaint::capsule(rect), s.fill->resolve(scheme));
    if (s.border)
        QVPaint::strokeInside(painter, rect, -1, 0.7, s.border->resolve(scheme));
    painter.setFont(s.font);
    painter.setPen(s.text.resolve(scheme));
    const QFontMetricsF m(s.font);
    const double baseline = rect.center().y() + (m.ascent() - m.descent()) / 2;
    painter.drawText(QPointF(rect.left() + s.horizontalPadding, baseline), item.text);
}

void FlowLayout::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    const QList<QRectF> rects = chipRects();
    for (int i = 0; i < m_items.size(); ++i)
        paintChip(painter, rects[i], m_items[i], scheme);
}

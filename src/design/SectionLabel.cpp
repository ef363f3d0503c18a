#include "design/SectionLabel.h"

#include "design/QVAccessible.h"

#include "design/QVAppearance.h"
#include "design/QVSymbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int wrapFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
constexpr int lineFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

double symbolOffset(const QString &symbol, const SectionLabel::Style &style)
{
    return symbol.isEmpty() ? 0.0 : QVSymbols::sizeFor(SectionLabel::symbolSize).width() + style.spacing;
}

} // namespace

SectionLabel::Style SectionLabel::topic(const QVColor &accent)
{
    Style style;
    style.textSize = 9;
    style.accent = accent;
    return style;
}

SectionLabel::Style SectionLabel::title(const QVColor &accent)
{
    Style style;
    style.textSize = 10.5;
    style.weight = QVFonts::Weight::semibold;
    style.ink = QVTheme::textSecondary;
    style.accent = accent;
    style.upperCased = false;
    style.spacing = 5;
    return style;
}

SectionLabel::SectionLabel(const QString &text, const QString &symbol, QWidget *parent)
    : SectionLabel(text, symbol, Style(), parent)
{}

SectionLabel::SectionLabel(const QString &text, const QString &symbol, const Style &style, QWidget *parent)
    : QWidget(parent), m_text(text), m_symbol(symbol), m_style(style)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QVAccessible::setText(this, shownText());
    // A one-line heading keeps the height of its text: a tight layout would otherwise clip it.
    QSizePolicy policy(QSizePolicy::Preferred, style.wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(style.wraps);
    setSizePolicy(policy);
}

void SectionLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    QVAccessible::setText(this, shownText());
    updateGeometry();
    update();
}

QString SectionLabel::shown(const QString &text, const Style &style)
{
    return style.upperCased ? text.toUpper() : text;
}

QFont SectionLabel::font(const Style &style)
{
    return QVFonts::font(style.textSize, style.weight, QVFonts::Design::rounded);
}

double SectionLabel::textOffset() const
{
    return symbolOffset(m_symbol, m_style);
}

// One pixel beyond the advance keeps the last glyph's soft edge inside the widget.
QSize SectionLabel::sizeHint() const
{
    const QFontMetricsF m(font(m_style));
    double height = m.height();
    if (!m_symbol.isEmpty())
        height = std::max(height, QVSymbols::sizeFor(symbolSize).height());
    return QSizeF(std::ceil(textOffset() + m.horizontalAdvance(shownText())) + 1, std::ceil(height)).toSize();
}

QSize SectionLabel::minimumSizeHint() const
{
    if (!m_style.wraps)
        return QWidget::minimumSizeHint();
    // A wrapping title may be as narrow as its longest word.
    const QFontMetricsF m(font(m_style));
    double widest = 0;
    for (const QString &word : shownText().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, m.horizontalAdvance(word));
    return QSize(int(std::ceil(textOffset() + widest)) + 1, sizeHint().height());
}

int SectionLabel::heightForWidth(int width) const
{
    if (!m_style.wraps)
        return sizeHint().height();
    const QFontMetricsF m(font(m_style));
    const double textWidth = std::max(1.0, width - textOffset());
    const QRectF box = m.boundingRect(QRectF(0, 0, textWidth, 1e6), wrapFlags, shownText());
    return std::max(sizeHint().height(), int(std::ceil(box.height())));
}

void SectionLabel::paint(QPainter &painter, const QRectF &rect, const QString &text, const QString &symbol,
                         const Style &style, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = style.ink.resolve(scheme);
    if (!symbol.isEmpty()) {
        const QSizeF s = QVSymbols::sizeFor(symbolSize);
        QVSymbols::draw(painter, QRectF(QPointF(rect.left(), rect.center().y() - s.height() / 2), s), symbol,
                        symbolSize, style.accent ? style.accent->resolve(scheme) : ink);
    }
    const double x = rect.left() + symbolOffset(symbol, style);
    painter.setFont(font(style));
    painter.setPen(ink);
    painter.drawText(QRectF(x, rect.top(), rect.right() - x, rect.height()),
                     style.wraps ? wrapFlags : lineFlags, shown(text, style));
    painter.restore();
}

void SectionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_text, m_symbol, m_style, QVAppearance::schemeOf(this));
}

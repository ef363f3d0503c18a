#include "views/main/PopoverParts.h"

#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

QVLabel *popover::text(const QString &content, double size, QVFonts::Weight weight, const QVColor &colour,
                       QWidget *parent, QVFonts::Design design)
{
    auto *label = new QVLabel(content, parent);
    label->setFont(QVFonts::font(size, weight, design));
    label->setForeground(colour);
    return label;
}

SymbolView::SymbolView(const QString &symbol, double size, const QVColor &colour, QWidget *parent)
    : QWidget(parent), m_symbol(symbol), m_size(size), m_colour(colour)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(QVSymbols::sizeFor(size).toSize() + QSize(1, 1));
}

void SymbolView::setSymbol(const QString &symbol, const QVColor &colour)
{
    if (symbol == m_symbol && colour == m_colour)
        return;
    m_symbol = symbol;
    m_colour = colour;
    update();
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QVSymbols::draw(painter, QRectF(rect()), m_symbol, m_size, m_colour.resolve(this));
}

SymbolBadge::SymbolBadge(double diameter, const QVColor &fill, const QString &symbol, double symbolSize,
                         const QVColor &colour, QWidget *parent)
    : QWidget(parent), m_fill(fill), m_symbol(symbol), m_symbolSize(symbolSize), m_colour(colour)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const int side = int(std::ceil(diameter));
    setFixedSize(side, side);
}

void SymbolBadge::setSymbol(const QString &symbol, const QVColor &colour)
{
    if (symbol == m_symbol && colour == m_colour)
        return;
    m_symbol = symbol;
    m_colour = colour;
    update();
}

void SymbolBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill.resolve(scheme));
    painter.drawEllipse(QRectF(rect()));
    QVSymbols::draw(painter, QRectF(rect()), m_symbol, m_symbolSize, m_colour.resolve(scheme));
}

MiddleElidedLabel::MiddleElidedLabel(const QFont &font, const QVColor &colour, QWidget *parent)
    : QWidget(parent), m_colour(colour)
{
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MiddleElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QString MiddleElidedLabel::shownText() const
{
    return QFontMetricsF(font()).elidedText(m_text, Qt::ElideMiddle, width());
}

QSize MiddleElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))), int(std::ceil(metrics.height())));
}

QSize MiddleElidedLabel::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void MiddleElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_colour.resolve(this));
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, shownText());
}

ActivitySpinner::ActivitySpinner(double diameter, const QVColor &colour, QWidget *parent)
    : QWidget(parent), m_colour(colour)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const int side = int(std::ceil(diameter));
    setFixedSize(side, side);
}

double ActivitySpinner::turnAt(qint64 ms)
{
    return double(ms % 1000) / 1000.0;
}

void ActivitySpinner::paint(QPainter &painter, const QRectF &rect, double turn, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = rect.center();
    const double radius = std::min(rect.width(), rect.height()) / 2;
    const int ticks = 12;
    const int lead = int(std::floor(turn * ticks)) % ticks;
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidthF(std::max(1.0, radius * 0.22));
    for (int i = 0; i < ticks; ++i) {
        // The leading tick is brightest; the others fade behind it.
        const int behind = (lead - i + ticks) % ticks;
        QColor c = colour;
        c.setAlphaF(colour.alphaF() * std::max(0.18, 1.0 - behind / double(ticks)));
        pen.setColor(c);
        painter.setPen(pen);
        const double angle = 2 * std::numbers::pi * i / ticks - std::numbers::pi / 2;
        const QPointF dir(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + dir * radius * 0.5, centre + dir * radius * 0.88);
    }
    painter.restore();
}

void ActivitySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), turnAt(QVClock::instance().nowMs()), m_colour.resolve(this));
    if (isVisible())
        QVClock::instance().requestFrame(this);
}

CapsuleButton::CapsuleButton(const QString &text, const Style &style, QWidget *parent)
    : QAbstractButton(parent), m_style(style)
{
    setText(text);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void CapsuleButton::setStyle(const Style &style)
{
    m_style = style;
    updateGeometry();
    update();
}

QSizeF CapsuleButton::labelSize(const QString &text, const Style &style)
{
    const QFontMetricsF metrics(QVFonts::font(style.textSize, style.textWeight, QVFonts::Design::rounded));
    double width = text.isEmpty() ? 0 : metrics.horizontalAdvance(text);
    double height = metrics.height();
    if (!style.symbol.isEmpty()) {
        const QSizeF s = QVSymbols::sizeFor(style.symbolSize);
        width += s.width() + (text.isEmpty() ? 0 : style.spacing);
        height = std::max(height, s.height());
    }
    return QSizeF(width + 2 * style.paddingH, height + 2 * style.paddingV);
}

QSize CapsuleButton::sizeHint() const
{
    const QSizeF s = labelSize(text(), m_style);
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

void CapsuleButton::paint(QPainter &painter, const QRectF &rect, const QString &text, const Style &style,
                          QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (style.fill)
        painter.fillPath(QVPaint::capsule(rect), style.fill->resolve(scheme));
    if (style.stroke)
        QVPaint::strokeInside(painter, rect, -1, style.strokeWidth, style.stroke->resolve(scheme));

    // The label is centred in whatever width the button is given.
    const QSizeF content = labelSize(text, style) - QSizeF(2 * style.paddingH, 2 * style.paddingV);
    const QColor ink = style.foreground.resolve(scheme);
    double x = rect.center().x() - content.width() / 2;
    if (!style.symbol.isEmpty()) {
        const QSizeF s = QVSymbols::sizeFor(style.symbolSize);
        QVSymbols::draw(painter, QRectF(QPointF(x, rect.center().y() - s.height() / 2), s), style.symbol,
                        style.symbolSize, ink);
        x += s.width() + (text.isEmpty() ? 0 : style.spacing);
    }
    if (!text.isEmpty()) {
        painter.setFont(QVFonts::font(style.textSize, style.textWeight, QVFonts::Design::rounded));
        painter.setPen(ink);
        painter.drawText(QRectF(x, rect.top(), std::max(0.0, rect.right() - x), rect.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    painter.restore();
}

void CapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.45);
    paint(painter, QRectF(rect()), text(), m_style, QVAppearance::schemeOf(this));
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        QVPaint::strokeInside(painter, QRectF(rect()), -1, 1.2, QVTheme::cyan.withOpacity(0.6).resolve(this));
    }
}

bool CapsuleButton::hitButton(const QPoint &pos) const
{
    return QVPaint::capsule(QRectF(rect())).contains(QPointF(pos));
}

CapsuleButton::Style popover::capsuleAction(const QString &symbol, double symbolSize, double textSize,
                                            double paddingH, double paddingV, double strokeWidth)
{
    CapsuleButton::Style style;
    style.symbol = symbol;
    style.symbolSize = symbolSize;
    style.textSize = textSize;
    style.textWeight = QVFonts::Weight::semibold;
    style.foreground = QVTheme::textSecondary;
    style.paddingH = paddingH;
    style.paddingV = paddingV;
    style.fill = QVTheme::controlFill;
    style.stroke = QVTheme::controlStroke;
    style.strokeWidth = strokeWidth;
    return style;
}

CapsuleButton::Style popover::plainText(double textSize, QVFonts::Weight weight, const QVColor &colour)
{
    CapsuleButton::Style style;
    style.textSize = textSize;
    style.textWeight = weight;
    style.foreground = colour;
    style.paddingH = 0;
    style.paddingV = 2;
    return style;
}

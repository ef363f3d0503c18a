#include "views/help/HelpPieces.h"

#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace helppieces {

QVLabel *label(const QString &text, double size, QVFonts::Weight weight, const QVColor &colour, bool wrap,
               QVFonts::Design design)
{
    auto *result = new QVLabel(text);
    result->setFont(QVFonts::font(size, weight, design));
    result->setForeground(colour);
    result->setWordWrap(wrap);
    return result;
}

} // namespace helppieces

HelpSymbol::HelpSymbol(const QString &symbol, double size, const QVColor &colour, QWidget *parent)
    : QWidget(parent), m_symbol(symbol), m_size(size), m_colour(colour)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HelpSymbol::setColour(const QVColor &colour)
{
    if (m_colour == colour)
        return;
    m_colour = colour;
    update();
}

void HelpSymbol::setFixedBoxWidth(double width)
{
    m_boxWidth = width;
    updateGeometry();
}

QSize HelpSymbol::sizeHint() const
{
    const QSizeF box = QVSymbols::sizeFor(m_size);
    return QSize(int(std::ceil(m_boxWidth.value_or(box.width()))), int(std::ceil(box.height())));
}

void HelpSymbol::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QVSymbols::draw(painter, QRectF(rect()), m_symbol, m_size, m_colour.resolve(this));
}

HelpHairline::HelpHairline(Qt::Orientation orientation, QWidget *parent) : QWidget(parent), m_orientation(orientation)
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void HelpHairline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF r(rect());
    const QRectF line = m_orientation == Qt::Horizontal ? QRectF(r.left(), r.top(), r.width(), 0.6)
                                                        : QRectF(r.left(), r.top(), 0.6, r.height());
    painter.fillRect(line, QVTheme::hairline.resolve(this));
}

HelpMonogram::HelpMonogram(const Style &style, QWidget *parent) : QWidget(parent), m_style(style)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const QMarginsF m = shadowMargins(style);
    setFixedSize(int(std::ceil(style.diameter + m.left() + m.right())),
                 int(std::ceil(style.diameter + m.top() + m.bottom())));
    setContentsMargins(m.toMargins());
}

QMarginsF HelpMonogram::shadowMargins(const Style &style)
{
    return style.shadow ? QVPaint::shadowMargins(8, QPointF(0, 3)) : QMarginsF();
}

void HelpMonogram::paint(QPainter &painter, const QRectF &circle, const Style &style, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (style.shadow) {
        QVPaint::shadow(painter, circle, circle.width() / 2, QVTheme::violet.withOpacity(0.26).resolve(scheme), 8,
                        QPointF(0, 3));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QVPaint::linear(circle.topLeft(), circle.bottomRight(),
                                     {QVTheme::cyan.withOpacity(style.opacity).resolve(scheme),
                                      QVTheme::violet.withOpacity(style.opacity).resolve(scheme)}));
    painter.drawEllipse(circle);
    painter.setFont(QVFonts::font(style.fontSize, QVFonts::Weight::bold, QVFonts::Design::rounded));
    painter.setPen(qvFixedColor(0xFFFFFF, 0.96));
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("OP"));
    painter.restore();
}

void HelpMonogram::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(contentsRect()).adjusted(0, 0, 0, 0), m_style, QVAppearance::schemeOf(this));
}

HelpCapsuleButton::HelpCapsuleButton(const QString &title, const Style &style, QWidget *parent)
    : QAbstractButton(parent), m_style(style)
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSizeF HelpCapsuleButton::capsuleSize(const QString &title, const Style &style)
{
    const QFontMetricsF metrics(QVFonts::font(style.titleSize, style.titleWeight, QVFonts::Design::rounded));
    double width = metrics.horizontalAdvance(title);
    double height = metrics.height();
    if (!style.symbol.isEmpty()) {
        const QSizeF symbol = QVSymbols::sizeFor(style.symbolSize);
        width += symbol.width() + style.spacing;
        height = std::max(height, symbol.height());
    }
    return QSizeF(width + style.padding.left() + style.padding.right(),
                  height + style.padding.top() + style.padding.bottom());
}

QSize HelpCapsuleButton::sizeHint() const
{
    const QSizeF size = capsuleSize(text(), m_style);
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void HelpCapsuleButton::paint(QPainter &painter, const QRectF &capsule, const QString &title, const Style &style,
                          QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(QVPaint::capsule(capsule), style.fill.resolve(scheme));
    QVPaint::strokeInside(painter, capsule, -1, style.strokeWidth, style.stroke.resolve(scheme));

    const QColor ink = style.foreground.resolve(scheme);
    const QRectF inner = capsule.marginsRemoved(style.padding);
    double x = inner.left();
    if (!style.symbol.isEmpty()) {
        const double symbolWidth = QVSymbols::sizeFor(style.symbolSize).width();
        QVSymbols::draw(painter, QRectF(x, capsule.top(), symbolWidth, capsule.height()), style.symbol,
                        style.symbolSize, ink);
        x += symbolWidth + style.spacing;
    }
    painter.setFont(QVFonts::font(style.titleSize, style.titleWeight, QVFonts::Design::rounded));
    painter.setPen(ink);
    painter.drawText(QRectF(x, capsule.top(), inner.right() - x + 1, capsule.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.restore();
}

void HelpCapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), text(), m_style, QVAppearance::schemeOf(this));
}

bool HelpCapsuleButton::hitButton(const QPoint &pos) const
{
    return QVPaint::capsule(QRectF(rect())).contains(QPointF(pos));
}

HelpWrapAnywhereLabel::HelpWrapAnywhereLabel(const QFont &font, const QVColor &colour, QWidget *parent)
    : QWidget(parent), m_colour(colour)
{
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void HelpWrapAnywhereLabel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

int HelpWrapAnywhereLabel::heightForWidth(int width) const
{
    const QFontMetricsF metrics(font());
    const QRectF box = metrics.boundingRect(QRectF(0, 0, std::max(width, 1), 1e6), flags, m_text);
    return int(std::ceil(std::max(box.height(), metrics.height())));
}

QSize HelpWrapAnywhereLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const int width = int(std::ceil(std::min(metrics.horizontalAdvance(m_text), 420.0)));
    return QSize(width, heightForWidth(width));
}

QSize HelpWrapAnywhereLabel::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.averageCharWidth() * 2)), int(std::ceil(metrics.height())));
}

void HelpWrapAnywhereLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(m_colour.resolve(this));
    painter.drawText(QRectF(rect()), flags, m_text);
}

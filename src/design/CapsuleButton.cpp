#include "design/CapsuleButton.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVButtonKeys.h"
#include "design/QVFocusOwner.h"
#include "design/QVFocusRing.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

CapsuleButton::Style CapsuleButton::action(const QString &symbol, double symbolSize, double textSize,
                                           double paddingH, double paddingV, double strokeWidth)
{
    Style style;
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

CapsuleButton::CapsuleButton(const QString &text, const Style &style, QWidget *parent)
    : QAbstractButton(parent), m_style(style)
{
    // Before the text: the program's focus owner, made at start-up, has Qt's mnemonics off, so that an
    // "&" in it grabs no shortcut; a button made before any (a view on its own) has one made now.
    QVFocusOwner::instance();
    QVAccessible::install();
    setText(text);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    QVFocusRing::follow(this);
    QVButtonKeys::install(this);
    applyStyle();
}

void CapsuleButton::setStyle(const Style &style)
{
    m_style = style;
    applyStyle();
    updateGeometry();
    update();
}

void CapsuleButton::applyStyle()
{
    setFocusPolicy(m_style.takesFocus ? Qt::TabFocus : Qt::NoFocus);
    setAttribute(Qt::WA_Hover, m_style.hoverFill.has_value());
    if (m_style.fixedSize)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
                          QVColorScheme scheme, bool hovered)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const std::optional<QVColor> &fill = hovered && style.hoverFill ? style.hoverFill : style.fill;
    if (fill)
        painter.fillPath(QVPaint::capsule(rect), fill->resolve(scheme));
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
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    }
    painter.restore();
}

void CapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.45);
    const bool hovered = isEnabled() && (underMouse() || isDown());
    paint(painter, QRectF(rect()), text(), m_style, QVAppearance::schemeOf(this), hovered);
    QVFocusRing::paintIfShown(painter, this, QRectF(rect()), -1);
}

bool CapsuleButton::hitButton(const QPoint &pos) const
{
    return QVPaint::capsule(QRectF(rect())).contains(QPointF(pos));
}

#include "views/help/HelpPieces.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QAccessible>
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

CapsuleButton::Style capsule()
{
    CapsuleButton::Style style;
    style.symbolSize = 7;
    style.textSize = 8;
    style.spacing = 3;
    style.paddingH = 7;
    style.paddingV = 4;
    style.strokeWidth = 0.7;
    style.fixedSize = true;
    return style;
}

} // namespace helppieces

HelpHairline::HelpHairline(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent), m_orientation(orientation)
{
    // Screen readers skip it: it only divides.
    QVAccessible::setDecorative(this);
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
    // Screen readers skip it: it repeats the name written beside it.
    QVAccessible::setDecorative(this);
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
        QVPaint::shadow(painter, circle, circle.width() / 2,
                        QVTheme::violet.withOpacity(0.26).resolve(scheme), 8, QPointF(0, 3));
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
    QVAccessible::setText(this, text); // painted, so told to screen readers here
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

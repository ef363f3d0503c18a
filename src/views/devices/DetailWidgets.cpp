#include "views/devices/DetailWidgets.h"

#include "design/QVAppearance.h"
#include "design/QVFocusRing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

PaintedBox::PaintedBox(double height, Painter painter, QWidget *parent)
    : QWidget(parent), m_painter(std::move(painter))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(int(std::ceil(height)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PaintedBox::setPainter(Painter painter)
{
    m_painter = std::move(painter);
    update();
}

void PaintedBox::paintEvent(QPaintEvent *)
{
    if (!m_painter)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter(painter, QRectF(rect()), QVAppearance::schemeOf(this));
}

TextButton::TextButton(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent)
    : QAbstractButton(parent), m_font(font), m_colour(colour)
{
    setText(text);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QVFocusRing::follow(this);
}

QSize TextButton::sizeHint() const
{
    const QFontMetricsF m(m_font);
    return QSizeF(std::ceil(m.horizontalAdvance(text())) + 4, std::ceil(m.height()) + 4).toSize();
}

void TextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QColor colour = m_colour.resolve(QVAppearance::schemeOf(this));
    if (isDown())
        colour.setAlphaF(colour.alphaF() * 0.6f);
    painter.setFont(m_font);
    painter.setPen(colour);
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
    QVFocusRing::paintIfShown(painter, this, QRectF(rect()), 4);
}

#include "views/devices/DetailWidgets.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

SymbolButton::SymbolButton(const QString &symbol, double size, const QVColor &colour, const QString &toolTip,
                           QWidget *parent)
    : QAbstractButton(parent), m_symbol(symbol), m_size(size), m_colour(colour)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QVPlainText::setToolTip(this, toolTip);
    setAccessibleName(toolTip);
}

QSize SymbolButton::sizeHint() const
{
    const QSizeF s = QVSymbols::sizeFor(m_size);
    return QSize(int(std::ceil(s.width())) + 4, int(std::ceil(s.height())) + 2);
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor colour = m_colour.resolve(QVAppearance::schemeOf(this));
    if (isDown())
        colour.setAlphaF(colour.alphaF() * 0.6f);
    QVSymbols::draw(painter, QRectF(rect()), m_symbol, m_size, colour);
}

PaintedBox::PaintedBox(double height, Painter painter, QWidget *parent) : QWidget(parent), m_painter(std::move(painter))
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

CardFrame::CardFrame(double radius, const QVColor &fill, const QVColor &border, QWidget *parent)
    : QWidget(parent), m_radius(radius), m_fill(fill), m_border(border)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void CardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    const QRectF r(rect());
    painter.fillPath(QVPaint::roundedRect(r, m_radius), m_fill.resolve(scheme));
    QVPaint::strokeInside(painter, r, m_radius, 0.8, m_border.resolve(scheme));
}

TextButton::TextButton(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent)
    : QAbstractButton(parent), m_font(font), m_colour(colour)
{
    setText(text);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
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
}

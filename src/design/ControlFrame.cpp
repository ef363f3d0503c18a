#include "design/ControlFrame.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"

#include <QPainter>

ControlFrame::Style ControlFrame::field(double radius, double lineWidth, bool focused)
{
    return Style{radius, lineWidth, QVTheme::sunken(0.18, std::nullopt),
                 focused ? QVTheme::cyan.withOpacity(0.42) : QVTheme::controlStroke};
}

ControlFrame::ControlFrame(double radius, double lineWidth, QWidget *parent)
    : ControlFrame(Style{radius, lineWidth}, parent)
{}

ControlFrame::ControlFrame(const Style &style, QWidget *parent) : QWidget(parent), m_style(style)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ControlFrame::setStyle(const Style &style)
{
    m_style = style;
    update();
}

void ControlFrame::paint(QPainter &painter, const QRectF &rect, const Style &style, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool round = style.radius < 0;
    painter.fillPath(round ? QVPaint::capsule(rect) : QVPaint::roundedRect(rect, style.radius),
                     style.fill.resolve(scheme));
    QVPaint::strokeInside(painter, rect, round ? -1 : style.radius, style.lineWidth,
                          style.stroke.resolve(scheme));
    painter.restore();
}

void ControlFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_style, QVAppearance::schemeOf(this));
}

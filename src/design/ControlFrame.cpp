#include "design/ControlFrame.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QPainter>

ControlFrame::ControlFrame(double radius, double lineWidth, QWidget *parent)
    : QWidget(parent), m_radius(radius), m_lineWidth(lineWidth)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ControlFrame::paint(QPainter &painter, const QRectF &rect, double radius, double lineWidth, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = radius < 0 ? QVPaint::capsule(rect) : QVPaint::roundedRect(rect, radius);
    painter.fillPath(shape, QVTheme::controlFill.resolve(scheme));
    QVPaint::strokeInside(painter, rect, radius < 0 ? -1 : radius, lineWidth, QVTheme::controlStroke.resolve(scheme));
    painter.restore();
}

void ControlFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_radius, m_lineWidth, QVAppearance::schemeOf(this));
}

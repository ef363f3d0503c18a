#include "design/QVFocusRing.h"

#include "design/QVAppearance.h"
#include "design/QVFocusOwner.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

bool QVFocusRing::shows(const QWidget *widget)
{
    return QVFocusOwner::instance().showsRing(widget);
}

void QVFocusRing::follow(QWidget *owner, QWidget *target)
{
    QVFocusOwner::instance().follow(owner, target);
}

void QVFocusRing::paintAboveChildren(QWidget *owner, double radius)
{
    QVFocusOwner::instance().paintAboveChildren(owner, radius);
}

namespace {

// `rect` with its edges moved to the nearest whole device pixels, where the painter only moves and scales.
QRectF onDevicePixels(const QPainter &painter, const QRectF &rect)
{
    const QTransform t = painter.deviceTransform();
    if (!t.isAffine() || t.m12() != 0 || t.m21() != 0 || t.m11() <= 0 || t.m22() <= 0)
        return rect;
    const QRectF device = t.mapRect(rect);
    const QRectF snapped(QPointF(std::round(device.left()), std::round(device.top())),
                         QPointF(std::round(device.right()), std::round(device.bottom())));
    return t.inverted().mapRect(snapped);
}

} // namespace

void QVFocusRing::paint(QPainter &painter, const QRectF &unsnapped, double radius, QVColorScheme scheme)
{
    const QRectF rect = onDevicePixels(painter, unsnapped);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QVPaint::strokeInside(painter, rect, radius, width, QVTheme::focusRing.resolve(scheme));
    const QRectF inner = rect.adjusted(width, width, -width, -width);
    if (inner.width() > 0 && inner.height() > 0)
        QVPaint::strokeInside(painter, inner, radius < 0 ? radius : std::max(0.0, radius - width), innerWidth,
                              QVTheme::focusRingInner.resolve(scheme));
    painter.restore();
}

void QVFocusRing::paintEllipse(QPainter &painter, const QRectF &unsnapped, QVColorScheme scheme)
{
    const QRectF rect = onDevicePixels(painter, unsnapped);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QVTheme::focusRing.resolve(scheme), width));
    painter.drawEllipse(rect.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    painter.setPen(QPen(QVTheme::focusRingInner.resolve(scheme), innerWidth));
    const double inset = width + innerWidth / 2; // the line just inside the ring, touching it
    painter.drawEllipse(rect.adjusted(inset, inset, -inset, -inset));
    painter.restore();
}

void QVFocusRing::paintIfShown(QPainter &painter, const QWidget *owner, const QRectF &rect, double radius)
{
    if (shows(owner))
        paint(painter, rect, radius, QVAppearance::schemeOf(owner));
}

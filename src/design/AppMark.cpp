#include "design/AppMark.h"

#include "design/QVAccessible.h"
#include "design/QVColor.h"
#include "design/QVPaint.h"
#include "design/QVShadowCaster.h"

#include <QHash>
#include <QPainter>

#include <cmath>

double AppMark::Geometry::arcWidth() const
{
    return std::max(0.115 * size, 1.4);
}
double AppMark::Geometry::dotDiameter() const
{
    return std::max(0.105 * size, 2.4);
}

QPointF AppMark::Geometry::dotOffset() const
{
    const double theta = 2.0 * M_PI * gaugeEnd;
    return QPointF(gaugeRadius * size * std::cos(theta), gaugeRadius * size * std::sin(theta));
}

AppMark::AppMark(double size, QWidget *parent) : AppMark(Geometry{size}, parent) {}

AppMark::AppMark(const Geometry &geometry, QWidget *parent) : QWidget(parent), m_geometry(geometry)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(QSizeF(geometry.size, geometry.size).toSize());
    QVAccessible::setDecorative(this);
    m_shadow = new QVShadowCaster(
        this, shadowMargins(geometry.size),
        [this](QPainter &painter, const QRectF &shape) { paintShadow(painter, shape, m_geometry); });
}

void AppMark::setShadowHost(QWidget *host)
{
    m_shadow->setHost(host);
}

QMarginsF AppMark::shadowMargins(double size)
{
    return QVPaint::shadowMargins(0.36 * size, QPointF(0, 0.12 * size));
}

QRectF AppMark::markRect() const
{
    return QRectF(0, 0, m_geometry.size, m_geometry.size);
}

QPainterPath AppMark::boltPath(const QRectF &r)
{
    const double w = r.width();
    const double h = r.height();
    QPainterPath path;
    path.moveTo(r.left() + 0.60 * w, r.top());
    path.lineTo(r.left() + 0.10 * w, r.top() + 0.58 * h);
    path.lineTo(r.left() + 0.43 * w, r.top() + 0.58 * h);
    path.lineTo(r.left() + 0.33 * w, r.bottom());
    path.lineTo(r.left() + 0.90 * w, r.top() + 0.38 * h);
    path.lineTo(r.left() + 0.54 * w, r.top() + 0.38 * h);
    path.closeSubpath();
    return path;
}

namespace {

// One layer of the mark drawn on its own transparent image (so it can cast a
// glow), in an image of `side` logical pixels at `dpr`.
QImage layerImage(double side, qreal dpr)
{
    QImage image(QSize(int(std::ceil(side * dpr)), int(std::ceil(side * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

void drawWithGlow(QPainter &target, const QImage &layer, const QColor &glow, double radius)
{
    target.drawImage(QPointF(0, 0), QVPaint::shadowOf(layer, glow, radius));
    target.drawImage(QPointF(0, 0), layer);
}

// The mark's two layers, each an image of side size + 2 × pad with the mark's square starting at
// (pad, pad): the shadow it casts, and the tile drawn over it.
struct MarkLayers {
    QImage shadow;
    QImage tile;
};

MarkLayers renderMark(const AppMark::Geometry &g, double pad, qreal dpr)
{
    const double s = g.size;
    const double side = s + 2 * pad;
    const QRectF tile(pad, pad, s, s);
    const QPointF centre = tile.center();
    const QPainterPath tileShape = QVPaint::roundedRect(tile, g.cornerRadius());

    QImage mark = layerImage(side, dpr);
    {
        QPainter p(&mark);
        p.setRenderHint(QPainter::Antialiasing);
        // 1. Tile and 2. sheen.
        p.fillPath(tileShape, QVPaint::linear(tile.topLeft(), tile.bottomRight(),
                                              {qvFixedColor(0x1B2647), qvFixedColor(0x080D1B)}));
        p.fillPath(tileShape,
                   QVPaint::radial(QPointF(tile.left() + 0.3 * s, tile.top() + 0.22 * s), 0, 0.85 * s,
                                   qvFixedColor(0x3A5FFF, 0.28), qvFixedColor(0x3A5FFF, 0)));

        // 3. Gauge: clockwise on screen from the rightmost point.
        QImage gauge = layerImage(side, dpr);
        {
            QPainter gp(&gauge);
            gp.setRenderHint(QPainter::Antialiasing);
            const double span = g.gaugeEnd - g.gaugeStart;
            QConicalGradient sweep(centre, -360.0 * g.gaugeEnd);
            sweep.setColorAt(0.0, qvFixedColor(0x8B6CFF));
            sweep.setColorAt(span / 2, qvFixedColor(0x2F7BFF));
            sweep.setColorAt(span, qvFixedColor(0x67F0FF));
            sweep.setColorAt(span + (1 - span) / 2 - 0.001, qvFixedColor(0x67F0FF));
            sweep.setColorAt(span + (1 - span) / 2, qvFixedColor(0x8B6CFF));
            sweep.setColorAt(1.0, qvFixedColor(0x8B6CFF));
            QPen pen(QBrush(sweep), g.arcWidth(), Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            gp.setPen(pen);
            const double r = g.gaugeRadius * s;
            gp.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), int(-360.0 * g.gaugeStart * 16),
                       int(-360.0 * span * 16));
        }
        drawWithGlow(p, gauge, qvFixedColor(0x4FE3F2, 0.35), 0.07 * s);

        // 4. End dot with its inner rim.
        QImage dot = layerImage(side, dpr);
        {
            QPainter dp(&dot);
            dp.setRenderHint(QPainter::Antialiasing);
            const double d = g.dotDiameter();
            const QRectF disc(centre + g.dotOffset() - QPointF(d / 2, d / 2), QSizeF(d, d));
            dp.setPen(Qt::NoPen);
            dp.setBrush(qvFixedColor(0x6FF2C4));
            dp.drawEllipse(disc);
            QVPaint::strokeInside(dp, disc, -1, std::max(0.008 * s, 0.4), qvFixedColor(0xFFFFFF, 0.35));
        }
        drawWithGlow(p, dot, qvFixedColor(0x57E3AD, 0.9), 0.07 * s);

        // 5. Bolt.
        QImage bolt = layerImage(side, dpr);
        {
            QPainter bp(&bolt);
            bp.setRenderHint(QPainter::Antialiasing);
            const QSizeF b = g.boltSize();
            const QRectF frame(centre - QPointF(b.width() / 2, b.height() / 2), b);
            bp.fillPath(AppMark::boltPath(frame),
                        QVPaint::linear(frame.topLeft(), frame.bottomLeft(),
                                        {qvFixedColor(0xFFFFFF), qvFixedColor(0xE8F6FF)}));
        }
        drawWithGlow(p, bolt, qvFixedColor(0x67F0FF, 0.45), 0.08 * s);

        // Rim over the tile.
        QVPaint::strokeInside(p, tile, g.cornerRadius(), std::max(0.012 * s, 0.6),
                              qvFixedColor(0xFFFFFF, 0.14));
    }

    QImage shadow = layerImage(side, dpr);
    {
        QPainter p(&shadow);
        p.drawImage(QPointF(0, 0.12 * s), QVPaint::shadowOf(mark, qvFixedColor(0x2F7BFF, 0.3), 0.36 * s));
    }
    return {shadow, mark};
}

} // namespace

namespace {

enum class MarkLayer { shadow, tile, both };

void paintLayers(QPainter &painter, const QRectF &rect, const AppMark::Geometry &geometry, MarkLayer which)
{
    // The mark never changes for a given geometry: render it once per size.
    static QHash<QString, MarkLayers> cache;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QMarginsF m = AppMark::shadowMargins(geometry.size);
    const double pad = std::max({m.left(), m.top(), m.right(), m.bottom()});
    const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                            .arg(geometry.size)
                            .arg(geometry.gaugeStart)
                            .arg(geometry.gaugeEnd)
                            .arg(geometry.gaugeRadius)
                            .arg(dpr);
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 32)
            cache.clear();
        it = cache.insert(key, renderMark(geometry, pad, dpr));
    }
    const double scale = rect.width() / geometry.size;
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(scale, scale);
    if (which != MarkLayer::tile)
        painter.drawImage(QPointF(-pad, -pad), it->shadow);
    if (which != MarkLayer::shadow)
        painter.drawImage(QPointF(-pad, -pad), it->tile);
    painter.restore();
}

} // namespace

void AppMark::paint(QPainter &painter, const QRectF &rect, const Geometry &geometry)
{
    paintLayers(painter, rect, geometry, MarkLayer::both);
}

void AppMark::paintShadow(QPainter &painter, const QRectF &rect, const Geometry &geometry)
{
    paintLayers(painter, rect, geometry, MarkLayer::shadow);
}

void AppMark::paintTile(QPainter &painter, const QRectF &rect, const Geometry &geometry)
{
    paintLayers(painter, rect, geometry, MarkLayer::tile);
}

void AppMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintTile(painter, markRect(), m_geometry);
}

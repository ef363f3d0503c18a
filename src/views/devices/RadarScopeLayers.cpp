#include "views/devices/RadarScopeLayers.h"

#include "design/Formatters.h"
#include "design/PowerPalette.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "views/devices/PowerGlyphs.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace radarscope {

QFont countFont()
{
    return QVFonts::font(26, QVFonts::Weight::bold, QVFonts::Design::rounded);
}
QFont captionFont()
{
    return QVFonts::font(8, QVFonts::Weight::bold, QVFonts::Design::rounded);
}
QFont waitingFont()
{
    return QVFonts::font(8.5, QVFonts::Weight::bold, QVFonts::Design::rounded);
}
QFont capsuleNameFont()
{
    return QVFonts::font(9.5, QVFonts::Weight::semibold, QVFonts::Design::rounded);
}
QFont capsuleWattsFont()
{
    return QVFonts::font(9.5, QVFonts::Weight::medium, QVFonts::Design::rounded);
}

QString wattsText(double watts)
{
    return Formatters::watts(watts) + QStringLiteral(" W");
}

QPixmap scopeBackground(double side, double dpr, QVColorScheme scheme)
{
    const QString key = QStringLiteral("qv.radar.scope:%1:%2:%3").arg(side).arg(dpr).arg(int(scheme));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const int px = int(std::ceil(side * dpr));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(side / 2, side / 2);

    // Glow.
    const QVColor glow = QVColor::adaptive(0x0B7E9F, 0x55D6FF, 0.06, 0.075);
    QColor clear = glow.resolve(scheme);
    clear.setAlpha(0);
    p.setPen(Qt::NoPen);
    p.setBrush(QVPaint::radial(c, 0, 0.44 * side, glow.resolve(scheme), clear));
    p.drawEllipse(c, 0.46 * side, 0.46 * side);

    // Range rings, dashed 2 on 6 off, stroked inside their edge.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        const double d = (0.27 + 0.22 * i) * side;
        const QVColor ink = QVTheme::surface(i == 3 ? 0.11 : 0.06, 1.8);
        QPen pen(ink.resolve(scheme), 0.8, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setDashPattern({2.0 / 0.8, 6.0 / 0.8});
        pen.setMiterLimit(10);
        p.setPen(pen);
        const double r = d / 2 - 0.4;
        p.drawEllipse(c, r, r);
    }

    // Crosshair.
    const QColor cross = QVTheme::surface(0.035, 2.0).resolve(scheme);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(c.x() - 0.3, c.y() - 0.44 * side, 0.6, 0.88 * side), cross);
    p.fillRect(QRectF(c.x() - 0.44 * side, c.y() - 0.3, 0.88 * side, 0.6), cross);
    p.end();
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// A resting or selected dot, drawn once per colour and kept.
QPixmap dotSprite(double watts, bool selected, double dpr)
{
    const double diameter = selected ? 9 : 7;
    const QRgb rgb = PowerPalette::color(watts).rgb();
    const QString key = QStringLiteral("qv.radar.dot:%1:%2:%3").arg(rgb).arg(int(selected)).arg(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const double side = PowerDot::paintSide(diameter);
    const int px = int(std::ceil(side * dpr));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    PowerDot::paint(p, QPointF(side / 2, side / 2), watts, selected ? 1.0 : 0.0, diameter,
                    QVColorScheme::dark);
    p.end();
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

namespace {

QColor cyanAt(QVColorScheme scheme, double opacity)
{
    QColor c = QVTheme::cyan.resolve(scheme);
    c.setAlphaF(float(opacity));
    return c;
}

// The wedge's conic gradient with its bright end at 12 o'clock, over a square of `pixels` device pixels
// centred on the scope: a frame turns it with the sweep instead of taking an arc tangent per pixel.
// Kept per size, pixel density, appearance and strength.
QImage wedgeRamp(int pixels, double dpr, QVColorScheme scheme, double opacity)
{
    struct Key {
        int pixels;
        double dpr;
        QVColorScheme scheme;
        double opacity;
        bool operator==(const Key &) const = default;
    };
    static QList<std::pair<Key, QImage>> kept;
    const Key key{pixels, dpr, scheme, opacity};
    for (const auto &[k, image] : std::as_const(kept))
        if (k == key)
            return image;
    QImage ramp(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    ramp.fill(Qt::transparent);
    {
        // In the gradient's frame its 0 lies on the bright end and positions grow clockwise on screen.
        QTransform frame;
        frame.translate(pixels / 2.0, pixels / 2.0);
        frame.rotate(-90.0);
        frame.scale(1, -1);
        QConicalGradient wedge(QPointF(0, 0), 0);
        const double span = wedgeSpan / 360.0;
        const double rest = 1.0 - span; // the arc outside the wedge
        // Outside the span the end colour carries on over the first half, the start colour over the second.
        wedge.setColorAt(0.0, cyanAt(scheme, opacity));
        wedge.setColorAt(rest / 2 - 1e-4, cyanAt(scheme, opacity));
        wedge.setColorAt(rest / 2, cyanAt(scheme, 0));
        wedge.setColorAt(rest, cyanAt(scheme, 0));
        wedge.setColorAt(rest + span / 2, cyanAt(scheme, 0.02));
        wedge.setColorAt(1.0, cyanAt(scheme, opacity));
        QBrush brush(wedge);
        brush.setTransform(frame);
        QPainter p(&ramp);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(ramp.rect(), brush);
    }
    if (kept.size() >= 8)
        kept.removeFirst();
    kept.append({key, ramp});
    return ramp;
}

} // namespace

// The wedge as a turned texture along an antialiased outline, for a painter that scales or turns.
void fillWedge(QPainter &painter, const QPointF &centre, double radius, const RadarScopeView::Sweep &sweep,
               QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (scheme == QVColorScheme::dark)
        painter.setCompositionMode(QPainter::CompositionMode_Plus);

    // Wedge: the kept ramp turned to the sweep's angle, one texture look-up per pixel.
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int pixels = int(std::ceil(2 * radius * dpr)) + 4;
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(sweep.wedgeEnd);
    turn.scale(1 / dpr, 1 / dpr);
    turn.translate(-pixels / 2.0, -pixels / 2.0);
    QBrush brush(wedgeRamp(pixels, dpr, scheme, sweep.wedgeOpacity));
    brush.setTransform(turn);
    // Only where the gradient has colour is filled: the wedge behind the beam, and ahead of it half of
    // the remaining arc, where the gradient carries the wedge's end colour on. That even tint is filled
    // with the plain colour. The two sectors share the beam's edge, where both have the same colour.
    // Their rims' corners sit at whole multiples of a degree and a half, so the rim's soft edge comes
    // out the same in every frame and a frame need not repaint it.
    const double ahead = (360.0 - wedgeSpan) / 2.0;
    constexpr double step = 1.5;
    auto sector = [&](double from, double to) {
        auto rim = [&](double degrees) {
            const double radians = qDegreesToRadians(degrees);
            return centre + QPointF(std::sin(radians), -std::cos(radians)) * radius;
        };
        QPolygonF polygon;
        polygon << centre << rim(from);
        for (double angle = std::floor(from / step + 1) * step; angle < to; angle += step)
            polygon << rim(angle);
        polygon << rim(to);
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        return path;
    };
    painter.setPen(Qt::NoPen);
    painter.fillPath(sector(sweep.wedgeStart - 1.0, sweep.beamAngle), brush);
    painter.fillPath(sector(sweep.beamAngle, sweep.beamAngle + ahead), cyanAt(scheme, sweep.wedgeOpacity));
    painter.restore();
}

void paintSweep(QPainter &painter, const QPointF &centre, double radius, const RadarScopeView::Sweep &sweep,
                QVColorScheme scheme, const QRegion &area)
{
    if (!paintWedgeByPixels(painter, centre, radius, sweep, scheme, area))
        fillWedge(painter, centre, radius, sweep, scheme);

    // Beam, from the centre to the rim.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    painter.rotate(sweep.beamAngle);
    painter.fillRect(QRectF(-0.5, -radius, 1, radius),
                     QVPaint::linear(QPointF(0, 0), QPointF(0, -radius),
                                     {cyanAt(scheme, 0), cyanAt(scheme, sweep.beamOpacity)}));
    painter.restore();
}

void paintCentreLabel(QPainter &painter, const QPointF &centre, int count, QVColorScheme scheme)
{
    painter.save();
    if (count == 0) {
        const QSizeF symbol = QVSymbols::sizeFor(17);
        const QFontMetricsF m(waitingFont());
        const double top = RadarScopeView::centreLabelBox(centre, 0).top();
        QVSymbols::draw(painter,
                        QRectF(centre.x() - symbol.width() / 2, top, symbol.width(), symbol.height()),
                        QStringLiteral("dot.radiowaves.left.and.right"), 17,
                        QVTheme::cyan.withOpacity(0.55).resolve(scheme));
        painter.setFont(waitingFont());
        painter.setPen(QVTheme::textTertiary.resolve(scheme));
        painter.drawText(QRectF(centre.x() - 80, top + symbol.height() + 5, 160, m.height()), Qt::AlignCenter,
                         QStringLiteral("EN ATTENTE"));
    } else {
        const QFontMetricsF big(countFont());
        const QFontMetricsF small(captionFont());
        const double top = RadarScopeView::centreLabelBox(centre, count).top();
        painter.setFont(countFont());
        painter.setPen(QVTheme::textPrimary.resolve(scheme));
        painter.drawText(QRectF(centre.x() - 80, top, 160, big.height()), Qt::AlignCenter,
                         QString::number(count));
        painter.setFont(captionFont());
        painter.setPen(QVTheme::textTertiary.resolve(scheme));
        painter.drawText(QRectF(centre.x() - 80, top + big.height() + 1, 160, small.height()),
                         Qt::AlignCenter,
                         count == 1 ? QStringLiteral("APPAREIL") : QStringLiteral("APPAREILS"));
    }
    painter.restore();
}

void paintCapsule(QPainter &painter, const Device &device, const QPointF &dot, const QSizeF &viewSize,
                  double opacity, QVColorScheme scheme)
{
    if (opacity <= 0.0)
        return;
    const text::Fitted name = RadarScopeView::capsuleName(device, viewSize.width());
    const QString watts = wattsText(device.power.averageWatts);
    const double nameWidth = QFontMetricsF(capsuleNameFont()).horizontalAdvance(name.text());
    const double wattsWidth = QFontMetricsF(capsuleWattsFont()).horizontalAdvance(watts);
    const QRectF capsule =
        RadarScopeView::capsuleRect(dot, RadarScopeView::capsuleSize(device, viewSize.width()), viewSize);
    const QPointF c = capsule.center();
    const double height = capsule.height();

    painter.save();
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    QVPaint::shadow(painter, capsule, height / 2, QVTheme::shadow(0.4).resolve(scheme), 8, QPointF(0, 3));
    QVPaint::glassMaterial(painter, QVPaint::capsule(capsule), false, scheme);
    QVPaint::strokeInside(painter, capsule, -1, 0.8, QVTheme::controlStroke.resolve(scheme));
    double x = capsule.left() + 8;
    painter.setPen(Qt::NoPen);
    painter.setBrush(PowerPalette::color(device.power.averageWatts));
    painter.drawEllipse(QRectF(x, c.y() - 2.5, 5, 5));
    x += 10;
    painter.setFont(capsuleNameFont());
    painter.setPen(QVTheme::textPrimary.resolve(scheme));
    QVPlainText::draw(painter, QRectF(x, capsule.top(), nameWidth + 1, height),
                      Qt::AlignVCenter | Qt::AlignLeft, name);
    x += nameWidth + 5;
    painter.setFont(capsuleWattsFont());
    painter.setPen(QVTheme::textSecondary.resolve(scheme));
    painter.drawText(QRectF(x, capsule.top(), wattsWidth + 1, height), Qt::AlignVCenter | Qt::AlignLeft,
                     watts);
    painter.restore();
}

void paintUnder(QPainter &painter, const QSizeF &size, const Frame &frame, QVColorScheme scheme)
{
    const RadarScopeView::Geometry g = RadarScopeView::geometryFor(size);
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF origin(g.centre.x() - g.side / 2, g.centre.y() - g.side / 2);
    painter.drawPixmap(origin, scopeBackground(g.side, dpr, scheme));
    paintSweep(painter, g.centre, g.maxRadius, RadarScopeView::sweepAt(frame.seconds, frame.scanning),
               scheme);
}

void paintOver(QPainter &painter, const QSizeF &size, const Frame &frame, QVColorScheme scheme)
{
    const RadarScopeView::Geometry g = RadarScopeView::geometryFor(size);
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    paintCentreLabel(painter, g.centre, frame.count, scheme);

    // Dots: the selected one above the others.
    auto drawDot = [&](const DotFrame &dot) {
        const double w = dot.device->power.averageWatts;
        if (dot.appear >= 1.0 && (dot.selection == 0.0 || dot.selection == 1.0)) {
            const QPixmap sprite = dotSprite(w, dot.selection == 1.0, dpr);
            const QSizeF s = QSizeF(sprite.size()) / sprite.devicePixelRatio();
            painter.drawPixmap(QPointF(dot.centre.x() - s.width() / 2, dot.centre.y() - s.height() / 2),
                               sprite);
            return;
        }
        painter.save();
        painter.setOpacity(std::clamp(dot.appear, 0.0, 1.0));
        painter.translate(dot.centre);
        const double scale = 0.6 + 0.4 * dot.appear;
        painter.scale(scale, scale);
        PowerDot::paint(painter, QPointF(), w, dot.selection, 7 + 2 * dot.selection, scheme);
        painter.restore();
    };
    const DotFrame *selected = nullptr;
    for (const DotFrame &dot : frame.dots) {
        if (frame.selectedID && dot.device->id() == *frame.selectedID && !selected) {
            selected = &dot;
            continue;
        }
        drawDot(dot);
    }
    if (selected)
        drawDot(*selected);

    // Capsules over every dot: the selected device always, a hovered one too.
    for (const DotFrame &dot : frame.dots)
        paintCapsule(painter, *dot.device, dot.centre, size, dot.capsule, scheme);
}

void paintFrame(QPainter &painter, const QSizeF &size, const Frame &frame, QVColorScheme scheme)
{
    paintUnder(painter, size, frame, scheme);
    paintOver(painter, size, frame, scheme);
}

} // namespace radarscope

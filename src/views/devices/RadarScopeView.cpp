#include "views/devices/RadarScopeView.h"

#include "design/Formatters.h"
#include "design/PowerPalette.h"
#include "design/QVAppearance.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "design/QVUnderlay.h"
#include "views/devices/MotionTicker.h"
#include "views/devices/PowerGlyphs.h"

#include <QConicalGradient>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr double wedgeSpan = 62.0;
constexpr double hitDiameter = 28.0;

QFont countFont() { return QVFonts::font(26, QVFonts::Weight::bold, QVFonts::Design::rounded); }
QFont captionFont() { return QVFonts::font(8, QVFonts::Weight::bold, QVFonts::Design::rounded); }
QFont waitingFont() { return QVFonts::font(8.5, QVFonts::Weight::bold, QVFonts::Design::rounded); }
QFont capsuleNameFont() { return QVFonts::font(9.5, QVFonts::Weight::semibold, QVFonts::Design::rounded); }
QFont capsuleWattsFont() { return QVFonts::font(9.5, QVFonts::Weight::medium, QVFonts::Design::rounded); }

QString wattsText(double watts) { return Formatters::watts(watts) + QStringLiteral(" W"); }

// What one frame shows of one dot.
struct DotFrame {
    const Device *device;
    QPointF centre;
    double selection; // 0 plain … 1 selected
    double appear;    // 0 … 1: fade and scale from 0.6
    double capsule;   // opacity of its capsule, 0 for none
};

struct Frame {
    QList<DotFrame> dots; // in list order, then the dots fading out
    std::optional<QString> selectedID;
    double seconds = 0;
    bool scanning = false;
    int count = 0;
};

// Glow, rings and crosshair: they depend on neither time nor devices, so they are drawn once per size.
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
    PowerDot::paint(p, QPointF(side / 2, side / 2), watts, selected ? 1.0 : 0.0, diameter, QVColorScheme::dark);
    p.end();
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void paintSweep(QPainter &painter, const QPointF &centre, double radius, const RadarScopeView::Sweep &sweep,
                QVColorScheme scheme)
{
    const QColor cyan = QVTheme::cyan.resolve(scheme);
    auto cyanAt = [&cyan](double opacity) {
        QColor c = cyan;
        c.setAlphaF(float(opacity));
        return c;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (scheme == QVColorScheme::dark)
        painter.setCompositionMode(QPainter::CompositionMode_Plus);

    // Wedge. In the gradient's frame its 0 lies on the beam and positions grow clockwise on screen.
    QTransform frame;
    frame.translate(centre.x(), centre.y());
    frame.rotate(sweep.wedgeEnd - 90.0);
    frame.scale(1, -1);
    QConicalGradient wedge(QPointF(0, 0), 0);
    const double span = wedgeSpan / 360.0;
    const double rest = 1.0 - span; // the arc outside the wedge
    // Outside the span the end colour carries on over the first half, the start colour over the second.
    wedge.setColorAt(0.0, cyanAt(sweep.wedgeOpacity));
    wedge.setColorAt(rest / 2 - 1e-4, cyanAt(sweep.wedgeOpacity));
    wedge.setColorAt(rest / 2, cyanAt(0));
    wedge.setColorAt(rest, cyanAt(0));
    wedge.setColorAt(rest + span / 2, cyanAt(0.02));
    wedge.setColorAt(1.0, cyanAt(sweep.wedgeOpacity));
    QBrush brush(wedge);
    brush.setTransform(frame);
    // Only where the gradient has colour is filled: the wedge behind the beam, and ahead of it half of
    // the remaining arc, where the gradient carries the wedge's end colour on. That even tint is filled
    // with the plain colour: a gradient look-up costs an arc tangent per pixel. The two sectors share
    // the beam's edge, where both have the same colour. Their rims' corners sit at whole multiples of a
    // degree and a half, so the rim's soft edge comes out the same in every frame and a frame need not
    // repaint it.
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
    painter.fillPath(sector(sweep.beamAngle, sweep.beamAngle + ahead), cyanAt(sweep.wedgeOpacity));
    painter.restore();

    // Beam, from the centre to the rim.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    painter.rotate(sweep.beamAngle);
    painter.fillRect(QRectF(-0.5, -radius, 1, radius),
                     QVPaint::linear(QPointF(0, 0), QPointF(0, -radius), {cyanAt(0), cyanAt(sweep.beamOpacity)}));
    painter.restore();
}

void paintCentreLabel(QPainter &painter, const QPointF &centre, int count, QVColorScheme scheme)
{
    painter.save();
    if (count == 0) {
        const QSizeF symbol = QVSymbols::sizeFor(17);
        const QFontMetricsF m(waitingFont());
        const double top = RadarScopeView::centreLabelBox(centre, 0).top();
        QVSymbols::draw(painter, QRectF(centre.x() - symbol.width() / 2, top, symbol.width(), symbol.height()),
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
        painter.drawText(QRectF(centre.x() - 80, top, 160, big.height()), Qt::AlignCenter, QString::number(count));
        painter.setFont(captionFont());
        painter.setPen(QVTheme::textTertiary.resolve(scheme));
        painter.drawText(QRectF(centre.x() - 80, top + big.height() + 1, 160, small.height()), Qt::AlignCenter,
                         count == 1 ? QStringLiteral("APPAREIL") : QStringLiteral("APPAREILS"));
    }
    painter.restore();
}

void paintCapsule(QPainter &painter, const Device &device, const QPointF &dot, const QSizeF &viewSize,
                  const QRectF &keepClear, double opacity, QVColorScheme scheme)
{
    if (opacity <= 0.0)
        return;
    const QString name = device.displayName();
    const QString watts = wattsText(device.power.averageWatts);
    const double nameWidth = QFontMetricsF(capsuleNameFont()).horizontalAdvance(name);
    const double wattsWidth = QFontMetricsF(capsuleWattsFont()).horizontalAdvance(watts);
    const QRectF capsule = RadarScopeView::capsuleRect(dot, RadarScopeView::capsuleSize(device), viewSize, keepClear);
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
    painter.drawText(QRectF(x, capsule.top(), nameWidth + 1, height), Qt::AlignVCenter | Qt::AlignLeft, name);
    x += nameWidth + 5;
    painter.setFont(capsuleWattsFont());
    painter.setPen(QVTheme::textSecondary.resolve(scheme));
    painter.drawText(QRectF(x, capsule.top(), wattsWidth + 1, height), Qt::AlignVCenter | Qt::AlignLeft, watts);
    painter.restore();
}

// The scope and the sweep: what moves on every frame.
void paintUnder(QPainter &painter, const QSizeF &size, const Frame &frame, QVColorScheme scheme)
{
    const RadarScopeView::Geometry g = RadarScopeView::geometryFor(size);
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF origin(g.centre.x() - g.side / 2, g.centre.y() - g.side / 2);
    painter.drawPixmap(origin, scopeBackground(g.side, dpr, scheme));
    paintSweep(painter, g.centre, g.maxRadius, RadarScopeView::sweepAt(frame.seconds, frame.scanning), scheme);
}

// Everything above the sweep: the centre label, the dots and the capsules.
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
            painter.drawPixmap(QPointF(dot.centre.x() - s.width() / 2, dot.centre.y() - s.height() / 2), sprite);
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

    // Capsules above every dot: the selected device always, a hovered one too. Neither covers the
    // number and caption in the centre.
    const QRectF centreLabel = RadarScopeView::centreLabelBox(g.centre, frame.count);
    for (const DotFrame &dot : frame.dots)
        paintCapsule(painter, *dot.device, dot.centre, size, centreLabel, dot.capsule, scheme);
}

void paintFrame(QPainter &painter, const QSizeF &size, const Frame &frame, QVColorScheme scheme)
{
    paintUnder(painter, size, frame, scheme);
    paintOver(painter, size, frame, scheme);
}

} // namespace

RadarScopeView::RadarScopeView(QWidget *parent)
    : QWidget(parent), m_sweepSeconds(MotionTicker::referenceSeconds()), m_underlay(new QVUnderlay(this))
{
    // Translucent until its picture of what lies beneath is ready, then opaque (see QVUnderlay).
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&QVClock::instance(), &QVClock::reduceMotionChanged, this, [this] { update(); });
}

RadarScopeView::Geometry RadarScopeView::geometryFor(const QSizeF &size)
{
    const double side = std::min(size.width(), size.height());
    return Geometry{size.width(), side, QPointF(size.width() / 2, size.height() / 2), 0.44 * side};
}

qint64 RadarScopeView::lastOctet(const QString &deviceID)
{
    const QStringList pieces = deviceID.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QString last = pieces.isEmpty() ? QStringLiteral("1") : pieces.last();
    // Only plain decimal digits, with an optional sign, read as a number (no spaces, no hex).
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(last).hasMatch())
        return 1;
    bool ok = false;
    const qint64 value = last.toLongLong(&ok, 10);
    return ok ? value : 1;
}

QPointF RadarScopeView::dotPosition(const QString &deviceID, int index, int count, const QPointF &centre,
                                    double maxRadius)
{
    const int n = std::max(1, count);
    const qint64 octet = lastOctet(deviceID);
    const qint64 k = qint64((__int128(octet) * 37 + __int128(index) * 13) % 100); // sign of the dividend
    const double angle = double(index) / n * 2.0 * M_PI + 0.55;
    const double distance = (double(k) / 100.0 * 0.33 + 0.53) * maxRadius;
    return QPointF(centre.x() + std::cos(angle) * distance, centre.y() + std::sin(angle) * distance);
}

QPointF RadarScopeView::dotPosition(const QList<Device> &devices, const Device &device, const QPointF &centre,
                                    double maxRadius)
{
    int index = 0;
    for (int i = 0; i < devices.size(); ++i) {
        if (devices[i].id() == device.id()) {
            index = i;
            break;
        }
    }
    return dotPosition(device.id(), index, int(devices.size()), centre, maxRadius);
}

RadarScopeView::Sweep RadarScopeView::sweepAt(double seconds, bool scanning)
{
    const double period = scanning ? 2.6 : 9.0;
    double rem = std::fmod(seconds, period);
    if (rem < 0)
        rem += period;
    const double theta = rem / period * 360.0;
    return Sweep{period, theta, theta, theta - wedgeSpan, theta, scanning ? 0.2 : 0.1, scanning ? 0.75 : 0.35};
}

QRectF RadarScopeView::sectorBounds(const Geometry &g, double from, double to)
{
    // The sector's corners: the centre, both ends of its arc and every quarter of the circle it passes.
    auto rim = [&g](double degrees) {
        const double radians = qDegreesToRadians(degrees);
        return g.centre + QPointF(std::sin(radians), -std::cos(radians)) * g.maxRadius;
    };
    double left = g.centre.x(), right = left, top = g.centre.y(), bottom = top;
    auto include = [&](const QPointF &p) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    };
    include(rim(from));
    include(rim(to));
    for (double quarter = std::ceil(from / 90.0) * 90.0; quarter < to; quarter += 90.0)
        include(rim(quarter));
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-3, -3, 3, 3);
}

QRegion RadarScopeView::sweepChange(const Geometry &g, const Sweep &from, const Sweep &to)
{
    // Between two frames the picture changes over the wedge and the beam, and along the leading edge of
    // the even tint ahead of the beam, half the remaining arc further on; the tint between is the same.
    double end = to.beamAngle;
    while (end < from.beamAngle)
        end += 360.0;
    if (end - from.beamAngle >= 360.0 - wedgeSpan)
        return QRegion(sectorBounds(g, 0, 360).toAlignedRect());
    const double ahead = (360.0 - wedgeSpan) / 2.0;
    QRegion region(sectorBounds(g, from.wedgeStart - 1.0, end + 1.0).toAlignedRect());
    region += sectorBounds(g, from.beamAngle + ahead - 1.0, end + ahead + 1.0).toAlignedRect();
    return region;
}

QPointF RadarScopeView::capsuleCentre(const QPointF &dot, double width)
{
    return QPointF(std::min(std::max(70.0, dot.x()), width - 70.0), std::max(26.0, dot.y() - 32.0));
}

QRectF RadarScopeView::centreLabelBox(const QPointF &centre, int count)
{
    QSizeF box;
    if (count == 0) {
        const QSizeF symbol = QVSymbols::sizeFor(17);
        const QFontMetricsF caption(waitingFont());
        box = QSizeF(std::max(symbol.width(), caption.horizontalAdvance(QStringLiteral("EN ATTENTE"))),
                     symbol.height() + 5 + caption.height());
    } else {
        const QFontMetricsF big(countFont());
        const QFontMetricsF small(captionFont());
        box = QSizeF(std::max(big.horizontalAdvance(QString::number(count)),
                              small.horizontalAdvance(count == 1 ? QStringLiteral("APPAREIL") : QStringLiteral("APPAREILS"))),
                     big.height() + 1 + small.height());
    }
    return QRectF(centre.x() - box.width() / 2, centre.y() - box.height() / 2, box.width(), box.height());
}

QSizeF RadarScopeView::capsuleSize(const Device &device)
{
    const QFontMetricsF nameMetrics(capsuleNameFont());
    const QFontMetricsF wattsMetrics(capsuleWattsFont());
    const double content = 5 + 5 + nameMetrics.horizontalAdvance(device.displayName()) + 5 +
                           wattsMetrics.horizontalAdvance(wattsText(device.power.averageWatts));
    return QSizeF(content + 16, std::max(nameMetrics.height(), wattsMetrics.height()) + 8);
}

QRectF RadarScopeView::capsuleRect(const QPointF &dot, const QSizeF &capsule, const QSizeF &viewSize,
                                   const QRectF &keepClear)
{
    // The gap leaves room for the capsule's rim and the top of its shadow.
    const QRectF clear = keepClear.adjusted(-3, -3, 3, 3);
    // A long name's capsule is shifted inward at the scope's edges, so none of it is cut off; one
    // wider than the scope is centred in it.
    auto boxAt = [&capsule, &viewSize](const QPointF &c) {
        QRectF box(c.x() - capsule.width() / 2, c.y() - capsule.height() / 2, capsule.width(), capsule.height());
        const double room = viewSize.width() - 2 * capsuleEdgeInset;
        if (box.width() >= room)
            box.moveLeft((viewSize.width() - box.width()) / 2);
        else if (box.left() < capsuleEdgeInset)
            box.moveLeft(capsuleEdgeInset);
        else if (box.right() > viewSize.width() - capsuleEdgeInset)
            box.moveRight(viewSize.width() - capsuleEdgeInset);
        return box;
    };
    auto covered = [&clear](const QRectF &box) {
        const QRectF overlap = box.intersected(clear);
        return overlap.isValid() ? overlap.width() * overlap.height() : 0.0;
    };
    const QRectF above = boxAt(capsuleCentre(dot, viewSize.width()));
    const double coveredAbove = covered(above);
    if (coveredAbove == 0.0)
        return above;
    const QPointF belowCentre(above.center().x(), std::max(26.0, std::min(dot.y() + 32.0, viewSize.height() - 26.0)));
    const QRectF below = boxAt(belowCentre);
    return covered(below) < coveredAbove ? below : above;
}

QString RadarScopeView::dotToolTip(const Device &device)
{
    return device.displayName() + QStringLiteral(" · ") + wattsText(device.power.averageWatts);
}

void RadarScopeView::setDevices(const QList<Device> &devices)
{
    QStringList oldIDs, newIDs;
    for (const Device &d : m_devices)
        oldIDs << d.id();
    for (const Device &d : devices)
        newIDs << d.id();

    if (oldIDs != newIDs) {
        // Every dot moves from where it is now to its new place; new dots fade and grow in, the
        // dots of devices that left fade and shrink out where they are.
        QHash<QString, DotMotion> motion;
        const int oldCount = int(m_devices.size());
        const double listProgress = m_listMotion.isRunning() ? m_listMotion.value() : 1.0;
        QList<LeavingDot> leaving;
        for (const LeavingDot &dot : std::as_const(m_leaving)) {
            const double shown = std::clamp(dot.from * (1.0 - listProgress), 0.0, 1.0);
            if (shown > 0.0 && !newIDs.contains(dot.device.id()))
                leaving.append({dot.device, dot.offset, dot.selection, dot.capsule, shown});
        }
        for (auto it = m_firstIndex.constBegin(); it != m_firstIndex.constEnd(); ++it) {
            if (newIDs.contains(it.key()))
                continue;
            const auto m = m_motion.constFind(it.key());
            const double selection = m != m_motion.constEnd() ? m->selection.value()
                                     : m_selectedID && *m_selectedID == it.key() ? 1.0 : 0.0;
            const bool appearing = m != m_motion.constEnd() && m->appearing && m_listMotion.isRunning();
            leaving.append({m_devices[*it], animatedOffset(it.key(), *it, oldCount), selection,
                            capsuleOpacity(it.key(), selection), appearing ? std::clamp(listProgress, 0.0, 1.0) : 1.0});
        }
        m_leaving = leaving;
        for (int i = 0; i < newIDs.size(); ++i) {
            const QString &id = newIDs[i];
            if (motion.contains(id))
                continue;
            DotMotion m;
            if (auto it = m_firstIndex.constFind(id); it != m_firstIndex.constEnd()) {
                m.from = animatedOffset(id, *it, oldCount);
                m.selection = m_motion.value(id).selection;
            } else {
                m.appearing = true;
                m.selection.reset(m_selectedID && *m_selectedID == id ? 1.0 : 0.0);
            }
            motion.insert(id, m);
        }
        m_motion = motion;
        m_listMotion.reset(0.0);
        m_listMotion.setTarget(1.0, QVTransition::Curve::spring, 0.45, 0.82);
    }
    m_devices = devices;
    m_firstIndex.clear();
    // Walking backwards leaves each id at its first place in the list.
    for (int i = int(m_devices.size()) - 1; i >= 0; --i)
        m_firstIndex.insert(m_devices[i].id(), i);
    if (m_hoveredID && !m_firstIndex.contains(*m_hoveredID))
        m_hoveredID.reset();
    ++m_overStamp;
    update();
}

void RadarScopeView::setCoverTint(const QColor &tint)
{
    if (tint == m_coverTint)
        return;
    m_coverTint = tint;
    update();
}

bool RadarScopeView::isOpaqueOverUnderlay() const
{
    return m_underlay->isReady();
}

void RadarScopeView::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return;
    m_scanning = scanning;
    update();
}

void RadarScopeView::setSelectedDeviceID(const std::optional<QString> &deviceID)
{
    if (deviceID == m_selectedID)
        return;
    if (m_selectedID && m_motion.contains(*m_selectedID))
        m_motion[*m_selectedID].selection.setTarget(0.0, QVTransition::Curve::spring, 0.3, 0.7);
    m_selectedID = deviceID;
    if (m_selectedID) {
        DotMotion &m = m_motion[*m_selectedID];
        m.selection.setTarget(1.0, QVTransition::Curve::spring, 0.3, 0.7);
    }
    ++m_overStamp;
    update();
}

QPointF RadarScopeView::animatedOffset(const QString &id, int index, int count) const
{
    const QPointF target = dotPosition(id, index, count, QPointF(), 1.0);
    const auto it = m_motion.constFind(id);
    if (it == m_motion.constEnd() || it->appearing || !m_listMotion.isRunning())
        return target;
    const double t = m_listMotion.value();
    return it->from + (target - it->from) * t;
}

std::optional<QPointF> RadarScopeView::dotCentre(const QString &deviceID) const
{
    const auto it = m_firstIndex.constFind(deviceID);
    if (it == m_firstIndex.constEnd())
        return std::nullopt;
    const Geometry g = geometryFor(QSizeF(size()));
    return g.centre + animatedOffset(deviceID, *it, int(m_devices.size())) * g.maxRadius;
}

std::optional<QString> RadarScopeView::deviceAt(const QPointF &point) const
{
    auto hits = [&](const QString &id) {
        const auto c = dotCentre(id);
        return c && QLineF(*c, point).length() <= hitDiameter / 2;
    };
    if (m_selectedID && hits(*m_selectedID))
        return m_selectedID;
    for (int i = int(m_devices.size()) - 1; i >= 0; --i) {
        const QString &id = m_devices[i].id();
        if (m_firstIndex.value(id) == i && hits(id))
            return id;
    }
    return std::nullopt;
}

double RadarScopeView::capsuleOpacity(const QString &id, double selection) const
{
    double opacity = std::clamp(selection, 0.0, 1.0);
    if (m_hoveredID && *m_hoveredID == id)
        opacity = std::max(opacity, m_hoverFade.value());
    if (m_unhoveredID && *m_unhoveredID == id)
        opacity = std::max(opacity, m_unhoverFade.value());
    return opacity;
}

double RadarScopeView::capsuleOpacity(const QString &deviceID) const
{
    const auto m = m_motion.constFind(deviceID);
    const double selection = m != m_motion.constEnd() && m->selection.isRunning() ? m->selection.value()
                             : m_selectedID && *m_selectedID == deviceID             ? 1.0
                                                                                    : 0.0;
    return capsuleOpacity(deviceID, selection);
}

void RadarScopeView::setHovered(const std::optional<QString> &id)
{
    if (id == m_hoveredID)
        return;
    // The capsule that loses the pointer fades out as the new one fades in (ease-out, 0.16 s).
    const double leavingShown = m_hoveredID ? m_hoverFade.value() : 0.0;
    const double returningShown = id && m_unhoveredID == id ? m_unhoverFade.value() : 0.0;
    m_unhoveredID = m_hoveredID;
    m_unhoverFade.reset(leavingShown);
    if (m_unhoveredID)
        m_unhoverFade.setTarget(0.0, QVTransition::Curve::easeOut, 0.16);
    m_hoveredID = id;
    m_hoverFade.reset(returningShown);
    if (id)
        m_hoverFade.setTarget(1.0, QVTransition::Curve::easeOut, 0.16);
    setCursor(id ? Qt::PointingHandCursor : Qt::ArrowCursor);
    ++m_overStamp;
    update();
}

void RadarScopeView::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(deviceAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void RadarScopeView::mousePressEvent(QMouseEvent *event)
{
    m_pressedID = event->button() == Qt::LeftButton ? deviceAt(event->position()) : std::nullopt;
    if (!m_pressedID)
        QWidget::mousePressEvent(event);
}

void RadarScopeView::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<QString> pressed = std::exchange(m_pressedID, std::nullopt);
    if (event->button() == Qt::LeftButton && pressed && deviceAt(event->position()) == pressed) {
        // A click selects; it never clears, also on the selected dot.
        setSelectedDeviceID(pressed);
        emit deviceClicked(*pressed);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RadarScopeView::leaveEvent(QEvent *event)
{
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

bool RadarScopeView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<QString> id = deviceAt(help->pos());
        if (id)
            QToolTip::showText(help->globalPos(), QVPlainText::toolTip(dotToolTip(m_devices[m_firstIndex.value(*id)])),
                               this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void RadarScopeView::paint(QPainter &painter, const QSizeF &size, const State &state, QVColorScheme scheme)
{
    const Geometry g = geometryFor(size);
    Frame frame;
    frame.selectedID = state.selectedID;
    frame.seconds = state.seconds;
    frame.scanning = state.scanning;
    frame.count = int(state.devices.size());
    QHash<QString, int> first;
    for (int i = 0; i < state.devices.size(); ++i) {
        const Device &d = state.devices[i];
        if (first.contains(d.id()))
            continue;
        first.insert(d.id(), i);
        const bool selected = state.selectedID && *state.selectedID == d.id();
        const bool hovered = state.hoveredID && *state.hoveredID == d.id();
        frame.dots.append({&d, dotPosition(d.id(), i, frame.count, g.centre, g.maxRadius), selected ? 1.0 : 0.0, 1.0,
                           selected || hovered ? 1.0 : 0.0});
    }
    paintFrame(painter, size, frame, scheme);
}

void RadarScopeView::paintEvent(QPaintEvent *event)
{
    if (m_underlay->isRendering())
        return; // the window is drawing what lies beneath the radar
    const bool moving = !QVClock::instance().reduceMotion();
    if (moving)
        m_sweepSeconds = MotionTicker::referenceSeconds();

    const Geometry g = geometryFor(QSizeF(size()));
    Frame frame;
    frame.selectedID = m_selectedID;
    frame.seconds = m_sweepSeconds;
    frame.scanning = m_scanning;
    frame.count = int(m_devices.size());
    bool animating = m_listMotion.isRunning() || m_hoverFade.isRunning() || m_unhoverFade.isRunning();
    for (const DotMotion &motion : std::as_const(m_motion))
        animating = animating || motion.selection.isRunning();
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    const Over::Key overKey{size(), devicePixelRatioF(), scheme, m_overStamp};
    // The dots are placed only for a picture drawn anew: while only the sweep turns, the kept one serves.
    if (animating || m_over.key != overKey) {
        const double listProgress = m_listMotion.isRunning() ? m_listMotion.value() : 1.0;
        for (int i = 0; i < m_devices.size(); ++i) {
            const Device &d = m_devices[i];
            if (m_firstIndex.value(d.id()) != i)
                continue;
            const auto motion = m_motion.constFind(d.id());
            double selection = m_selectedID && *m_selectedID == d.id() ? 1.0 : 0.0;
            double appear = 1.0;
            if (motion != m_motion.constEnd()) {
                if (motion->selection.isRunning())
                    selection = motion->selection.value();
                if (motion->appearing && m_listMotion.isRunning())
                    appear = std::clamp(listProgress, 0.0, 1.0);
            }
            frame.dots.append({&d, g.centre + animatedOffset(d.id(), i, frame.count) * g.maxRadius, selection,
                               appear, capsuleOpacity(d.id(), selection)});
        }
        // Dots of devices that left fade and shrink out with the list's spring.
        if (!m_listMotion.isRunning())
            m_leaving.clear();
        for (const LeavingDot &dot : std::as_const(m_leaving)) {
            const double appear = std::clamp(dot.from * (1.0 - listProgress), 0.0, 1.0);
            frame.dots.append(
                {&dot.device, g.centre + dot.offset * g.maxRadius, dot.selection, appear, dot.capsule * appear});
        }
    }

    QPainter painter(this);
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        // Nothing beneath is repainted: the kept picture of it, with the scope's rings, is copied first.
        const QPixmap beneath = m_underlay->picture();
        if (!m_underlay->isReady())
            m_underlay->invalidate(); // moved or changed unseen: repainted translucent at once
        if (m_under.beneath != beneath.cacheKey() || m_under.scheme != scheme || m_under.picture.isNull()) {
            m_under.picture = beneath.copy();
            QPainter under(&m_under.picture);
            under.drawPixmap(QPointF(g.centre.x() - g.side / 2, g.centre.y() - g.side / 2),
                             scopeBackground(g.side, beneath.devicePixelRatio(), scheme));
            under.end();
            m_under.beneath = beneath.cacheKey();
            m_under.scheme = scheme;
        }
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(0, 0, m_under.picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        paintSweep(painter, g.centre, g.maxRadius, sweepAt(frame.seconds, frame.scanning), scheme);
        if (animating) {
            m_over.key.reset();
            paintOver(painter, QSizeF(size()), frame, scheme);
        }
    } else {
        m_under = Under();
        if (animating) {
            m_over.key.reset();
            paintFrame(painter, QSizeF(size()), frame, scheme);
        } else {
            paintUnder(painter, QSizeF(size()), frame, scheme);
        }
    }
    if (!animating) {
        // While only the sweep turns, what lies above it is one kept picture.
        if (m_over.key != overKey) {
            m_over.picture = QVPaint::picture(QSizeF(size()), overKey.dpr,
                                              [&](QPainter &over) { paintOver(over, QSizeF(size()), frame, scheme); });
            m_over.key = overKey;
        }
        painter.drawPixmap(0, 0, m_over.picture);
    }
    if (m_coverTint.alpha() > 0)
        painter.fillRect(rect(), m_coverTint);
    if (animating)
        QVClock::instance().requestFrame(this);
    if (moving) {
        // The next frame repaints what the sweep changes since what the screen may still show, nothing else.
        const Sweep current = sweepAt(m_sweepSeconds, m_scanning);
        if (!m_shownSweep || (sweepChange(g, *m_shownSweep, current) - event->region()).isEmpty())
            m_shownSweep = current;
        const Sweep drawn = *m_shownSweep;
        MotionTicker::sweep().requestFrame(this, [g, drawn, scanning = m_scanning]() -> std::optional<QRegion> {
            return sweepChange(g, drawn, sweepAt(MotionTicker::referenceSeconds(), scanning));
        });
    }
}

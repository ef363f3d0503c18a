#include "views/devices/RadarScopeView.h"

#include "views/devices/RadarScopeLayers.h"

#include "design/QVPlainText.h"
#include "design/QVSymbols.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QToolTip>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace radarscope;

// Where things sit in the scope, from the space it is given: pure functions of their inputs.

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
    return Sweep{
        period, theta, theta, theta - wedgeSpan, theta, scanning ? 0.2 : 0.1, scanning ? 0.75 : 0.35};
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

QRegion RadarScopeView::sectorRegion(const Geometry &g, double from, double to)
{
    if (to - from >= 180.0)
        return QRegion(sectorBounds(g, from, to).toAlignedRect());
    // The sector as a polygon, its rim a chord every 3 degrees (a chord lies within a thousandth of the
    // radius of its arc), cut in bands: each band holds the polygon's extent across it, with the margin
    // for soft edges on all sides. A thin sector lying across a diagonal covers a small part of its
    // bounding rectangle, and every repainted pixel is also sent to the display.
    constexpr double margin = 3.0;
    constexpr int band = 8;
    QPolygonF polygon;
    polygon << g.centre;
    auto rim = [&g](double degrees) {
        const double radians = qDegreesToRadians(degrees);
        return g.centre + QPointF(std::sin(radians), -std::cos(radians)) * g.maxRadius;
    };
    for (double angle = from; angle < to; angle += 3.0)
        polygon << rim(angle);
    polygon << rim(to) << g.centre;
    const QRectF bounds = polygon.boundingRect();
    QList<QRect> bands;
    for (int top = int(std::floor(bounds.top() - margin)); top < bounds.bottom() + margin; top += band) {
        const double y0 = top - margin;
        const double y1 = top + band + margin;
        double left = std::numeric_limits<double>::infinity();
        double right = -left;
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[i + 1];
            // The part of the edge inside the slab y0…y1.
            double t0 = 0.0;
            double t1 = 1.0;
            if (a.y() == b.y()) {
                if (a.y() < y0 || a.y() > y1)
                    continue;
            } else {
                const double ta = (y0 - a.y()) / (b.y() - a.y());
                const double tb = (y1 - a.y()) / (b.y() - a.y());
                t0 = std::max(t0, std::min(ta, tb));
                t1 = std::min(t1, std::max(ta, tb));
                if (t0 > t1)
                    continue;
            }
            for (const double t : {t0, t1}) {
                const double x = a.x() + (b.x() - a.x()) * t;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (left <= right)
            bands.append(QRect(QPoint(int(std::floor(left - margin)), top),
                               QPoint(int(std::ceil(right + margin)), top + band - 1)));
    }
    // Bands one under the other, each a single rectangle: already in the region's own order.
    QRegion region;
    region.setRects(bands.constData(), int(bands.size()));
    return region;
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
    return sectorRegion(g, from.wedgeStart - 1.0, end + 1.0) +
           sectorRegion(g, from.beamAngle + ahead - 1.0, end + ahead + 1.0);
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
                              small.horizontalAdvance(count == 1 ? QStringLiteral("APPAREIL")
                                                                 : QStringLiteral("APPAREILS"))),
                     big.height() + 1 + small.height());
    }
    return QRectF(centre.x() - box.width() / 2, centre.y() - box.height() / 2, box.width(), box.height());
}

namespace {
// Margins of 8, the 5-wide dot and the gaps of 5 after it and after the name.
constexpr double capsuleFixedWidth = 8 + 5 + 5 + 5 + 8;
} // namespace

text::Fitted RadarScopeView::capsuleName(const Device &device, double viewWidth)
{
    const double watts =
        QFontMetricsF(capsuleWattsFont()).horizontalAdvance(wattsText(device.power.averageWatts));
    const double room = viewWidth - 2 * capsuleEdgeInset - capsuleFixedWidth - watts;
    return QVPlainText::fittedName(text::Outside(device.displayName()), QFontMetricsF(capsuleNameFont()),
                                   std::max(0.0, room));
}

QSizeF RadarScopeView::capsuleSize(const Device &device, double viewWidth)
{
    const QFontMetricsF nameMetrics(capsuleNameFont());
    const QFontMetricsF wattsMetrics(capsuleWattsFont());
    const double content = nameMetrics.horizontalAdvance(capsuleName(device, viewWidth).text()) +
                           wattsMetrics.horizontalAdvance(wattsText(device.power.averageWatts));
    return QSizeF(content + capsuleFixedWidth, std::max(nameMetrics.height(), wattsMetrics.height()) + 8);
}

QRectF RadarScopeView::capsuleRect(const QPointF &dot, const QSizeF &capsule, const QSizeF &viewSize)
{
    // A long name's capsule is shifted inward at the scope's edges, so none of it is cut off; one
    // wider than the scope is centred in it.
    const QPointF c = capsuleCentre(dot, viewSize.width());
    QRectF box(c.x() - capsule.width() / 2, c.y() - capsule.height() / 2, capsule.width(), capsule.height());
    const double room = viewSize.width() - 2 * capsuleEdgeInset;
    if (box.width() >= room)
        box.moveLeft((viewSize.width() - box.width()) / 2);
    else if (box.left() < capsuleEdgeInset)
        box.moveLeft(capsuleEdgeInset);
    else if (box.right() > viewSize.width() - capsuleEdgeInset)
        box.moveRight(viewSize.width() - capsuleEdgeInset);
    return box;
}

QString RadarScopeView::dotToolTip(const Device &device)
{
    return QVPlainText::fittedName(text::Outside(device.displayName()), QFontMetricsF(QToolTip::font()),
                                   toolTipNameWidth)
               .text() +
           QStringLiteral(" · ") + wattsText(device.power.averageWatts);
}

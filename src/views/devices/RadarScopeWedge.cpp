// The sweep's wedge drawn pixel by pixel: each device pixel of the scope keeps its angle from 12 o'clock
// and how much of it the disc covers, so a frame only looks up the wedge's colour for the pixel's angle
// from the beam. A frame repaints a few thousand pixels twenty times a second; this costs a fraction of
// filling a turned texture along an antialiased outline.
#include "views/devices/RadarScopeLayers.h"

#include "design/QVTheme.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace radarscope {

namespace {

// Angles are looked up in steps of a quarter of a degree.
constexpr int stepsPerDegree = 4;
constexpr int lookupSize = 360 * stepsPerDegree;

// The disc's pixels: for a disc of `radius` device pixels centred at `centre` inside a `size` square.
struct Tables {
    QSize size;
    QPointF centre;
    double radius = 0;
    QList<float> angle;     // degrees clockwise from 12 o'clock, 0 … 360
    QList<float> halfPixel; // half the pixel's width seen from the centre, in degrees
    QList<uchar> coverage;  // of the pixel by the disc, 0 … 255
};

const Tables &tablesFor(const QSize &size, const QPointF &centre, double radius)
{
    static Tables kept;
    if (kept.size == size && kept.centre == centre && kept.radius == radius)
        return kept;
    kept = Tables{size, centre, radius, {}, {}, {}};
    const qsizetype n = qsizetype(size.width()) * size.height();
    kept.angle.resize(n);
    kept.halfPixel.resize(n);
    kept.coverage.resize(n);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const double dx = x + 0.5 - centre.x();
            const double dy = y + 0.5 - centre.y();
            const double d = std::hypot(dx, dy);
            double a = qRadiansToDegrees(std::atan2(dx, -dy));
            if (a < 0)
                a += 360.0;
            const qsizetype i = qsizetype(y) * size.width() + x;
            kept.angle[i] = float(a);
            kept.halfPixel[i] = float(qRadiansToDegrees(0.5 / std::max(d, 0.5)));
            kept.coverage[i] = uchar(std::lround(std::clamp(radius + 0.5 - d, 0.0, 1.0) * 255));
        }
    }
    return kept;
}

// The wedge's opacity at `behind` degrees clockwise from the beam (0 … 360): the even tint over the
// first half of the arc outside the wedge, nothing over the second, then the wedge's ramp up to the beam
// through 0.02 half way.
double opacityAt(double clockwise, double opacity)
{
    const double ahead = (360.0 - wedgeSpan) / 2.0;
    if (clockwise < ahead)
        return opacity;
    if (clockwise < 360.0 - wedgeSpan)
        return 0.0;
    const double t = (clockwise - (360.0 - wedgeSpan)) / wedgeSpan;
    return t <= 0.5 ? 0.02 * t / 0.5 : 0.02 + (opacity - 0.02) * (t - 0.5) / 0.5;
}

// Premultiplied colours of the wedge by angle from the beam, kept per appearance and strength.
const QList<QRgb> &lookupFor(QVColorScheme scheme, double opacity)
{
    struct Kept {
        QVColorScheme scheme;
        double opacity;
        QList<QRgb> colours;
    };
    static QList<Kept> kept;
    for (const Kept &k : std::as_const(kept))
        if (k.scheme == scheme && k.opacity == opacity)
            return k.colours;
    const QColor cyan = QVTheme::cyan.resolve(scheme);
    QList<QRgb> colours(lookupSize);
    for (int i = 0; i < lookupSize; ++i) {
        const double a = opacityAt((i + 0.5) / stepsPerDegree, opacity);
        colours[i] = qRgba(int(std::lround(cyan.redF() * a * 255)), int(std::lround(cyan.greenF() * a * 255)),
                           int(std::lround(cyan.blueF() * a * 255)), int(std::lround(a * 255)));
    }
    if (kept.size() >= 4)
        kept.removeFirst();
    kept.append({scheme, opacity, colours});
    return kept.last().colours;
}

QRgb scaled(QRgb c, int by) // by 0 … 255
{
    auto s = [by](int v) { return (v * by + 127) / 255; };
    return qRgba(s(qRed(c)), s(qGreen(c)), s(qBlue(c)), s(qAlpha(c)));
}

QRgb sampledNearCentre(const QPointF &corner, double beam, const QList<QRgb> &colours)
{
    int r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double dx = corner.x() + (j + 0.5) / 4;
            const double dy = corner.y() + (i + 0.5) / 4;
            double clockwise = qRadiansToDegrees(std::atan2(dx, -dy)) - beam;
            clockwise = std::fmod(clockwise + 720.0, 360.0);
            const QRgb c = colours[std::min(lookupSize - 1, int(clockwise * stepsPerDegree))];
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            a += qAlpha(c);
        }
    }
    return qRgba((r + 8) / 16, (g + 8) / 16, (b + 8) / 16, (a + 8) / 16);
}

} // namespace

bool paintWedgeByPixels(QPainter &painter, const QPointF &centre, double radius,
                        const RadarScopeView::Sweep &sweep, QVColorScheme scheme, const QRegion &area)
{
    // Device pixels must line up with points: a painter that only moves (by whole device pixels).
    const QTransform world = painter.worldTransform();
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (world.type() > QTransform::TxTranslate || dpr != std::round(dpr) ||
        world.dx() * dpr != std::round(world.dx() * dpr) || world.dy() * dpr != std::round(world.dy() * dpr))
        return false;
    // The disc's square in device pixels of the painter's own coordinates.
    const QRect square = QRectF((centre.x() - radius) * dpr - 1, (centre.y() - radius) * dpr - 1,
                                2 * radius * dpr + 2, 2 * radius * dpr + 2)
                             .toAlignedRect();
    const Tables &tables = tablesFor(square.size(), centre * dpr - QPointF(square.topLeft()), radius * dpr);
    const QList<QRgb> &colours = lookupFor(scheme, sweep.wedgeOpacity);
    QRegion pixels(square);
    if (!area.isEmpty())
        pixels &= QTransform::fromScale(dpr, dpr).map(area);
    if (pixels.isEmpty())
        return true;

    static QImage scratch;
    if (scratch.size() != square.size())
        scratch = QImage(square.size(), QImage::Format_ARGB32_Premultiplied);
    const float ahead = float((360.0 - wedgeSpan) / 2.0);
    const double beam = std::fmod(std::fmod(sweep.beamAngle, 360.0) + 360.0, 360.0);
    const float beamF = float(beam);
    const QRgb tint = colours[0];
    for (const QRect &rect : pixels) {
        const QRect local = rect.translated(-square.topLeft());
        for (int y = local.top(); y <= local.bottom(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(scratch.scanLine(y));
            const qsizetype base = qsizetype(y) * square.width();
            const uchar *coverage = tables.coverage.constData() + base;
            const float *angle = tables.angle.constData() + base;
            const float *halfPixel = tables.halfPixel.constData() + base;
            for (int x = local.left(); x <= local.right(); ++x) {
                const int cover = coverage[x];
                if (cover == 0) {
                    row[x] = 0;
                    continue;
                }
                const float half = halfPixel[x];
                if (half > 14.0f) {
                    // Near the centre every angle meets within a pixel: sixteen samples of it.
                    row[x] = sampledNearCentre(QPointF(x, y) - tables.centre, beam, colours);
                    continue;
                }
                float clockwise = angle[x] - beamF;
                if (clockwise < 0)
                    clockwise += 360.0f;
                QRgb c = colours[std::min(lookupSize - 1, int(clockwise * stepsPerDegree))];
                int by = cover;
                // The even tint ends sharply half way round: that edge is smoothed across the pixel.
                const float past = clockwise - ahead;
                if (past > -half && past < half) {
                    c = tint;
                    by = by * int((0.5f - past / (2 * half)) * 255 + 0.5f) / 255;
                }
                row[x] = by == 255 ? c : scaled(c, by);
            }
        }
    }
    painter.save();
    if (!area.isEmpty())
        painter.setClipRegion(area, Qt::IntersectClip); // the scratch picture holds only that part
    if (scheme == QVColorScheme::dark)
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
    scratch.setDevicePixelRatio(dpr);
    painter.drawImage(QPointF(square.topLeft()) / dpr, scratch);
    painter.restore();
    return true;
}

} // namespace radarscope

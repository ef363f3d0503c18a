#include "design/QVPaint.h"

#include "design/QVTheme.h"

#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Three box blurs approximate a Gaussian of the given radius on an alpha mask.
void boxBlurAlpha(QImage &mask, int radius)
{
    if (radius < 1)
        return;
    const int w = mask.width();
    const int h = mask.height();
    std::vector<int> line(std::max(w, h));
    const int size = 2 * radius + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            uchar *row = mask.scanLine(y);
            for (int x = 0; x < w; ++x)
                line[x] = row[x];
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += line[std::clamp(i, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                row[x] = uchar(sum / size);
                sum += line[std::min(x + radius + 1, w - 1)] - line[std::max(x - radius, 0)];
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[y] = mask.scanLine(y)[x];
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += line[std::clamp(i, 0, h - 1)];
            for (int y = 0; y < h; ++y) {
                mask.scanLine(y)[x] = uchar(sum / size);
                sum += line[std::min(y + radius + 1, h - 1)] - line[std::max(y - radius, 0)];
            }
        }
    }
}

// The same three box passes over the four channels of a premultiplied image.
void boxBlurArgb(QImage &image, int radius)
{
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    const int size = 2 * radius + 1;
    std::vector<QRgb> line(std::max(w, h));
    auto blurLine = [&](int n, auto read, auto write) {
        for (int i = 0; i < n; ++i)
            line[i] = read(i);
        int sa = 0, sr = 0, sg = 0, sb = 0;
        auto add = [&](QRgb p, int sign) {
            sa += sign * qAlpha(p);
            sr += sign * qRed(p);
            sg += sign * qGreen(p);
            sb += sign * qBlue(p);
        };
        for (int i = -radius; i <= radius; ++i)
            add(line[std::clamp(i, 0, n - 1)], 1);
        for (int i = 0; i < n; ++i) {
            write(i, qRgba(sr / size, sg / size, sb / size, sa / size));
            add(line[std::min(i + radius + 1, n - 1)], 1);
            add(line[std::max(i - radius, 0)], -1);
        }
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            blurLine(
                w, [row](int i) { return row[i]; }, [row](int i, QRgb v) { row[i] = v; });
        }
        for (int x = 0; x < w; ++x) {
            blurLine(
                h, [&image, x](int i) { return reinterpret_cast<const QRgb *>(image.constScanLine(i))[x]; },
                [&image, x](int i, QRgb v) { reinterpret_cast<QRgb *>(image.scanLine(i))[x] = v; });
        }
    }
}

int boxRadiusFor(double blurRadius)
{
    // Gaussian sigma ≈ radius / 2; three boxes of width w give sigma² = (w² − 1) / 4.
    const double sigma = blurRadius / 2.0;
    return int(std::round(std::sqrt(sigma * sigma * 4.0 / 3.0 + 1.0) / 2.0));
}

double shadowExtent(double blurRadius)
{
    return std::ceil(std::max(0.0, blurRadius) * 1.5);
}

struct ShadowKey {
    int corner2; // the corner radius in half pixels: a capsule of odd height has a corner of half a pixel
                 // more
    int blur;
    QSize shape;
    QRgb colour;
    bool operator==(const ShadowKey &) const = default;
};

size_t qHash(const ShadowKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.corner2, k.blur, k.shape.width(), k.shape.height(), k.colour);
}

// The blurred shadow of a rounded rectangle of `key.shape` pixels, with room for the blur around it.
QPixmap shadowTile(const ShadowKey &key)
{
    static QHash<ShadowKey, QPixmap> cache;
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const int extent = int(shadowExtent(key.blur));
    const QSize size = key.shape + QSize(2 * extent, 2 * extent);
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(QPointF(extent, extent), QSizeF(key.shape)), key.corner2 / 2.0,
                          key.corner2 / 2.0);
    }
    boxBlurAlpha(mask, boxRadiusFor(key.blur));
    QImage tile(size, QImage::Format_ARGB32_Premultiplied);
    tile.fill(QColor::fromRgba(key.colour));
    tile.setAlphaChannel(mask);
    if (cache.size() > 256)
        cache.clear();
    QPixmap pixmap = QPixmap::fromImage(tile);
    cache.insert(key, pixmap);
    return pixmap;
}

// One stretch of a shadow along an axis, in pixels: `length` of the target from `at`, taken from `span`
// pixels of the tile from `from` (stretched when the two differ).
struct Piece {
    int at;
    int length;
    int from;
    int span;
};

// A shape longer than two corners keeps one tile for every length: its corners, then two pixels of straight
// edge, alike by symmetry, which are stretched over the shape's own. A shorter one (a capsule across its
// height) has a tile of its own length, drawn whole: halves of a longer shape would meet in a kink.
int tileLength(int length, int corner)
{
    return std::min(length, 2 * corner + 2);
}

// How a shape `length` pixels long (and the blur's `extent` on both sides) is cut from its tile, from
// `start`.
QVarLengthArray<Piece, 3> piecesAlong(int start, int length, int extent, int corner)
{
    const int outer = start - extent;
    const int whole = length + 2 * extent;
    if (tileLength(length, corner) == length)
        return {{outer, whole, 0, whole}};
    const int end = extent + corner;
    return {{outer, end, 0, end},
            {outer + end, whole - 2 * end, end, 2},
            {outer + whole - end, end, end + 2, end}};
}

// `rect` grown to whole pixels, forgiving the rounding of a transform that lands within a hair of a pixel
// edge.
QRect outwardPixels(const QRectF &rect)
{
    constexpr double hair = 1e-3;
    const int left = int(std::floor(rect.left() + hair));
    const int top = int(std::floor(rect.top() + hair));
    const int right = int(std::ceil(rect.right() - hair));
    const int bottom = int(std::ceil(rect.bottom() - hair));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

} // namespace

QPainterPath QVPaint::roundedRect(const QRectF &rect, double radius)
{
    QPainterPath path;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0);
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath QVPaint::capsule(const QRectF &rect)
{
    return roundedRect(rect, std::min(rect.width(), rect.height()) / 2.0);
}

void QVPaint::strokeInside(QPainter &painter, const QRectF &rect, double radius, double width,
                           const QBrush &brush)
{
    // Filled as a ring between the outline and the outline inset by `width`:
    // the same pixels as a stroke of the half-inset shape, at a fraction of
    // the cost of the antialiased stroker.
    const double outerRadius = radius < 0 ? std::min(rect.width(), rect.height()) / 2.0 : radius;
    const QRectF inner = rect.adjusted(width, width, -width, -width);
    QPainterPath ring = roundedRect(rect, outerRadius);
    if (inner.width() > 0 && inner.height() > 0) {
        const double innerRadius =
            radius < 0 ? std::min(inner.width(), inner.height()) / 2.0 : std::max(0.0, outerRadius - width);
        ring.addPath(roundedRect(inner, innerRadius));
    }
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, brush);
}

QLinearGradient QVPaint::linear(const QPointF &start, const QPointF &end,
                                std::initializer_list<QColor> colours)
{
    QLinearGradient g(start, end);
    const int n = int(colours.size());
    int i = 0;
    for (const QColor &c : colours) {
        g.setColorAt(n > 1 ? double(i) / (n - 1) : 0.0, c);
        ++i;
    }
    return g;
}

QRadialGradient QVPaint::radial(const QPointF &centre, double startRadius, double endRadius,
                                const QColor &from, const QColor &to)
{
    QRadialGradient g(centre, std::max(endRadius, 0.001));
    const double start = endRadius > 0 ? std::clamp(startRadius / endRadius, 0.0, 1.0) : 0.0;
    g.setColorAt(0.0, from);
    g.setColorAt(start, from);
    g.setColorAt(1.0, to);
    return g;
}

QMarginsF QVPaint::shadowMargins(double blurRadius, const QPointF &offset)
{
    const double e = shadowExtent(blurRadius);
    return QMarginsF(std::max(0.0, e - offset.x()), std::max(0.0, e - offset.y()),
                     std::max(0.0, e + offset.x()), std::max(0.0, e + offset.y()));
}

void QVPaint::shadow(QPainter &painter, const QRectF &rect, double cornerRadius, const QColor &colour,
                     double blurRadius, const QPointF &offset)
{
    if (colour.alpha() == 0 || rect.isEmpty())
        return;
    // The pieces are cut on the device's own pixels wherever the painter only scales and moves, so they meet
    // exactly at any pixel density; cut in points, they would fall between pixels and leave a seam where two
    // overlap or part. Under a turn they are cut in points.
    const QTransform device = painter.deviceTransform();
    const bool onPixels = device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0;
    const double scale = onPixels ? std::sqrt(device.m11() * device.m22()) : 1.0;
    const QRectF moved = rect.translated(offset);
    const QRect shape = outwardPixels(onPixels ? device.mapRect(moved) : moved);
    if (shape.isEmpty())
        return;
    // A corner as wide as half the shape is kept to the half pixel, so a capsule of odd height stays round.
    const double half = std::min(shape.width(), shape.height()) / 2.0;
    const double radius = std::max(0.0, cornerRadius * scale);
    const int corner2 = radius >= half ? int(2 * half) : 2 * int(std::round(radius));
    const int corner = (corner2 + 1) / 2;
    const int blur = int(std::round(std::max(0.0, blurRadius * scale)));
    const int extent = int(shadowExtent(blur));
    // The straight edge is taken from the middle of the tile's side, which must lie as far from the
    // tile's corners as the blur reaches: nearer, it would carry the fading of the corners, and a
    // square shape (no corner at all) would cast the faint blur of a two-pixel dot.
    const int cut = std::max(corner, extent);
    const QSize tileShape(tileLength(shape.width(), cut), tileLength(shape.height(), cut));
    const QPixmap tile = shadowTile({corner2, blur, tileShape, colour.rgba()});
    const auto across = piecesAlong(shape.left(), shape.width(), extent, cut);
    const auto down = piecesAlong(shape.top(), shape.height(), extent, cut);

    painter.save();
    if (onPixels)
        painter.setWorldTransform(device.inverted() * painter.worldTransform());
    // A stretched piece repeats alike pixels: picking the nearest keeps them exact.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const Piece &row : down) {
        for (const Piece &column : across) {
            if (row.length > 0 && column.length > 0)
                painter.drawPixmap(QRect(column.at, row.at, column.length, row.length), tile,
                                   QRect(column.from, row.from, column.span, row.span));
        }
    }
    painter.restore();
}

QImage QVPaint::blurred(const QImage &image, double radius)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    boxBlurArgb(out, boxRadiusFor(radius * image.devicePixelRatio()));
    return out;
}

bool QVPaint::differVisibly(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format() || a.depth() != 32)
        return true;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (p[x] == q[x])
                continue;
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((p[x] >> shift) & 0xff) - int((q[x] >> shift) & 0xff)) >= 2)
                    return true;
            }
        }
    }
    return false;
}

QPixmap QVPaint::picture(const QSizeF &size, qreal dpr, const std::function<void(QPainter &)> &draw)
{
    QImage image((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        draw(painter);
    }
    return QPixmap::fromImage(std::move(image));
}

bool QVPaint::paintsPixels(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine)
        return true;
    switch (engine->type()) {
    case QPaintEngine::Raster:
    case QPaintEngine::OpenGL:
    case QPaintEngine::OpenGL2:
    case QPaintEngine::X11:
        return true;
    default:
        return false;
    }
}

QImage QVPaint::shadowOf(const QImage &layer, const QColor &colour, double radius)
{
    QImage shape(layer.size(), QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(layer.devicePixelRatio());
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.drawImage(QPointF(0, 0), layer);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(QPointF(0, 0), layer.deviceIndependentSize()), colour);
    }
    return blurred(shape, radius);
}

QColor QVPaint::over(const QColor &top, const QColor &bottom)
{
    const double ta = top.alphaF();
    const double ba = bottom.alphaF();
    const double a = ta + ba * (1 - ta);
    if (a <= 0)
        return QColor(0, 0, 0, 0);
    auto channel = [&](double t, double b) { return (t * ta + b * ba * (1 - ta)) / a; };
    return QColor::fromRgbF(float(channel(top.redF(), bottom.redF())),
                            float(channel(top.greenF(), bottom.greenF())),
                            float(channel(top.blueF(), bottom.blueF())), float(a));
}

void QVPaint::glassMaterial(QPainter &painter, const QPainterPath &path, bool regular, QVColorScheme scheme)
{
    const QVColor material = regular ? QVTheme::materialRegular : QVTheme::materialUltraThin;
    painter.fillPath(path, material.resolve(scheme));
}

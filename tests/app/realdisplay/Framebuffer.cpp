#include "Framebuffer.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace framebuffer {

namespace {

// The xwd header: 25 big-endian 32-bit fields (X11/XWDFile.h), then the window name.
enum Field {
    headerSize = 0,
    fileVersion = 1,
    pixmapFormat = 2,
    pixmapDepth = 3,
    pixmapWidth = 4,
    pixmapHeight = 5,
    byteOrder = 7,
    bitsPerPixel = 11,
    bytesPerLine = 12,
    redMask = 14,
    greenMask = 15,
    blueMask = 16,
    colourCount = 19,
    fieldCount = 25
};
constexpr quint32 zPixmap = 2;
constexpr quint32 lsbFirst = 0;
constexpr int colourEntrySize = 12;

// Read with the C library rather than QFile: the screen recorder reads before the application object
// exists, and a QFile made then would make its thread Qt's main thread.
QByteArray readWhole(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    std::FILE *file = std::fopen(name.constData(), "rb");
    if (!file) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    QByteArray data;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        data.reserve(qsizetype(std::max(0L, std::ftell(file))));
        std::rewind(file);
    }
    char chunk[1 << 16];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        data.append(chunk, qsizetype(got));
    std::fclose(file);
    return data;
}

} // namespace

Screen read(const QString &xwdPath)
{
    QString error;
    const QByteArray data = readWhole(xwdPath, &error);
    if (data.isEmpty())
        return {{},
                QStringLiteral("cannot read %1: %2")
                    .arg(xwdPath, error.isEmpty() ? QStringLiteral("empty") : error)};
    if (data.size() < fieldCount * 4)
        return {{}, QStringLiteral("%1 is too short for an xwd header").arg(xwdPath)};
    auto field = [&](int i) { return qFromBigEndian<quint32>(data.constData() + 4 * i); };
    if (field(fileVersion) != 7 || field(pixmapFormat) != zPixmap || field(bitsPerPixel) != 32 ||
        field(byteOrder) != lsbFirst || field(redMask) != 0xff0000 || field(greenMask) != 0xff00 ||
        field(blueMask) != 0xff)
        return {{}, QStringLiteral("%1: not a 32-bit little-endian RGB xwd image").arg(xwdPath)};
    const int width = int(field(pixmapWidth));
    const int height = int(field(pixmapHeight));
    const qsizetype stride = field(bytesPerLine);
    const qsizetype offset = qsizetype(field(headerSize)) + qsizetype(field(colourCount)) * colourEntrySize;
    if (width <= 0 || height <= 0 || stride < width * 4 || offset + stride * height > data.size())
        return {{}, QStringLiteral("%1: pixel data does not fit the file").arg(xwdPath)};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), data.constData() + offset + stride * y, size_t(width) * 4);
    return {image, {}};
}

Difference compare(const QImage &screen, const QPoint &origin, const QImage &rendered, const QRegion &area,
                   int tolerance)
{
    const QImage grab = rendered.convertToFormat(QImage::Format_ARGB32);
    Difference d;
    d.map = QImage(grab.size(), QImage::Format_RGB32);
    d.map.fill(Qt::black);
    const QRect onScreen = screen.rect().translated(-origin);
    for (const QRect &part : area) {
        const QRect r = part & grab.rect() & onScreen;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto *g = reinterpret_cast<const QRgb *>(grab.constScanLine(y));
            const auto *s = reinterpret_cast<const QRgb *>(screen.constScanLine(y + origin.y())) + origin.x();
            auto *m = reinterpret_cast<QRgb *>(d.map.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb a = g[x];
                const QRgb b = s[x];
                if (qAlpha(a) < 255) {
                    m[x] = qRgb(0, 0, 60);
                    continue;
                }
                ++d.compared;
                const int diff = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                           std::abs(qBlue(a) - qBlue(b))});
                d.worst = std::max(d.worst, diff);
                if (diff > tolerance) {
                    ++d.pixels;
                    d.bounds |= QRect(x, y, 1, 1);
                    m[x] = qRgb(255, 0, 255);
                } else {
                    m[x] = qRgb(qRed(a) / 3, qGreen(a) / 3, qBlue(a) / 3);
                }
            }
        }
    }
    return d;
}

std::optional<QPoint> locate(const QImage &screen, const QImage &rendered, int tolerance)
{
    const QImage grab = rendered.convertToFormat(QImage::Format_ARGB32);
    if (grab.width() > screen.width() || grab.height() > screen.height())
        return std::nullopt;
    auto differ = [](QRgb a, QRgb b, int by) {
        return std::abs(qRed(a) - qRed(b)) > by || std::abs(qGreen(a) - qGreen(b)) > by ||
               std::abs(qBlue(a) - qBlue(b)) > by;
    };
    // Edges and text: a flat area matches at many places, an edge at one.
    QList<QPoint> distinct;
    for (int y = 0; y + 1 < grab.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(grab.constScanLine(y));
        const auto *below = reinterpret_cast<const QRgb *>(grab.constScanLine(y + 1));
        for (int x = 0; x + 1 < grab.width(); ++x) {
            if (qAlpha(row[x]) == 255 && qAlpha(row[x + 1]) == 255 && qAlpha(below[x]) == 255 &&
                (differ(row[x], row[x + 1], 4 * tolerance) || differ(row[x], below[x], 4 * tolerance)))
                distinct << QPoint(x, y);
        }
    }
    constexpr int wanted = 600;
    QList<std::pair<QPoint, QRgb>> samples;
    const qsizetype step = std::max<qsizetype>(1, distinct.size() / wanted);
    for (qsizetype i = 0; i < distinct.size(); i += step)
        samples.append({distinct[i], grab.pixel(distinct[i])});
    if (samples.size() < 16)
        return std::nullopt;
    // The place with the fewest misses; a place is given up as soon as it misses more than the best so far.
    int fewest = int(samples.size()) / 2;
    std::optional<QPoint> best;
    for (int oy = 0; oy <= screen.height() - grab.height(); ++oy) {
        for (int ox = 0; ox <= screen.width() - grab.width(); ++ox) {
            int misses = 0;
            for (const auto &[p, colour] : samples) {
                const QRgb s = reinterpret_cast<const QRgb *>(screen.constScanLine(oy + p.y()))[ox + p.x()];
                if (differ(s, colour, tolerance) && ++misses >= fewest)
                    break;
            }
            if (misses < fewest) {
                fewest = misses;
                best = QPoint(ox, oy);
            }
        }
    }
    return best;
}

int darkPixels(const QImage &screen, const QRect &area, int luminance)
{
    int count = 0;
    const QRect r = area & screen.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *s = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            count += qGray(s[x]) < luminance ? 1 : 0;
    }
    return count;
}

} // namespace framebuffer

#pragma once
// Measures what the eye sees rather than widget boxes: the bounding box, in a window's coordinates,
// of the pixels that a part of the window paints (found as the pixels that change when the part is
// hidden, its room kept). A low threshold takes in faint fills and rims, a high one only solid ink.

#include <QImage>
#include <QRect>
#include <QSizePolicy>
#include <QWidget>

#include <cstdlib>

namespace visibleshapes {

inline int difference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
           std::abs(qAlpha(a) - qAlpha(b));
}

// Pixels of `window` painted by `part` whose colour changes by more than `threshold` (sum over the
// four channels) when the part is gone. Empty when the part paints nothing visible.
inline QRect shapeOf(QWidget &window, QWidget &part, int threshold)
{
    const QImage with = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QSizePolicy policy = part.sizePolicy();
    const bool retained = policy.retainSizeWhenHidden();
    policy.setRetainSizeWhenHidden(true);
    part.setSizePolicy(policy);
    part.hide();
    const QImage without = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    part.show();
    policy.setRetainSizeWhenHidden(retained);
    part.setSizePolicy(policy);
    QRect box;
    const int h = std::min(with.height(), without.height());
    const int w = std::min(with.width(), without.width());
    const double dpr = with.devicePixelRatio();
    for (int y = 0; y < h; ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(with.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(without.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (difference(a[x], b[x]) > threshold)
                box |= QRect(int(x / dpr), int(y / dpr), 1, 1);
        }
    }
    return box;
}

// The part's solid body: capsules, cards and ink, without the soft shadow around them.
inline QRect solidShapeOf(QWidget &window, QWidget &part)
{
    return shapeOf(window, part, 160);
}

// Everything the part paints that stands out, faint rims and fills included (not its soft shadow).
inline QRect faintShapeOf(QWidget &window, QWidget &part)
{
    return shapeOf(window, part, 24);
}

} // namespace visibleshapes

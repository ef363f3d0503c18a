#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

#include <optional>

// What the X server really shows, read from Xvfb's framebuffer file (xwd format), and how it
// compares with a window's own full repaint.
namespace framebuffer {

// The screen as an RGB32 image, or the reason it could not be read.
struct Screen {
    QImage image;
    QString error;
};
Screen read(const QString &xwdPath);

// Differences between the screen at `origin` and `rendered` (the window's grab, same size in
// device pixels), inside `area` (window coordinates). Pixels the grab leaves translucent are not
// the window's to show and are skipped. A pixel counts when a channel differs by more than
// `tolerance` (antialiasing and rounding of blends stay below it).
struct Difference {
    int compared = 0; // pixels compared
    int pixels = 0;   // pixels over the tolerance
    int worst = 0;    // largest channel difference seen
    QRect bounds;     // where they are, window coordinates
    QImage map;       // the grab, dimmed, with differing pixels in magenta
};
Difference compare(const QImage &screen, const QPoint &origin, const QImage &rendered, const QRegion &area,
                   int tolerance);

// Where on `screen` the window whose full repaint is `rendered` lies, for a display server that does not
// tell its clients (weston places windows itself): the top-left corner at which the most of the repaint's
// distinctive pixels (opaque ones that differ from a neighbour, such as edges and text) are within
// `tolerance`, or nothing when at no place at least half of them are. The repaint lies wholly on screen.
std::optional<QPoint> locate(const QImage &screen, const QImage &rendered, int tolerance);

// Where the screen region `area` holds its darkest pixels: the count of pixels darker than
// `luminance` (0–255), to describe smudges in figures.
int darkPixels(const QImage &screen, const QRect &area, int luminance);

} // namespace framebuffer

#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QWindow>

#include <optional>

// What the X server of the test session (DISPLAY) says, through its own tools. Under weston the X
// server still holds the pointer that xdotool moves and weston follows.
namespace xserver {

// A window as the X server shows it: where its own pixels are on the screen, and the window beneath
// the root that holds it, which is what the server stacks: the window manager's frame around it, or
// the window itself when nothing frames it (popups, tooltips, a window not yet managed).
struct Placed {
    WId window = 0;
    QRect client;  // screen pixels
    WId frame = 0; // the root's child that holds `window`
    QRect outer;   // that child's place on the screen
    bool framed() const { return frame != window; }
    bool operator==(const Placed &) const = default;
};

// Where each of `windows` is, bottom to top as the server stacks them, read in one go from the
// window tree; windows not on the server's tree are left out.
QList<Placed> placements(const QList<WId> &windows);

// The frame extents a window manager announced for `window` (_NET_FRAME_EXTENTS), once it has.
std::optional<QMargins> frameExtents(WId window);

// Whether `window` and all its ancestors are mapped.
bool viewable(WId window);

// Where a window's top-left pixel is on the screen. Qt's own global positions are logical and
// rounded, so at a fractional scale they can miss the device pixel by one.
std::optional<QPoint> windowOrigin(WId window);

// Where the pointer is on the screen.
std::optional<QPoint> pointer();

} // namespace xserver

#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <Qt>
#include <optional>

// Decisions about the application's windows, kept apart from the widgets so they can be checked as tables.
namespace windows {

inline constexpr const char *mainIdentifier = "qv.main";
inline constexpr const char *auxiliaryPrefix = "qv.aux.";
inline constexpr const char *aboutIdentifier = "qv.aux.about";
inline constexpr const char *helpIdentifier = "qv.aux.help";
inline constexpr const char *updateIdentifier = "qv.aux.update";

inline constexpr QSizeF minimumSize{1120, 720};
inline constexpr QSizeF defaultContentSize{1280, 840};
inline constexpr QSizeF stillMinimumSize{1120.5, 720.5};
inline constexpr double screenMargin = 80;
inline constexpr double smallestVisibleHeight = 160;

// What the snapshot and styling rules look at in a window.
struct WindowFacts {
    QString identifier; // the window's objectName; empty when it has none
    QString className;
    bool visible = false;
    bool canBecomeMain = false;
};

// Which window --snapshot captures: the one --snapshot-window names, then "qv.main", then a
// main-capable window, then the first visible one. Returns an index into `windows`.
std::optional<qsizetype> snapshotWindow(const QList<WindowFacts> &windows,
                                        const std::optional<QString> &word);

// Whether the word given to --snapshot-window (lower-cased here) selects this window.
bool matchesSnapshotWord(const WindowFacts &window, const QString &word);

// Styling applies to main-capable windows not named "qv.aux.…".
bool shouldStyle(const WindowFacts &window);

// A window whose content is still at the minimum gets the default size.
bool isStillAtMinimum(const QSizeF &contentSize);

// The content size an off-screen window gets, or none when the window is visible enough.
// Coordinates are Qt's: y grows downwards, so "above the visible top" is a smaller top.
std::optional<QSizeF> offscreenRepairSize(const QRectF &visibleArea, const QRectF &frame);

// A size a main window asks for (its smallest, its first), bounded by the room the screen gives it
// (the available area less the window's frame): a window never asks for more than there is, and
// its content scrolls instead. An empty room bounds nothing.
QSize fittedToRoom(const QSize &wanted, const QSize &room);

// Whether the screen of the platform plug-in named `platformName` bounds the windows: a screen users
// see (X, Wayland) does; the stand-in screen of a platform without a display (offscreen, minimal) does
// not, and a picture taken there (--snapshot) keeps the window's own sizes.
bool screenBoundsWindows(const QString &platformName);

// Fixed-size windows (sheets, About): a window whose smallest and largest sizes are one size. Popups
// and tooltips are left to Qt.
bool isFixedSize(Qt::WindowType type, const QSize &minimum, const QSize &maximum);

// The flags a fixed-size window gets: its kind, a title and a close button, and nothing to maximise
// or minimise it with (the window manager reads them on X).
Qt::WindowFlags fixedSizeFlags(Qt::WindowFlags flags);

// The largest size the display server is told for a fixed-size window. It is the fixed size on X,
// and under the Wayland compositors of GNOME (mutter) and KDE (kwin), named by the session's
// XDG_CURRENT_DESKTOP: they offer no maximise for a window whose smallest and largest sizes are one,
// and perform none. Other Wayland compositors (weston) maximise any window at all (a key binding, a
// title bar's button) and disconnect a client that then commits another size than the maximised one,
// while Qt 6.4 never draws a window beyond its largest size: there the window may grow, and is put
// back as soon as it has.
QSize platformMaximum(const QSize &fixed, bool wayland, const QString &currentDesktop);

// Whether the desktop XDG_CURRENT_DESKTOP names (a ":" list) runs a compositor that keeps a window
// within its largest size: GNOME's or KDE's.
bool desktopKeepsSizeBounds(const QString &currentDesktop);

// Whether a fixed-size window in `state` is to be asked back to its own: when maximised or full screen.
bool needsPuttingBack(Qt::WindowStates state);

} // namespace windows

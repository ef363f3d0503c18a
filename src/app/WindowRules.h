#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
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
std::optional<qsizetype> snapshotWindow(const QList<WindowFacts> &windows, const std::optional<QString> &word);

// Whether the word given to --snapshot-window (lower-cased here) selects this window.
bool matchesSnapshotWord(const WindowFacts &window, const QString &word);

// Styling applies to main-capable windows not named "qv.aux.…".
bool shouldStyle(const WindowFacts &window);

// A window whose content is still at the minimum gets the default size.
bool isStillAtMinimum(const QSizeF &contentSize);

// The content size an off-screen window gets, or none when the window is visible enough.
// Coordinates are Qt's: y grows downwards, so "above the visible top" is a smaller top.
std::optional<QSizeF> offscreenRepairSize(const QRectF &visibleArea, const QRectF &frame);

} // namespace windows

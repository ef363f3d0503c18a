#pragma once

#include <QList>
#include <QString>

class QWidget;
class RealDisplay;

namespace focuswalk {

// Whether the keyboard-focused `focused` shows a ring on screen, within its window: a band on every side
// of the widget that draws the ring, 2 px wide at scale 1 and standing 3:1 against the same place drawn
// with the focus elsewhere. `label` names the stop in the log; `picture` the pictures kept when no ring
// shows.
bool ringShows(RealDisplay &display, QWidget *focused, const QString &label, const QString &picture);
// The opposite, after mouse use: no side of `focused` shows a band 2 px wide at 3:1 against the same place
// drawn with the focus elsewhere. The focus is put back as the program moves it, which adds no ring.
bool noRingShows(RealDisplay &display, QWidget *focused, const QString &label, const QString &picture);

// Tab then Shift+Tab with real keys, once around the stops of `scope` (a window, or a part of one that
// keeps the keyboard while it shows: the detail panel, an in-window sheet). Every stop of its focus chain
// is reached, the focus never leaves `scope`, every stop shows its ring, Shift+Tab goes round in the exact
// reverse order of Tab, and stops side by side under one parent come in reading order (by rows from the
// top, then from the left). `name` prefixes the log lines and pictures. The pointer is left where it is: put
// it out of the way before opening what is walked (under Wayland a popup's grab reports a move elsewhere
// in its own terms).
bool walk(RealDisplay &display, QWidget &scope, const QString &name);

// Tab (Shift+Tab when `back`) with a real key, once the application has handled it.
void pressTab(RealDisplay &display, bool back = false);

// The widget holding the keyboard focus (its focus proxy's owner counts as itself), or null.
QWidget *focused();

} // namespace focuswalk

// Tab and Shift+Tab through the main window with real keys: every stop shows a focus ring on screen.
bool focusWalk(RealDisplay &display, QWidget &main);

#pragma once

#include <QPoint>

class QWidget;

// A popup laid inside its window instead of in a window of its own. Under Wayland a client may open a
// popup window only in answer to the user's own press (the compositor checks the press's serial), and
// Qt 6.4 makes any other popup a window of its own that the compositor puts anywhere: a popover that
// the program opens by itself (a launch option) lies inside its window there, at the place asked for.
// It behaves as a popup: a press anywhere else in the window or Escape closes it (and goes no
// further), it holds the keyboard focus while it is open and gives it back when it closes.
namespace QVInWindowPopup {

// Whether a popup the program opens by itself, not at a press of the user, lies inside its window on
// the platform plug-in named `platformName`.
bool neededFor(const QString &platformName);

// Lays `popup` (a widget made as a popup window) inside `window` with its top-left corner at `at`
// (the window's coordinates) and shows it. Closing it (close(), Escape, a press outside) hides it as
// a popup window hides; with Qt::WA_DeleteOnClose it is deleted.
void open(QWidget *popup, QWidget *window, const QPoint &at);

// Closes the in-window popups of `window`.
void closeIn(QWidget *window);

// Whether `widget` is an in-window popup's (open or not).
bool isInWindow(const QWidget *widget);

} // namespace QVInWindowPopup

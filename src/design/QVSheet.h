#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QDialog;
class QWidget;

// How a sheet (a window-modal dialog over its host window) is shown. Where the display server lets a
// dialog sit over its window (X: a transient dialog that the window manager centres over it), a sheet
// is a window of its own. A Wayland client cannot place a toplevel, and the compositor puts it
// anywhere, half outside its window at times; there a sheet is shown inside its host window instead:
// centred over it, on a layer that takes every click, wheel turn and key meant for the rest of the
// window, and holding the keyboard focus until it ends. Either way it ends as a QDialog does, and
// the keyboard goes back where it was.
namespace QVSheet {

enum class Form { ownWindow, inWindow };

// Whether a window is a sheet in a window of its own: a window-modal dialog (or Qt sheet) over a host.
bool isSheetWindow(Qt::WindowType type, Qt::WindowModality modality, bool hasHost);

// The form for the platform plug-in named `platformName` (QGuiApplication::platformName()) and a
// host window that is shown or not: inside the window only on Wayland and over a shown window.
Form formFor(const QString &platformName, bool hostShown);

// Where a sheet of size `sheet` lies in a window of size `window`: centred, and never above or left
// of the window's top-left corner when it is the larger.
QRect placeInWindow(const QSize &window, const QSize &sheet);

// Opens `sheet`, a dialog whose parent lies in its host window, as QDialog::open() does, in the
// form the platform asks for, or in `form`. Either way it is opaque (the host window's background
// colour under its own fills, as a window of its own has), and the popups of its host window
// close first: nothing of the window it blocks stays usable over it.
void open(QDialog *sheet);
void open(QDialog *sheet, Form form);

// The layer an in-window sheet lies on (a child of its host window), or null for a sheet in a window
// of its own.
QWidget *layerOf(const QWidget *sheet);

// Whether a sheet is open over `window`, in either form. A window's popovers stay closed meanwhile:
// the sheet blocks the window, and whatever opens one (a launch option, a timer) has to ask.
bool isOpenOver(const QWidget *window);

} // namespace QVSheet

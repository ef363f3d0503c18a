#pragma once

#include <QPoint>

#include <optional>

class QWidget;
class RealDisplay;

// The buttons of a window's frame, as the screen shows them, pressed with the pointer like a user's.
// Under mutter and weston the frame is Qt's own (its Wayland decorations), under kwin the compositor's
// (KDE's Breeze), under openbox the window manager's.
namespace framebuttons {

enum class Button { close, maximise, minimise };

// Where the middle of `button` of Qt's Wayland frame around `window` lies on screen (device pixels);
// none when Qt draws no frame around it.
std::optional<QPoint> qtFrameButton(RealDisplay &d, QWidget *window, Button button);

// The main window, help and About: close, maximise and minimise pressed on each one's frame, each with
// the effect a user sees (gone, grown to the screen and back, or kept at its fixed size; hidden). Under
// kwin, the frame is kwin's and About's offers no maximise.
bool pressEveryFrameButton(RealDisplay &d, QWidget &main);

} // namespace framebuttons

#pragma once

#include "ScreenRecorder.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;
class PaintWatch;
class PointerWatch;
namespace xserver {
struct Placed;
}

// Drives the application on the display server the test session started (xsession.py): an X server
// with a window manager, or weston on one. Input is real, through xdotool (weston passes the X
// server's input on to its clients). At chosen moments every window on screen must show what it would
// paint afresh: the framebuffer against each window's own full repaint (QWidget::grab()), compared in
// device pixels, so at any scale factor.
class RealDisplay {
public:
    // `name` prefixes the pictures written to `pictureDir`.
    RealDisplay(QString name, QString pictureDir);
    ~RealDisplay();

    // Whether the application runs on an X server or a Wayland compositor.
    static bool onDisplayServer();
    // Sets the session up for the checks (after the main window is shown and placed); false, with the
    // reason, when they cannot run here.
    bool available(QString *why);
    // X: until Qt's idea of where `window` lies agrees with the server's, once the window manager has
    // placed it (Wayland tells a client nothing of where its windows are).
    bool waitPlaced(QWidget *window);
    const QString &pictureDir() const { return m_pictureDir; }
    const QString &name() const { return m_name; }

    // Real input; each waits until the application has handled it (the pointer seen where it went, the
    // presses, releases and wheel turns received), and the moves until every transition they started
    // (hover springs) has ended. Points are the widget's own.
    void pointAt(const QWidget *widget); // its centre
    void pointAt(const QWidget *widget, const QPoint &local);
    // As a hand sweeps over widgets: once the application has seen the pointer there, after `paceMs`,
    // whatever the hover's spring still has to do. The pace is the point: hovers cut short mid-spring.
    void sweepOver(const QWidget *widget, int paceMs);
    void pointAway(); // a corner of the screen no window covers
    // The pointer to that corner without waiting for the application to see it go (for a window the
    // compositor took away under the pointer, which may tell the application nothing); then, when
    // `window` is given, until the compositor's frame above it has stopped changing (a hover's fade).
    void moveAwayNow(QWidget *window = nullptr);
    void click(const QWidget *widget, int button = 1);
    void click(const QWidget *widget, const QPoint &local, int button = 1);
    void key(const QString &keys); // xdotool key names: "ctrl+question", "Escape"
    // A key that the window manager or compositor takes for itself (it reaches no window of the
    // application): returns once the display server has it.
    void compositorKey(const QString &keys);
    // A key held down a while, as a hand presses it: under Wayland, what the press opens (a popup)
    // must not come after the key's release, which a key() sends at once. The hold is the point.
    void keyHeld(const QString &key, int holdMs = 80);
    void type(const QString &text);
    void scroll(const QWidget *widget, int notches);         // wheel notches, down when positive
    void scrollSideways(const QWidget *widget, int notches); // sideways wheel notches, right when positive
    // A click on the middle of `widget` at once, wherever the pointer lands (`click` waits for the
    // widget to be the one under the pointer, which hides a click that a closing layer takes).
    void clickNow(const QWidget *widget, int button = 1);

    // A click at a place of the screen (device pixels), without waiting for any window of the
    // application to see the pointer there: for places where none should. On X it returns once the
    // application has been given every event the click made; on Wayland the compositor may keep the
    // click (its own frame, a blocked window), and the caller waits for what the click should do, or
    // calls inputHandled().
    void clickOnScreen(const QPoint &onScreen, int button = 1);
    // Returns once the application has handled every input sent before: on X after a round trip to the
    // server; on Wayland once it has seen the pointer moved onto `over` (which it must show, unblocked),
    // as the compositor passes input on in order. Then a round trip to the compositor, so that what it
    // sent in answer (a configure) has come too.
    bool inputHandled(QWidget *over);
    // Where `widget` lies on the screen, device pixels; null when its window is not found.
    QRect placeOnScreen(const QWidget *widget) { return screenRect(widget); }
    bool wayland() const { return m_wayland; }
    // The window manager or compositor the session started: "openbox", "weston", "mutter" or "kwin"
    // (empty when none).
    const QString &compositor() const { return m_compositor; }
    // Whether the screen shows `window`'s own picture now (found anew, wherever it lies); no failure
    // is recorded when it does not.
    bool showsWindow(QWidget *window);
    // Forgets where `window` was found on screen (Wayland): the next look finds it anew, after the
    // compositor has moved or resized it.
    void forget(QWidget *window) { m_located.remove(window); }

    // Freezes the shared clock (animations stop at one instant and draw it), lets the screen settle,
    // then compares every visible window with its own full repaint; pictures of the screen, of the
    // repaint and of the differences land in the picture directory. Returns whether they matched.
    bool check(const QString &moment);
    // Whether the first of `pictures` (recorded from before the start) in which `window` shows
    // anything of its own shows what the window paints afresh now. The clock must have stood still
    // since before the window's first paint, so that both draw the same instant.
    bool checkFirstShown(const QList<ScreenRecorder::Picture> &pictures, QWidget *window);
    // What the screen shows over `rect` of `window` (its coordinates), in device pixels; null when the
    // screen cannot be read or the window not found.
    QImage screenOver(QWidget *window, const QRect &rect);
    // Dark pixels on screen inside `widget` (a figure for smudges).
    int darkPixelsOver(const QWidget *widget, int luminance = 40);
    // The failures seen so far, one line each.
    const QStringList &failures() const { return m_failures; }

    // Until no transition of the application runs: the shared clock's frame ticker has stopped (the
    // continuous sweep and pulses have a ticker of their own and never stop), with nothing left to
    // paint. Records a failure naming `after` and what still moves when it has not within the limit.
    bool waitStill(const QString &after, int timeoutMs = 15000);
    // Until `window` (a window of the application) is exposed and, when `takesKeyboard`, active, and
    // every transition its opening started has ended; records a failure naming `what` otherwise.
    bool waitShown(QWidget *window, const QString &what, bool takesKeyboard = true);
    // Until `widget` has painted `frames` more times (a run of motion counted in its own frames, the
    // same on a loaded machine as on an idle one); records a failure otherwise.
    bool sweepFrames(const QWidget *widget, int frames);
    // Until the screen over `area` (device pixels) reads the same three times in a row; false when it
    // never did within the limit.
    bool waitScreenStill(const QRect &area, int timeoutMs = 5000);

    // A wait of a fixed time: only where the check is about a duration itself (a pace, a hold, a while
    // in which something must not happen), as each caller says.
    static void wait(int ms);

private:
    bool run(const QStringList &arguments);
    // Moves the pointer and waits until the application has seen it there; then, when `still`, until
    // the transitions the move started have ended.
    void moveTo(const QPoint &onScreen, bool still);
    // Until the application has received `presses` more button presses and as many releases (or wheel
    // turns, or key presses) than `before` counted; records a failure naming `what` otherwise.
    struct InputCount {
        quint64 presses = 0, releases = 0, wheels = 0, keys = 0;
    };
    InputCount inputCount() const;
    bool received(const InputCount &before, const InputCount &more, const QString &what);
    void syncWithServer();
    // Wayland: finds `windows` on screen again; one not found keeps the place it was last found at.
    void relocate(const QList<QWidget *> &windows);
    // Where `window`'s top-left pixel is on screen (device pixels), if it can be found.
    std::optional<QPoint> origin(QWidget *window);
    std::optional<QPoint> locate(QWidget *window, const QImage &screen);
    std::optional<QPoint> onScreen(const QWidget *widget, const QPoint &local);
    QRect screenRect(const QWidget *widget);
    QImage settledScreen();
    QList<QWidget *> windowsBottomUp() const;
    // X: where `windows` are, bottom to top, once the window manager has done framing and placing them.
    std::optional<QList<xserver::Placed>> framedWindows(const QList<QWidget *> &windows, QString *why);
    QRect pointerArea() const;
    bool compareWindow(const QString &moment, QWidget *window, const QImage &screen, const QPoint &topLeft,
                       const QRegion &area);

    QString m_name;
    QString m_pictureDir;
    QString m_framebuffer;
    bool m_wayland = false;
    QString m_compositor;
    QSize m_screenSize;
    QPoint m_pointer{-1, -1};   // where xdotool last put the pointer, device pixels
    bool m_pointerLost = false; // a move went unseen through every retry
    QHash<QWidget *, QPoint> m_located;
    std::unique_ptr<PointerWatch> m_watch;
    std::unique_ptr<PaintWatch> m_paints;
    QStringList m_failures;
};

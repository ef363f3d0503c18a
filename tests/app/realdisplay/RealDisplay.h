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

    bool available(QString *why);
    const QString &pictureDir() const { return m_pictureDir; }
    const QString &name() const { return m_name; }

    // Real input; each waits until the application has handled it. Points are the widget's own.
    void pointAt(const QWidget *widget, int settleMs = 60); // its centre
    void pointAt(const QWidget *widget, const QPoint &local, int settleMs = 60);
    void pointAway(); // a corner of the screen no window covers
    // The pointer to that corner without waiting for the application to see it go: for a window the
    // compositor took away under the pointer, which may tell the application nothing.
    void moveAwayNow();
    void click(const QWidget *widget, int button = 1);
    void click(const QWidget *widget, const QPoint &local, int button = 1);
    void key(const QString &keys); // xdotool key names: "ctrl+question", "Escape"
    // A key held down a while, as a hand presses it: under Wayland, what the press opens (a popup)
    // must not come after the key's release, which a key() sends at once.
    void keyHeld(const QString &key, int holdMs = 80);
    void type(const QString &text);
    void scroll(const QWidget *widget, int notches); // wheel notches, down when positive
    void scrollSideways(const QWidget *widget, int notches); // sideways wheel notches, right when positive
    // A click on the middle of `widget` at once, wherever the pointer lands (`click` waits for the
    // widget to be the one under the pointer, which hides a click that a closing layer takes).
    void clickNow(const QWidget *widget, int button = 1);

    // A click at a place of the screen (device pixels), without waiting for any window of the
    // application to see the pointer there: for places where none should.
    void clickOnScreen(const QPoint &onScreen, int button = 1);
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

    static void wait(int ms);

private:
    bool run(const QStringList &arguments);
    void moveTo(const QPoint &onScreen, int settleMs);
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
    QPoint m_pointer{-1, -1}; // where xdotool last put the pointer, device pixels
    bool m_pointerLost = false; // a move went unseen through every retry
    QHash<QWidget *, QPoint> m_located;
    std::unique_ptr<PointerWatch> m_watch;
    std::unique_ptr<PaintWatch> m_paints;
    QStringList m_failures;
};

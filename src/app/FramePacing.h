#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QVersionNumber>

class QWidget;
class QWindow;

// Under Wayland, Qt hands a window's repaints to the compositor as fast as widgets ask for them, and
// each one the compositor has not yet taken keeps a buffer of the whole window busy: Qt then draws the
// next into a new one (up to five, some 17 MB each at scale 2) and keeps them all for the window's
// life. Held to the compositor's frame callbacks, a repaint waits until the last one was taken, so
// two buffers do. Elsewhere (X, offscreen) it does nothing.
//
// It rests on what Qt does without saying so, measured on Qt 6.4.2: the widgets of a window ask for a
// repaint by posting QEvent::UpdateRequest to their top-level widget, and that event sent again later
// repaints what they marked. Outside the measured versions it stays off (tests/app/test_frame_pacing.cpp
// fails when a version no longer behaves so).
class FramePacing : public QObject {
public:
    // Paces the repaints of the top-level `window` when the platform is Wayland and the Qt library is
    // one it was measured on.
    static void install(QWidget *window);
    // Whether Qt `version` is one the pacing was measured on (6.4).
    static bool measuredOn(const QVersionNumber &version);
    // Paces `window` on any platform, on a measured Qt: for the check of what it relies on.
    static void pace(QWidget *window);
    // How long a repaint waits for a frame at most: past it, the repaint goes unpaced.
    static constexpr qint64 stallMs = 1000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FramePacing(QWidget *window);
    void watchWindow(QWindow *handle);
    bool paceExpose();

    QWidget *m_widget;
    QPointer<QWindow> m_window;
    bool m_passing = false;
    bool m_waiting = false;
    bool m_exposed = false;
    QElapsedTimer m_asked;
};

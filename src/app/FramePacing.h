#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Under Wayland, Qt hands a window's repaints to the compositor as fast as widgets ask for them, and
// each one the compositor has not yet taken keeps a buffer of the whole window busy: Qt then draws the
// next into a new one (up to five, some 17 MB each at scale 2) and keeps them all for the window's
// life. Held to the compositor's frame callbacks, a repaint waits until the last one was taken, so
// two buffers do. Elsewhere (X, offscreen) it does nothing.
class FramePacing : public QObject
{
public:
    // Paces the repaints of the top-level `window` when the platform is Wayland.
    static void install(QWidget *window);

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

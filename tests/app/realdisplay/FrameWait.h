#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <string>

class QWidget;
class QWindow;
class RealDisplay;

// Counts the times a window is taken for hidden (an expose that leaves it unexposed). Qt's Wayland
// platform does so when the compositor holds a frame past the wait Qt allows it; the next frame then
// repaints the window whole, outside the pacing of repaints to frames, and may need a buffer of its own.
class UnexposeWatch : public QObject {
public:
    explicit UnexposeWatch(QWindow *window);
    ~UnexposeWatch() override;
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWindow *m_window;
    int m_count = 0;
};

// Counts the frames the compositor held past the program's wait (FramePacing::stallMs): a repaint of
// the top-level widget asked, and the window's next frame came that long after. Qt times its own wait
// apart (from its commit, on a timer of its own), so such a frame need not have the window taken for
// hidden (UnexposeWatch), though Qt may answer it with a buffer of its own all the same.
class HeldFrameWatch : public QObject {
public:
    explicit HeldFrameWatch(QWidget *window);
    ~HeldFrameWatch() override;
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    QPointer<QWindow> m_window;
    QElapsedTimer m_awaited; // since the first repaint asked after the last frame
    int m_count = 0;
};

// Under weston: the wait for the compositor's frames that the program asks of Qt holds for its windows.
// frame_wait stops the compositor until a window of the check's own, made with a wait of 300 ms, is
// taken for hidden, and the main window (Qt's own wait is 100 ms, the program's a second) must not be;
// frame_wait_user runs with the user's own wait of 1 ms, which Qt must use instead, taking the animated
// main window for hidden at every frame.
namespace framewait {

using Check = std::function<bool(RealDisplay &, QWidget &)>;

const std::map<std::string, std::pair<Check, QStringList>> &all();

} // namespace framewait

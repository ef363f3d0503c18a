#include "FrameWait.h"

#include "RealDisplay.h"

#include "app/FrameCallbackWait.h"
#include "app/FramePacing.h"

#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QPainter>
#include <QRasterWindow>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/types.h>

UnexposeWatch::UnexposeWatch(QWindow *window) : m_window(window)
{
    window->installEventFilter(this);
}

UnexposeWatch::~UnexposeWatch()
{
    m_window->removeEventFilter(this);
}

bool UnexposeWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Expose && !m_window->isExposed())
        ++m_count;
    return false;
}

HeldFrameWatch::HeldFrameWatch(QWidget *window) : m_widget(window), m_window(window->windowHandle())
{
    // Installed after the program's pacing, so it sees both kinds of request before the pacing takes them.
    m_widget->installEventFilter(this);
    if (m_window)
        m_window->installEventFilter(this);
}

HeldFrameWatch::~HeldFrameWatch()
{
    m_widget->removeEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
}

bool HeldFrameWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::UpdateRequest)
        return false;
    if (watched == m_widget && !m_awaited.isValid()) {
        m_awaited.start(); // a repaint asked: it waits for the window's next frame
    } else if (watched == m_window && m_awaited.isValid()) {
        if (m_awaited.elapsed() >= FramePacing::stallMs)
            ++m_count;
        m_awaited.invalidate(); // the frame
    }
    return false;
}

namespace framewait {

namespace {

constexpr char variable[] = "QT_WAYLAND_FRAME_CALLBACK_TIMEOUT";

// A small window of the check's own. Still, it takes the frames Qt hands it without painting; animated,
// it paints a new colour at each, as the program's sweep does.
class Probe : public QRasterWindow {
public:
    int idleFrames = 0;

    void animate()
    {
        m_animating = true;
        update();
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && !m_animating) {
            ++idleFrames;
            return true;
        }
        return QRasterWindow::event(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(QRect(QPoint(0, 0), size()), ++m_paints % 2 ? Qt::darkCyan : Qt::darkMagenta);
        if (m_animating)
            QMetaObject::invokeMethod(
                this, [this] { update(); }, Qt::QueuedConnection);
    }

private:
    bool m_animating = false;
    int m_paints = 0;
};

// The probe made while the variable reads `waitMs`: Qt reads it as it makes the window's platform side.
std::unique_ptr<Probe> probeWaiting(int waitMs)
{
    const bool wasSet = qEnvironmentVariableIsSet(variable);
    const QByteArray was = qgetenv(variable);
    qputenv(variable, QByteArray::number(waitMs));
    auto probe = std::make_unique<Probe>();
    probe->setTitle(QStringLiteral("frame wait probe"));
    probe->resize(160, 100);
    probe->create();
    if (wasSet)
        qputenv(variable, was);
    else
        qunsetenv(variable);
    return probe;
}

// The compositor stopped (SIGSTOP) for the life of this object: it composes no frame and answers
// nothing meanwhile.
class StoppedCompositor {
public:
    explicit StoppedCompositor(pid_t pid) : m_pid(pid)
    {
        m_held = pid > 0 && ::kill(pid, SIGSTOP) == 0 && QTest::qWaitFor([this] { return state() == 'T'; });
    }
    ~StoppedCompositor()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
    }
    StoppedCompositor(const StoppedCompositor &) = delete;
    StoppedCompositor &operator=(const StoppedCompositor &) = delete;
    bool held() const { return m_held; }

private:
    // The process's state letter, from /proc/PID/stat ("PID (name) S …").
    char state() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray line = stat.readAll();
        const qsizetype end = line.lastIndexOf(')');
        return end >= 0 && end + 2 < line.size() ? line.at(end + 2) : 0;
    }

    pid_t m_pid;
    bool m_held = false;
};

bool underWeston(RealDisplay &d)
{
    if (d.wayland() && d.compositor() == QLatin1String("weston"))
        return true;
    std::fprintf(stderr, "only meaningful under weston\n");
    return false;
}

// The compositor held back longer than Qt's own wait and shorter than the program's: the main window
// keeps its place on screen, where a window made with a shorter wait is taken for hidden.
bool programsWait(RealDisplay &d, QWidget &main)
{
    if (!underWeston(d))
        return false;
    if (!frame_callback_wait::measuredOn(QLibraryInfo::version())) {
        std::printf("the program asks Qt %s for no wait of its own\n", qVersion());
        return true;
    }
    if (qgetenv(variable) != QByteArray::number(frame_callback_wait::programMs)) {
        std::fprintf(stderr, "the program's wait is not in its environment: %s=%s\n", variable,
                     qgetenv(variable).constData());
        return false;
    }
    const pid_t compositor = pid_t(qEnvironmentVariableIntValue("OMBREVALTE_COMPOSITOR_PID"));
    const QWidget *radar = main.findChild<QWidget *>(QStringLiteral("sidebarRadar"));
    if (compositor <= 0 || !radar) {
        std::fprintf(stderr, "no compositor to stop, or no radar\n");
        return false;
    }
    // Three times Qt's own wait: the main window's wait has begun by the time this one's does.
    const std::unique_ptr<Probe> probe = probeWaiting(300);
    probe->show();
    if (!QTest::qWaitForWindowExposed(probe.get())) {
        std::fprintf(stderr, "the probe window was not shown\n");
        return false;
    }
    // Qt hands a window a frame only while it waits for none from the compositor: from here the probe
    // waits only for the frame it asks for next.
    probe->requestUpdate();
    if (!QTest::qWaitFor([&] { return probe->idleFrames > 0; })) {
        std::fprintf(stderr, "the probe window was given no frame\n");
        return false;
    }
    const UnexposeWatch mainHidden(main.windowHandle());
    const UnexposeWatch probeHidden(probe.get());
    bool probeTakenForHidden = false;
    {
        const StoppedCompositor stopped(compositor);
        if (!stopped.held()) {
            std::fprintf(stderr, "the compositor could not be stopped\n");
            return false;
        }
        // The sweep runs on: the main window waits for a frame the compositor cannot give, asked for
        // before this point or with its next repaint, and the probe from its first paint on.
        probe->animate();
        probeTakenForHidden = QTest::qWaitFor([&] { return probeHidden.count() > 0; }, 10000);
    }
    // The compositor runs again: until its frames reach the main window.
    if (!d.sweepFrames(radar, 2))
        return false;
    std::printf("taken for hidden while the compositor stood still: the probe %d times, the main window %d\n",
                probeHidden.count(), mainHidden.count());
    if (!probeTakenForHidden) {
        std::fprintf(stderr, "a window made with a wait of 300 ms was never taken for hidden\n");
        return false;
    }
    return mainHidden.count() == 0;
}

// The user's own wait, 1 ms, stands: Qt takes the animated main window for hidden at its frames.
bool usersWait(RealDisplay &d, QWidget &main)
{
    if (!underWeston(d))
        return false;
    if (qgetenv(variable) != "1") {
        std::fprintf(stderr, "the user's wait was not kept: %s=%s\n", variable,
                     qgetenv(variable).constData());
        return false;
    }
    const UnexposeWatch hidden(main.windowHandle());
    const bool taken = QTest::qWaitFor([&] { return hidden.count() > 0; }, 10000);
    std::printf("the main window was taken for hidden %d times\n", hidden.count());
    return taken;
}

} // namespace

const std::map<std::string, std::pair<Check, QStringList>> &all()
{
    static const std::map<std::string, std::pair<Check, QStringList>> table{
        {"frame_wait", {programsWait, {}}},
        {"frame_wait_user", {usersWait, {}}},
    };
    return table;
}

} // namespace framewait

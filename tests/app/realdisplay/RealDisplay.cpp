#include "RealDisplay.h"

#include "Framebuffer.h"
#include "PaintWatch.h"
#include "PointerWatch.h"
#include "XServer.h"

#include "design/QVClock.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A channel may differ this much where blends round differently between a partial and a full
// repaint; stale or doubled shadows and glyphs differ by far more.
constexpr int tolerance = 14;
// Scattered antialiasing differences along edges stay under this many pixels per window.
constexpr int noisePixels = 24;
// Both hold at every scale, in device pixels. At a fractional scale (1.25) a partial repaint covers
// whole device pixels, widened from its logical rectangle, and paints them as the full repaint does,
// so an edge that falls on a fraction of a pixel blends alike both ways: antialiasing is all the
// difference allowed there too, and a seam or stale line shows as a run of pixels beyond it.

bool isPopup(const QWidget *w)
{
    return w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip;
}

QString windowName(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QSize deviceSize(const QWidget *w)
{
    return (QSizeF(w->size()) * w->devicePixelRatioF()).toSize();
}

} // namespace

RealDisplay::RealDisplay(QString name, QString pictureDir)
    : m_name(std::move(name)), m_pictureDir(std::move(pictureDir)),
      m_framebuffer(qEnvironmentVariable("OMBREVALTE_FRAMEBUFFER")),
      m_watch(std::make_unique<PointerWatch>()), m_paints(std::make_unique<PaintWatch>())
{
    QDir().mkpath(m_pictureDir);
}

RealDisplay::~RealDisplay() = default;

bool RealDisplay::onDisplayServer()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("wayland");
}

bool RealDisplay::waitPlaced(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    const bool placed = QTest::qWaitFor(
        [&] {
            const auto origin = xserver::windowOrigin(window->winId());
            if (!origin)
                return false;
            const QPointF qt = QPointF(window->mapToGlobal(QPoint(0, 0))) * window->devicePixelRatioF();
            return std::abs(qt.x() - origin->x()) <= 1.5 && std::abs(qt.y() - origin->y()) <= 1.5;
        },
        10000);
    if (!placed)
        m_failures << QStringLiteral("%1's place in the application never agreed with the X server's")
                          .arg(windowName(window));
    return placed;
}

bool RealDisplay::available(QString *why)
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")) {
        *why = QStringLiteral("not on a display server (platform %1)").arg(platform);
        return false;
    }
    m_wayland = platform == QLatin1String("wayland");
    m_compositor = qEnvironmentVariable("OMBREVALTE_COMPOSITOR");
    // A desktop's session leaves the platform to Qt: the checks under a Wayland compositor hold only
    // when Qt did choose Wayland there.
    if (m_compositor != QLatin1String("openbox") && !m_compositor.isEmpty() && !m_wayland) {
        *why = QStringLiteral("the application runs on %1, not on %2's Wayland").arg(platform, m_compositor);
        m_failures << *why;
        return true;
    }
    const framebuffer::Screen screen = framebuffer::read(m_framebuffer);
    if (screen.image.isNull()) {
        *why = screen.error;
        return false;
    }
    m_screenSize = screen.image.size();
    if (const auto pointer = xserver::pointer())
        m_pointer = *pointer;
    // Found on screen while nothing covers them: another window may cover them later, and they keep
    // the place found now.
    if (m_wayland)
        for (QWidget *w : windowsBottomUp())
            (void)origin(w);
    return true;
}

void RealDisplay::wait(int ms)
{
    QTest::qWait(ms);
}

bool RealDisplay::waitStill(const QString &after, int timeoutMs)
{
    // The ticker stops one frame after the last widget asked for one; a repaint still posted may ask
    // again, so it is sent before each look, and two looks in a row must find the ticker stopped.
    int stoppedTurns = 0;
    const bool still = QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents();
            stoppedTurns = QVClock::instance().isTicking() ? 0 : stoppedTurns + 1;
            return stoppedTurns >= 2;
        },
        timeoutMs);
    if (!still)
        m_failures << QStringLiteral(
                          "after %1 the application was still moving after %2 ms (painting at its last "
                          "frame: %3)")
                          .arg(after)
                          .arg(timeoutMs)
                          .arg(m_paints->paintedLastFrame().join(QStringLiteral(", ")));
    return still;
}

bool RealDisplay::waitShown(QWidget *window, const QString &what, bool takesKeyboard)
{
    QWindow *handle = window ? window->window()->windowHandle() : nullptr;
    if (!handle || !QTest::qWaitForWindowExposed(handle, 10000)) {
        m_failures << QStringLiteral("%1 was not exposed within 10 s").arg(what);
        return false;
    }
    // Nothing gives a popup the keyboard focus of a window; the others take it once the display server
    // has placed and focused them, which a loaded machine can delay.
    // (Qt's Wayland platform does not offer to activate a window, but says which one has the keyboard.)
    if (takesKeyboard && !isPopup(window->window()) &&
        !QTest::qWaitFor([handle] { return handle->isActive(); }, 10000)) {
        m_failures << QStringLiteral("%1 did not become the active window within 10 s").arg(what);
        return false;
    }
    return waitStill(what);
}

bool RealDisplay::sweepFrames(const QWidget *widget, int frames)
{
    const quint64 target = m_paints->paintsOf(widget) + quint64(frames);
    if (QTest::qWaitFor([&] { return m_paints->paintsOf(widget) >= target; }, 60000))
        return true;
    m_failures << QStringLiteral("%1 painted %2 of %3 frames within a minute")
                      .arg(windowName(widget))
                      .arg(m_paints->paintsOf(widget) + quint64(frames) - target)
                      .arg(frames);
    return false;
}

bool RealDisplay::waitScreenStill(const QRect &area, int timeoutMs)
{
    // Still once three reads in a row (at qWaitFor's own pace) show the same pixels there.
    QImage last;
    int same = 0;
    return QTest::qWaitFor(
        [&] {
            const framebuffer::Screen screen = framebuffer::read(m_framebuffer);
            const QImage now = screen.image.isNull() ? QImage() : screen.image.copy(area);
            same = !now.isNull() && now == last ? same + 1 : 0;
            last = now;
            return same >= 2;
        },
        timeoutMs);
}

RealDisplay::InputCount RealDisplay::inputCount() const
{
    return {m_watch->buttonPresses, m_watch->buttonReleases, m_watch->wheels, m_watch->keyPresses};
}

bool RealDisplay::received(const InputCount &before, const InputCount &more, const QString &what)
{
    auto done = [&] {
        return m_watch->buttonPresses >= before.presses + more.presses &&
               m_watch->buttonReleases >= before.releases + more.releases &&
               m_watch->wheels >= before.wheels + more.wheels &&
               m_watch->keyPresses >= before.keys + more.keys;
    };
    if (QTest::qWaitFor(done, 10000))
        return true;
    m_failures << QStringLiteral(
                      "the application never received %1 (within 10 s it had %2 of %3 presses, %4 of %5 "
                      "releases, %6 of %7 wheel turns, %8 of %9 keys)")
                      .arg(what)
                      .arg(m_watch->buttonPresses - before.presses)
                      .arg(more.presses)
                      .arg(m_watch->buttonReleases - before.releases)
                      .arg(more.releases)
                      .arg(m_watch->wheels - before.wheels)
                      .arg(more.wheels)
                      .arg(m_watch->keyPresses - before.keys)
                      .arg(more.keys);
    return false;
}

void RealDisplay::syncWithServer()
{
    // X answers a request only after every event queued before it; Wayland's round trip likewise
    // returns after every event the compositor sent before it.
    QGuiApplication::sync();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

bool RealDisplay::inputHandled(QWidget *over)
{
    if (!m_wayland) {
        syncWithServer();
        return true;
    }
    // A motion the application sees comes after everything sent before it; the place changes by a pixel
    // each time, since a move to where the pointer already is makes no motion.
    const QRect place = screenRect(over);
    if (place.isNull())
        return false;
    QPoint target = place.center();
    if (target == m_pointer)
        target += QPoint(1, 0);
    moveTo(target, false);
    syncWithServer();
    return !m_pointerLost;
}

bool RealDisplay::run(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    // The application keeps handling events while the server moves the pointer.
    QElapsedTimer timer;
    timer.start();
    while (!xdotool.waitForFinished(5) && timer.elapsed() < 20000)
        QCoreApplication::processEvents();
    if (xdotool.state() != QProcess::NotRunning) {
        xdotool.kill();
        xdotool.waitForFinished(1000);
    }
    const bool ok = xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    if (!ok)
        m_failures << QStringLiteral("xdotool %1 failed").arg(arguments.join(' '));
    return ok;
}

QList<QWidget *> RealDisplay::windowsBottomUp() const
{
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !w->isMinimized() && w->windowHandle() && w->windowHandle()->isExposed())
            shown << w;
    }
    // X: as the server stacks the windows (or the frames that hold them). Wayland tells a client nothing
    // of the stacking: popups above the rest.
    QList<WId> order;
    if (!m_wayland) {
        QList<WId> ids;
        for (QWidget *w : shown)
            ids << w->winId();
        for (const xserver::Placed &placed : xserver::placements(ids))
            order << placed.window;
    }
    // Of the other windows, the active one is the one the compositor raised last.
    auto rank = [&](QWidget *w) {
        const qsizetype i = m_wayland ? (isPopup(w)                          ? -1
                                         : w == QApplication::activeWindow() ? 1
                                                                             : 0)
                                      : order.indexOf(w->winId());
        return i >= 0 ? int(i) : 100000 + int(shown.indexOf(w));
    };
    std::stable_sort(shown.begin(), shown.end(), [&](QWidget *a, QWidget *b) { return rank(a) < rank(b); });
    return shown;
}

QImage RealDisplay::settledScreen()
{
    // What the frozen instant asked to repaint may still be on its way: on a loaded machine the
    // application, the X server and weston each run late, and a screen that did not change between
    // two reads may only be one whose server had not caught up. So every read follows a turn of the
    // event loop long enough for due repaints to run and a round trip to the X server, which has then
    // handled every picture sent before; the screen is settled once such a read shows the same as the
    // one before (repaints of the frozen instant draw the same again). weston composites on its own
    // time after the round trip: on Wayland the reads must agree over a few turns. With the clock
    // running (a read of the look of something that moves) the screen never settles: the last read
    // after a short while is taken.
    const bool frozen = QVClock::instance().isFrozen();
    const int needed = m_wayland ? 3 : 1;
    const int limit = frozen ? 20000 : 3000;
    framebuffer::Screen screen;
    const quint64 paintsBefore = m_paints->count;
    int agreeing = 0;
    int turns = 0;
    QElapsedTimer settling;
    settling.start();
    while (agreeing < needed && settling.elapsed() < limit) {
        wait(100); // the pace of the reads (see above), not a wait for anything
        QCoreApplication::sendPostedEvents();
        QGuiApplication::sync();
        framebuffer::Screen again = framebuffer::read(m_framebuffer);
        agreeing = !again.image.isNull() && again.image == screen.image ? agreeing + 1 : 0;
        screen = std::move(again);
        ++turns;
    }
    std::printf("screen settled after %lld ms, %d reads, %d paints\n",
                static_cast<long long>(settling.elapsed()), turns, int(m_paints->count - paintsBefore));
    if (screen.image.isNull())
        m_failures << QStringLiteral("the screen could not be read: ") + screen.error;
    else if (agreeing < needed && frozen)
        m_failures << QStringLiteral("the screen was still changing after %1 ms (%2 reads)")
                          .arg(settling.elapsed())
                          .arg(turns);
    return screen.image;
}

std::optional<QList<xserver::Placed>> RealDisplay::framedWindows(const QList<QWidget *> &shownWindows,
                                                                 QString *why)
{
    // The wait runs the event loop: a window may close meanwhile (a tool tip deletes itself on hiding).
    QList<QPointer<QWidget>> windows;
    QList<WId> ids;
    for (QWidget *w : shownWindows) {
        windows << w;
        ids << w->winId();
    }
    // openbox frames a window in steps: it reparents it into its frame, announces the frame's extents,
    // maps the frame and places it (a dialog over its parent). Until it has done all, the screen
    // shows a frame that the window's place does not account for, or none yet.
    auto unfinished = [&](const QList<xserver::Placed> &placed) -> QString {
        for (QWidget *w : windows) {
            if (!w || !w->isVisible())
                return QStringLiteral("a window closed while the window manager was placing them");
            const auto it = std::find_if(placed.cbegin(), placed.cend(),
                                         [&](const xserver::Placed &p) { return p.window == w->winId(); });
            const QString name = windowName(w);
            if (it == placed.cend())
                return name + QStringLiteral(" is not on the server's window tree");
            // (At a fractional scale the two may round a size apart by a pixel.)
            const QSize off = it->client.size() - deviceSize(w);
            if (std::abs(off.width()) > 1 || std::abs(off.height()) > 1)
                return QStringLiteral("%1 is %2×%3 on the server, %4×%5 in the application")
                    .arg(name)
                    .arg(it->client.width())
                    .arg(it->client.height())
                    .arg(deviceSize(w).width())
                    .arg(deviceSize(w).height());
            if (isPopup(w))
                continue; // nothing frames a popup
            if (!it->framed())
                return name + QStringLiteral(" has no frame yet");
            const std::optional<QMargins> extents = xserver::frameExtents(w->winId());
            if (!extents)
                return name + QStringLiteral(" has no frame extents yet");
            if (it->client.marginsAdded(*extents) != it->outer)
                return name + QStringLiteral("'s frame does not yet lie around it as its extents say");
            if (!xserver::viewable(it->frame))
                return name + QStringLiteral("'s frame is not mapped yet");
        }
        return {};
    };
    // Done once everything holds and two reads a little apart agree.
    QList<xserver::Placed> before;
    QElapsedTimer waiting;
    waiting.start();
    while (waiting.elapsed() < 20000) {
        const QList<xserver::Placed> now = xserver::placements(ids);
        *why = unfinished(now);
        if (why->isEmpty() && now == before)
            return now;
        if (std::any_of(windows.cbegin(), windows.cend(),
                        [](const QPointer<QWidget> &w) { return !w || !w->isVisible(); }))
            return std::nullopt;
        before = why->isEmpty() ? now : QList<xserver::Placed>();
        wait(50); // the pace of the reads
    }
    if (why->isEmpty())
        *why = QStringLiteral("the windows' places kept changing");
    return std::nullopt;
}

std::optional<QPoint> RealDisplay::locate(QWidget *window, const QImage &screen)
{
    const auto found = framebuffer::locate(screen, window->grab().toImage(), tolerance);
    if (found)
        m_located.insert(window, *found);
    else
        m_located.remove(window);
    return found;
}

std::optional<QPoint> RealDisplay::origin(QWidget *window)
{
    if (!m_wayland)
        return xserver::windowOrigin(window->winId());
    if (const auto it = m_located.constFind(window); it != m_located.cend())
        return *it;
    // weston places windows where it likes and tells no one: find the window's own picture, with the
    // clock still so that the screen and the repaint draw the same instant.
    QVClock &clock = QVClock::instance();
    const bool wasFrozen = clock.isFrozen();
    if (!wasFrozen) {
        clock.freeze(clock.now());
        clock.advance(1);
    }
    const QImage screen = settledScreen();
    const auto found = locate(window, screen);
    if (!wasFrozen)
        clock.unfreeze();
    if (!found) {
        m_failures << QStringLiteral("%1 was not found on screen").arg(windowName(window));
        screen.save(
            QStringLiteral("%1/%2-%3-not-found-screen.png").arg(m_pictureDir, m_name, windowName(window)));
    }
    return found;
}

std::optional<QPoint> RealDisplay::onScreen(const QWidget *widget, const QPoint &local)
{
    QWidget *window = widget->window();
    const auto topLeft = origin(window);
    if (!topLeft)
        return std::nullopt;
    const QPointF inWindow = QPointF(widget->mapTo(window, local)) * window->devicePixelRatioF();
    return *topLeft + inWindow.toPoint();
}

QRect RealDisplay::screenRect(const QWidget *widget)
{
    const auto topLeft = onScreen(widget, QPoint(0, 0));
    return topLeft ? QRect(*topLeft, deviceSize(widget)) : QRect();
}

bool RealDisplay::showsWindow(QWidget *window)
{
    QVClock &clock = QVClock::instance();
    const bool wasFrozen = clock.isFrozen();
    if (!wasFrozen) {
        clock.freeze(clock.now());
        clock.advance(1);
    }
    bool found = false;
    if (m_wayland) {
        found = locate(window, settledScreen()).has_value();
    } else if (const auto topLeft = xserver::windowOrigin(window->winId())) {
        const QImage screen = settledScreen();
        const QRegion area =
            QRegion(QRect(*topLeft, deviceSize(window))) & QRect(QPoint(0, 0), screen.size());
        found = !area.isEmpty() && framebuffer::compare(screen, *topLeft, window->grab().toImage(),
                                                        area.translated(-*topLeft), tolerance)
                                           .pixels <= noisePixels;
    }
    if (!wasFrozen)
        clock.unfreeze();
    return found;
}

void RealDisplay::relocate(const QList<QWidget *> &windows)
{
    QVClock &clock = QVClock::instance();
    const bool wasFrozen = clock.isFrozen();
    if (!wasFrozen) {
        clock.freeze(clock.now());
        clock.advance(1);
    }
    const QImage screen = settledScreen();
    for (QWidget *window : windows) {
        // A window another one now hides keeps the place it was last found at.
        const auto was = m_located.constFind(window);
        const std::optional<QPoint> before =
            was != m_located.cend() ? std::optional<QPoint>(*was) : std::nullopt;
        if (!locate(window, screen) && before)
            m_located.insert(window, *before);
    }
    if (!wasFrozen)
        clock.unfreeze();
}

void RealDisplay::moveTo(const QPoint &target, bool still)
{
    // "mousemove --sync" waits for a motion, and there is none when the pointer is already there.
    if (target != m_pointer && run({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                    QString::number(target.x()), QString::number(target.y())}))
        m_pointer = target;
    // Once a move has gone unseen through every retry, waiting for the next ones only runs the test
    // into its time limit: the failure is recorded, the scenario runs on to its end at once.
    if (m_pointerLost)
        return;
    // The application has seen the move once it knows the pointer inside a window under it, at the
    // place it went to, or outside all its windows. On X that is the topmost window there; Wayland
    // tells a client nothing of the stacking (nor does topLevelWidgets() keep any order), so there any
    // window covering the place may be the one the pointer is in.
    struct Under {
        QWidget *window;
        QPointF expected;
    };
    QList<Under> unders;
    auto aim = [&] {
        unders.clear();
        const QList<QWidget *> windows = windowsBottomUp();
        for (auto it = windows.crbegin(); it != windows.crend() && (m_wayland || unders.isEmpty()); ++it) {
            // A tooltip that has just come up on Wayland is not looked for: it may still be fading in.
            if (m_wayland && isPopup(*it) && !m_located.contains(*it))
                continue;
            const auto topLeft = origin(*it);
            if (topLeft && QRect(*topLeft, deviceSize(*it)).contains(target))
                unders << Under{*it, QPointF(target - *topLeft) / (*it)->devicePixelRatioF()};
        }
    };
    aim();
    auto seen = [&] {
        if (unders.isEmpty())
            return !m_watch->inside;
        return m_watch->inside && std::any_of(unders.cbegin(), unders.cend(), [&](const Under &u) {
                   const QPointF off = m_watch->position - u.expected;
                   return m_watch->window == u.window->windowHandle() && std::abs(off.x()) <= 1 &&
                          std::abs(off.y()) <= 1;
               });
    };
    constexpr int retries = 3;
    for (int attempt = 0; !QTest::qWaitFor(seen, attempt == 0 ? 2000 : 3000); ++attempt) {
        const QString lastSeen = m_watch->inside && m_watch->window ? QStringLiteral("at %1,%2 of %3")
                                                                          .arg(m_watch->position.x())
                                                                          .arg(m_watch->position.y())
                                                                          .arg(m_watch->window->objectName())
                                                                    : QStringLiteral("outside its windows");
        // Nested mutter, which the harness runs in place of a real session, sends no motion for an
        // X pointer's moves and at times no leave either (seen with WAYLAND_DEBUG=client): a pointer
        // taken out of every window of the program may stay "inside" for it. The pictures compared
        // next are the program's own state either way (a hover it still believes in shows in its
        // repaint too), so that move alone is let go there, and said.
        if (unders.isEmpty() && m_compositor == QLatin1String("mutter")) {
            std::printf("nested mutter told the application nothing of the pointer leaving for %d,%d "
                        "(it last saw it %s); going on\n",
                        target.x(), target.y(), qPrintable(lastSeen));
            break;
        }
        if (attempt == retries) {
            m_failures << QStringLiteral(
                              "the application never saw the pointer at %1,%2 of the screen after %3 "
                              "lined-up moves; it last saw it %4")
                              .arg(target.x())
                              .arg(target.y())
                              .arg(retries)
                              .arg(lastSeen);
            m_pointerLost = true;
            break;
        }
        // A compositor on a loaded machine can sit on a motion; one more, there and back, wakes it.
        // weston's X11 back end moves its pointer by differences, so one that has drifted from the X
        // pointer is first lined up again against two opposite corners of its output; and weston may
        // have moved a window since it was found on screen, so the windows there are found again.
        std::fprintf(
            stderr,
            "no motion to %d,%d seen (the application saw the pointer %s); moving there again, %d of %d\n",
            target.x(), target.y(), qPrintable(lastSeen), attempt + 1, retries);
        QStringList again;
        if (m_wayland)
            again << QStringLiteral("mousemove") << QStringLiteral("--sync") << QStringLiteral("0")
                  << QStringLiteral("0") << QStringLiteral("mousemove") << QStringLiteral("--sync")
                  << QString::number(m_screenSize.width() - 1) << QString::number(m_screenSize.height() - 1);
        else
            again << QStringLiteral("mousemove") << QStringLiteral("--sync")
                  << QString::number(target.x() + 1) << QString::number(target.y());
        again << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(target.x())
              << QString::number(target.y());
        run(again);
        if (m_wayland)
            relocate(unders.isEmpty() ? windowsBottomUp() : [&] {
                QList<QWidget *> windows;
                for (const Under &u : std::as_const(unders))
                    windows << u.window;
                return windows;
            }());
        aim();
    }
    if (still)
        waitStill(QStringLiteral("the pointer's move to %1,%2").arg(target.x()).arg(target.y()));
}

void RealDisplay::pointAt(const QWidget *widget, const QPoint &local)
{
    if (const auto target = onScreen(widget, local))
        moveTo(*target, true);
}

void RealDisplay::pointAt(const QWidget *widget)
{
    pointAt(widget, widget->rect().center());
}

void RealDisplay::sweepOver(const QWidget *widget, int paceMs)
{
    if (const auto target = onScreen(widget, widget->rect().center()))
        moveTo(*target, false);
    wait(paceMs); // a hand's pace: the check is about hovers cut short at it
}

void RealDisplay::pointAway()
{
    // Once the hover-out springs the move starts have ended: a card caught mid-spring would be drawn at
    // the frozen instant on both sides, but its end is the look the checks describe.
    moveTo(QPoint(m_screenSize.width() - 3, m_screenSize.height() - 3), true);
}

void RealDisplay::moveAwayNow(QWidget *window)
{
    const QPoint corner(m_screenSize.width() - 3, m_screenSize.height() - 3);
    if (corner != m_pointer && run({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                    QString::number(corner.x()), QString::number(corner.y())}))
        m_pointer = corner;
    if (!window)
        return;
    // The compositor's frame over the window (its title bar and buttons) fades its hover out on its own.
    const QRect content = screenRect(window);
    const int above = int(std::ceil(60 * window->devicePixelRatioF()));
    const QRect band = QRect(content.left(), content.top() - above, content.width(), above) &
                       QRect(QPoint(0, 0), m_screenSize);
    if (!content.isNull() && !band.isEmpty() && !waitScreenStill(band))
        std::printf("the frame over %s was still changing after 5 s\n", qPrintable(windowName(window)));
}

void RealDisplay::click(const QWidget *widget, const QPoint &local, int button)
{
    // The window manager may still be placing the window: aim again until the widget is under the pointer.
    const QWidget *window = widget->window();
    const bool aimed = QTest::qWaitFor(
        [&] {
            if (const auto target = onScreen(widget, local))
                moveTo(*target, false);
            if (m_watch->inside && m_watch->window == window->windowHandle()) {
                const QWidget *under = window->childAt(m_watch->position.toPoint());
                if (!under)
                    under = window;
                if (under == widget || widget->isAncestorOf(under))
                    return true;
            }
            m_located.remove(widget->window());
            return false;
        },
        10000);
    if (!aimed)
        std::printf("the pointer never came over %s; clicking where it is\n", qPrintable(windowName(widget)));
    // (The click may end the widget's window and the widget with it.)
    const QString what = QStringLiteral("the click on %1").arg(windowName(widget));
    const InputCount before = inputCount();
    run({QStringLiteral("click"), QString::number(button)});
    received(before, {1, 1, 0, 0}, what);
}

void RealDisplay::click(const QWidget *widget, int button)
{
    click(widget, widget->rect().center(), button);
}

void RealDisplay::key(const QString &keys)
{
    const InputCount before = inputCount();
    run({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
    received(before, {0, 0, 0, 1}, QStringLiteral("the key %1").arg(keys));
}

void RealDisplay::compositorKey(const QString &keys)
{
    run({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

void RealDisplay::keyHeld(const QString &key, int holdMs)
{
    const InputCount before = inputCount();
    run({QStringLiteral("keydown"), QStringLiteral("--clearmodifiers"), key});
    wait(holdMs); // the hold is the point
    run({QStringLiteral("keyup"), QStringLiteral("--clearmodifiers"), key});
    received(before, {0, 0, 0, 1}, QStringLiteral("the held key %1").arg(key));
}

void RealDisplay::type(const QString &text)
{
    const InputCount before = inputCount();
    run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    received(before, {0, 0, 0, quint64(text.size())}, QStringLiteral("the text \"%1\"").arg(text));
}

void RealDisplay::scroll(const QWidget *widget, int notches)
{
    pointAt(widget);
    const InputCount before = inputCount();
    run({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(notches)),
         QStringLiteral("--delay"), QStringLiteral("40"),
         notches > 0 ? QStringLiteral("5") : QStringLiteral("4")});
    received(before, {0, 0, quint64(std::abs(notches)), 0},
             QStringLiteral("%1 wheel notches").arg(std::abs(notches)));
}

QImage RealDisplay::screenOver(QWidget *window, const QRect &rect)
{
    const QImage screen = settledScreen();
    const auto topLeft = origin(window);
    if (screen.isNull() || !topLeft)
        return {};
    const qreal dpr = window->devicePixelRatioF();
    return screen.copy(
        QRectF(QPointF(*topLeft) + QPointF(rect.topLeft()) * dpr, QSizeF(rect.size()) * dpr).toAlignedRect());
}

void RealDisplay::clickNow(const QWidget *widget, int button)
{
    if (const auto target = onScreen(widget, widget->rect().center()))
        moveTo(*target, false);
    // (The click may end the widget's window and the widget with it.)
    const QString what = QStringLiteral("the click on %1").arg(windowName(widget));
    const InputCount before = inputCount();
    run({QStringLiteral("click"), QString::number(button)});
    received(before, {1, 1, 0, 0}, what);
}

void RealDisplay::clickOnScreen(const QPoint &onScreen, int button)
{
    // xdotool's own moves and clicks reach the display server in the order sent.
    if (onScreen != m_pointer && run({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                      QString::number(onScreen.x()), QString::number(onScreen.y())}))
        m_pointer = onScreen;
    run({QStringLiteral("click"), QString::number(button)});
    if (!m_wayland)
        syncWithServer();
}

void RealDisplay::scrollSideways(const QWidget *widget, int notches)
{
    pointAt(widget);
    const InputCount before = inputCount();
    run({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(notches)),
         QStringLiteral("--delay"), QStringLiteral("40"),
         notches > 0 ? QStringLiteral("7") : QStringLiteral("6")});
    received(before, {0, 0, quint64(std::abs(notches)), 0},
             QStringLiteral("%1 sideways wheel notches").arg(std::abs(notches)));
}

int RealDisplay::darkPixelsOver(const QWidget *widget, int luminance)
{
    const framebuffer::Screen screen = framebuffer::read(m_framebuffer);
    return framebuffer::darkPixels(screen.image, screenRect(widget), luminance);
}

bool RealDisplay::compareWindow(const QString &moment, QWidget *window, const QImage &screen,
                                const QPoint &topLeft, const QRegion &area)
{
    const QString stem = m_pictureDir + QLatin1Char('/') + m_name + QLatin1Char('-') + moment;
    const QImage grab = window->grab().toImage();
    const framebuffer::Difference d =
        framebuffer::compare(screen, topLeft, grab, area.translated(-topLeft), tolerance);
    const QString name = windowName(window);
    qInfo().noquote() << QStringLiteral("%1 %2 at %3,%4: %5 of %6 pixels differ, worst by %7")
                             .arg(moment, name)
                             .arg(topLeft.x())
                             .arg(topLeft.y())
                             .arg(d.pixels)
                             .arg(d.compared)
                             .arg(d.worst);
    if (d.pixels <= noisePixels)
        return true;
    grab.save(stem + QLatin1Char('-') + name + QStringLiteral("-repaint.png"));
    d.map.save(stem + QLatin1Char('-') + name + QStringLiteral("-differences.png"));
    m_failures << QStringLiteral(
                      "%1: %2 shows %3 pixels unlike its own repaint (worst channel difference %4) "
                      "within x %5–%6, y %7–%8 of the window (device pixels)")
                      .arg(moment, name)
                      .arg(d.pixels)
                      .arg(d.worst)
                      .arg(d.bounds.left())
                      .arg(d.bounds.right())
                      .arg(d.bounds.top())
                      .arg(d.bounds.bottom());
    return false;
}

QRect RealDisplay::pointerArea() const
{
    // The pointer's picture, drawn by the X server or by weston, at any scale.
    const qreal scale = qApp->devicePixelRatio();
    return QRect(m_pointer - QPoint(8, 8) * scale, QSize(48, 48) * scale);
}

bool RealDisplay::check(const QString &moment)
{
    QVClock &clock = QVClock::instance();
    clock.freeze(clock.now());
    clock.advance(1); // what waited for the next frame draws the frozen instant
    struct Shown {
        QPointer<QWidget> window; // (the screen's reads run the event loop, in which a tool tip may close)
        QRect content;            // device pixels on screen
        QRect frame;              // with the title bar and borders of its decorations
    };
    QList<Shown> shown;
    QImage screen;
    bool matched = true;
    if (m_wayland) {
        screen = settledScreen();
        matched = !screen.isNull();
        const QList<QWidget *> windows = matched ? windowsBottomUp() : QList<QWidget *>();
        for (QWidget *w : windows) {
            // A window mostly hidden by another one is not found: it keeps the place it was found at.
            const auto was = m_located.constFind(w);
            const std::optional<QPoint> before =
                was != m_located.cend() ? std::optional<QPoint>(*was) : std::nullopt;
            auto topLeft = locate(w, screen);
            if (!topLeft && before && std::any_of(windows.cbegin(), windows.cend(), [w](QWidget *other) {
                    return other != w && !isPopup(other);
                })) {
                m_located.insert(w, *before);
                topLeft = before;
            }
            if (!topLeft) {
                m_failures << QStringLiteral("%1: %2 was not found on screen").arg(moment, windowName(w));
                matched = false;
                continue;
            }
            const int dpr = int(std::ceil(w->devicePixelRatioF()));
            const QRect content(*topLeft, deviceSize(w));
            const QRect logical = w->geometry();
            const QRect frame = w->frameGeometry();
            QMargins decorations(logical.left() - frame.left(), logical.top() - frame.top(),
                                 frame.right() - logical.right(), frame.bottom() - logical.bottom());
            // kwin draws its frames itself and tells Qt nothing of them: room for Breeze's title bar
            // (37 px) and outline.
            if (m_compositor == QLatin1String("kwin") && !isPopup(w) && decorations.isNull())
                decorations = QMargins(2, 40, 2, 2);
            shown.append({w, content, content.marginsAdded(decorations * dpr)});
        }
    } else {
        // Each window's own pixels, and the frames the window manager drew, as the X server holds them
        // (Qt learns of a frame later, and not always before the frame shows); the places read before
        // and after the screen agree, so the screen was read with every window where it is said to be.
        QList<QPointer<QWidget>> windows;
        QList<WId> ids;
        std::optional<QList<xserver::Placed>> placed;
        for (int attempt = 0; attempt < 3 && matched; ++attempt) {
            // Found anew each time: a window that closed meanwhile is no longer looked for.
            const QList<QWidget *> now = windowsBottomUp();
            windows.clear();
            ids.clear();
            for (QWidget *w : now) {
                windows << w;
                ids << w->winId();
            }
            QString why;
            placed = framedWindows(now, &why);
            if (!placed && attempt < 2 && why.startsWith(QLatin1String("a window closed"))) {
                std::printf("%s: %s; looking again\n", qPrintable(moment), qPrintable(why));
                continue;
            }
            if (!placed) {
                m_failures << QStringLiteral("%1: the window manager had not done with the windows: %2")
                                  .arg(moment, why);
                matched = false;
                break;
            }
            screen = settledScreen();
            matched = !screen.isNull();
            if (xserver::placements(ids) == *placed)
                break;
            std::printf("%s: a window moved while the screen was read; reading again\n", qPrintable(moment));
        }
        for (const xserver::Placed &p : matched ? *placed : QList<xserver::Placed>())
            for (QWidget *w : windows)
                if (w && w->winId() == p.window)
                    shown.append({w, QRect(p.client.topLeft(), deviceSize(w)), p.outer});
    }
    if (matched) {
        screen.save(m_pictureDir + QLatin1Char('/') + m_name + QLatin1Char('-') + moment +
                    QStringLiteral("-screen.png"));
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QRegion area(shown[i].content);
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                area -= shown[j].frame;
            area -= pointerArea();
            area &= QRect(QPoint(0, 0), screen.size());
            if (!shown[i].window) {
                std::printf("%s: a window closed after the screen was read; not compared\n",
                            qPrintable(moment));
                continue;
            }
            if (!compareWindow(moment, shown[i].window, screen, shown[i].content.topLeft(), area)) {
                matched = false;
                // Whether the screen still shows it once the program has painted again and the screen
                // has settled: stale pixels stay, a picture still on its way does not (the failure stands
                // either way; this says which it was). With nothing left to paint, the wait runs out.
                const quint64 paintsBefore = m_paints->count;
                (void)QTest::qWaitFor([&] { return m_paints->count > paintsBefore; }, 3000);
                const QImage later = settledScreen();
                if (!shown[i].window)
                    continue;
                const QImage grab = shown[i].window->grab().toImage();
                const framebuffer::Difference d =
                    framebuffer::compare(later, shown[i].content.topLeft(), grab,
                                         area.translated(-shown[i].content.topLeft()), tolerance);
                std::printf("%s: after more paints %d pixels still differ (%d paints meanwhile)\n",
                            qPrintable(moment), d.pixels, int(m_paints->count - paintsBefore));
            }
        }
    }
    clock.unfreeze();
    return matched;
}

bool RealDisplay::checkFirstShown(const QList<ScreenRecorder::Picture> &pictures, QWidget *window)
{
    const auto topLeft = origin(window);
    if (pictures.size() < 2 || !topLeft) {
        m_failures << QStringLiteral("first frame: %1 pictures recorded, the window %2")
                          .arg(pictures.size())
                          .arg(topLeft ? QStringLiteral("found") : QStringLiteral("not found"));
        return false;
    }
    const QImage &before = pictures.first().image;
    QRegion area(QRect(*topLeft, deviceSize(window)));
    area -= pointerArea();
    area &= before.rect();
    // The window shows something of its own once its place differs from what the screen showed
    // before: until the application paints, the X server leaves there what was beneath.
    const QImage beneath = before.copy(QRect(*topLeft, deviceSize(window)));
    // Without shared memory the X server gets a window's picture in bands of rows, top first: a picture
    // taken between two bands shows the rows sent as the window draws them and, below them, whole rows
    // of what was beneath. That is a transfer under way, not a frame of its own, when a later picture
    // follows. (A window first shown at a wrong size also leaves rows beneath, but the rows it drew are
    // unlike its repaint.)
    const QImage repaint = window->grab().toImage();
    auto transferUnderWay = [&](const QImage &screen) {
        const QRegion inWindow = area.translated(-*topLeft);
        QRegion unsent;
        for (int y = 0; y < beneath.height(); ++y) {
            const QRegion row = inWindow & QRect(0, y, beneath.width(), 1);
            if (!row.isEmpty() && framebuffer::compare(screen, *topLeft, beneath, row, tolerance).pixels == 0)
                unsent += row;
        }
        return !unsent.isEmpty() &&
               framebuffer::compare(screen, *topLeft, repaint, inWindow - unsent, tolerance).pixels <=
                   noisePixels;
    };
    for (qsizetype i = 1; i < pictures.size(); ++i) {
        const ScreenRecorder::Picture &picture = pictures[i];
        if (framebuffer::compare(picture.image, *topLeft, beneath, area.translated(-*topLeft), tolerance)
                .pixels <= noisePixels)
            continue;
        if (i + 1 < pictures.size() && !m_wayland && transferUnderWay(picture.image)) {
            std::printf("picture %d of %d: the window's picture still on its way to the server\n", int(i),
                        int(pictures.size()));
            continue;
        }
        const QString moment = QStringLiteral("first-shown");
        picture.image.save(m_pictureDir + QLatin1Char('/') + m_name + QLatin1Char('-') + moment +
                           QStringLiteral("-screen.png"));
        std::printf("the window first showed %lld ms after the start, in picture %d of %d\n",
                    static_cast<long long>(picture.ms), int(i), int(pictures.size()));
        return compareWindow(moment, window, picture.image, *topLeft, area);
    }
    m_failures
        << QStringLiteral("first frame: the window shows in none of the %1 pictures").arg(pictures.size());
    return false;
}

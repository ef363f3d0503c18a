// The application on a real display server (an X server with a window manager, or weston on one; run
// under xsession.py, at any scale), driven with real input: at chosen moments every window on screen
// must show what it paints afresh. Offscreen grabs repaint everything and cannot
// see pixels that a partial repaint leaves stale or paints twice; the framebuffer can.
//
//   realdisplay_check <scenario> <picture directory>
#include "FocusWalk.h"
#include "FocusWindows.h"
#include "FrameWait.h"
#include "KeyboardJoin.h"
#include "RealDisplay.h"
#include "UserPaths.h"
#include "ViewChecks.h"
#include "WindowChecks.h"

#include "HostileNames.h"
#include "app/Entry.h"
#include "app/MainWindow.h"
#include "design/FittingLabel.h"
#include "design/QVClock.h"
#include "state/RadarViewModel.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/DeviceDetailSections.h"
#include "views/devices/DeviceDetailView.h"
#include "views/devices/RadarScopeView.h"
#include "views/main/DashboardView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

namespace {

template <typename T = QWidget> T *find(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->objectName() == QLatin1String(name))
            if (auto *t = qobject_cast<T *>(w))
                return t;
        if (auto *t = w->findChild<T *>(QLatin1String(name)))
            return t;
    }
    return nullptr;
}

QMenu *openPopupMenu()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
            return menu;
    return nullptr;
}

// The cards wholly inside the grid's viewport, in reading order.
QList<DeviceCardView *> cardsInSight(QWidget &main)
{
    auto *grid = main.findChild<QScrollArea *>(QStringLiteral("deviceGrid"));
    QList<DeviceCardView *> cards;
    if (!grid)
        return cards;
    const QRect sight = grid->viewport()->rect();
    for (DeviceCardView *card : grid->findChildren<DeviceCardView *>()) {
        const QRect r(card->mapTo(grid->viewport(), QPoint(0, 0)), card->size());
        if (card->isVisible() && sight.contains(r))
            cards << card;
    }
    std::sort(cards.begin(), cards.end(),
              [](QWidget *a, QWidget *b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
    return cards;
}

// Until what `lookup` finds is shown, its window exposed (and active, when it takes the keyboard) and its
// opening transitions ended.
bool waitShown(RealDisplay &d, const std::function<QWidget *()> &lookup, const char *what,
               bool takesKeyboard = true)
{
    if (QTest::qWaitFor([&] { return lookup() != nullptr; }, 5000))
        return d.waitShown(lookup(), QString::fromLatin1(what), takesKeyboard);
    std::fprintf(stderr, "%s never appeared\n", what);
    d.check(QStringLiteral("missing")); // a picture of the screen as it was
    return false;
}

using Scenario = std::function<bool(RealDisplay &, QWidget &)>;

// Pointing at every card in sight three times, then away: the hover shadows must leave nothing behind.
bool gridPointing(RealDisplay &d, QWidget &main)
{
    auto *grid = main.findChild<QWidget *>(QStringLiteral("deviceGrid"));
    const QList<DeviceCardView *> cards = cardsInSight(main);
    if (!grid || cards.size() < 4) {
        std::fprintf(stderr, "the grid shows %d cards wholly\n", int(cards.size()));
        return false;
    }
    d.pointAway();
    bool ok = d.check(QStringLiteral("before"));
    const int darkBefore = d.darkPixelsOver(grid);
    for (int pass = 0; pass < 3; ++pass)
        for (DeviceCardView *card : cards)
            d.sweepOver(card, 220);
    d.pointAway();
    const int darkAfter = d.darkPixelsOver(grid);
    std::printf("grid: %d cards pointed at three times; dark pixels over the grid %d before, %d after\n",
                int(cards.size()), darkBefore, darkAfter);
    ok = d.check(QStringLiteral("after-pointing")) && ok;
    return ok;
}

// After a scroll of the open panel, what lies right under its divider is the scrolling content over the
// panel, as the panel draws it without its header glyph (whose halo there is faint): a square of the
// glyph painted over the content would hide its texts and card edges, and a full repaint would share it.
bool scrolledContentShows(RealDisplay &d, QWidget &main)
{
    auto *panel = find<DeviceDetailView>("deviceDetailView");
    QWidget *spot = find("detailGlyph");
    QWidget *divider = find("detailDivider");
    if (!panel || !spot || !divider)
        return false;
    const qreal dpr = main.devicePixelRatioF();
    if (dpr != std::round(dpr)) {
        // Between device pixels the screen and a repaint of a part of the window round differently.
        std::printf("panel: the content under the divider is compared at whole scales only\n");
        return true;
    }
    QVClock::instance().freeze(QVClock::instance().now());
    const QRect below(0, divider->geometry().bottom() + 1, panel->width(), 12);
    const QRect band = QRect(panel->mapTo(&main, below.topLeft()), below.size());
    const QImage shown = d.screenOver(&main, band).convertToFormat(QImage::Format_RGB32);
    spot->hide();
    const QImage drawn = main.grab(band).toImage().convertToFormat(QImage::Format_RGB32);
    spot->show();
    QVClock::instance().unfreeze();
    if (shown.isNull() || shown.size() != drawn.size()) {
        std::fprintf(stderr, "the band under the divider could not be read (dpr %.2f)\n", dpr);
        return false;
    }
    int unlike = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = drawn.pixel(x, y);
            unlike += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))}) > 40;
        }
    std::printf("panel: %d of %d pixels under the divider unlike the scrolled content\n", unlike,
                int(shown.width() * shown.height()));
    if (unlike > 0) {
        shown.save(QStringLiteral("%1/grid_selection-under-divider-screen.png").arg(d.pictureDir()));
        drawn.save(QStringLiteral("%1/grid_selection-under-divider-content.png").arg(d.pictureDir()));
    }
    return unlike == 0;
}

// A click on the second card in sight, and its panel shown.
bool openPanelOfSecondCard(RealDisplay &d, QWidget &main)
{
    const QList<DeviceCardView *> cards = cardsInSight(main);
    if (cards.size() < 2)
        return false;
    d.click(cards[1]);
    return waitShown(
        d, [] { return find("deviceDetailView"); }, "the detail panel");
}

// Selecting a card opens its panel over the grid; closing it gives the grid back as it was.
bool gridSelection(RealDisplay &d, QWidget &main)
{
    if (!openPanelOfSecondCard(d, main))
        return false;
    bool ok = d.check(QStringLiteral("panel-open"));
    d.scroll(find("detailScroll"), 3);
    ok = d.check(QStringLiteral("panel-scrolled")) && ok;
    ok = scrolledContentShows(d, main) && ok;
    d.click(find("detailCloseButton"));
    d.waitStill(QStringLiteral("the panel's close button"));
    d.pointAway();
    ok = d.check(QStringLiteral("panel-closed")) && ok;
    return ok;
}

// Window buffers shared with a Wayland compositor (memfd "wayland-shm" mappings at least a whole
// window's size), counted from this process's own memory map, as the largest number of them that share
// one size. Repaints draw into buffers of the window's present size; Qt 6.4's shared-memory backing store
// frees a buffer of an earlier size only when it looks past the free ones of the present size, so the
// one drawn while the frame's decoration first sized the window can stay mapped beside them. It is
// reported, not counted: pacing is about the buffers repaints take turns in.
int wholeWindowShmBuffers(const QWidget &main)
{
    const qreal dpr = main.devicePixelRatioF();
    const qint64 windowBytes =
        qint64(std::ceil(main.width() * dpr)) * qint64(std::ceil(main.height() * dpr)) * 4;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QMap<qint64, int> buffersBySize;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (!line.contains("wayland-shm"))
            continue;
        const QList<QByteArray> range = line.left(line.indexOf(' ')).split('-');
        if (range.size() != 2)
            continue;
        const qint64 bytes = range[1].toLongLong(nullptr, 16) - range[0].toLongLong(nullptr, 16);
        if (bytes >= windowBytes * 9 / 10)
            ++buffersBySize[bytes];
    }
    int most = 0;
    for (auto it = buffersBySize.cbegin(); it != buffersBySize.cend(); ++it)
        most = std::max(most, it.value());
    if (buffersBySize.size() > 1)
        std::printf("whole-window buffers of %lld sizes mapped\n", qlonglong(buffersBySize.size()));
    return most;
}

// Under Wayland the pulses repaint many times a second with the panel open: held to the compositor's
// frames, Qt draws into two window buffers in turn and never needs another (each is 17 MB at scale 2),
// unless the compositor itself held a frame past the wait (a busy machine), which the check sees. The
// window's first activation at start-up may already have cost a third (Qt's frame repaints its title
// bar outside the pacing, as after the activations below): the pulses must then add none.
bool waylandBuffers(RealDisplay &d, QWidget &main)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fprintf(stderr, "only meaningful under Wayland\n");
        return false;
    }
    const UnexposeWatch lateFrames(main.windowHandle());
    const HeldFrameWatch heldFrames(&main);
    const int before = wholeWindowShmBuffers(main);
    std::printf("whole-window shared-memory buffers of one size before the pulses: %d\n", before);
    if (!openPanelOfSecondCard(d, main))
        return false;
    int most = 0;
    for (int i = 0; i < 25; ++i) {
        RealDisplay::wait(200); // the pace of the samples: the check is about five seconds of pulses
        most = std::max(most, wholeWindowShmBuffers(main));
    }
    std::printf("whole-window shared-memory buffers of one size while the pulses run: %d\n", most);
    if (lateFrames.count() > 0)
        std::printf("the compositor held a frame past Qt's wait %d times\n", lateFrames.count());
    if (heldFrames.count() > 0)
        std::printf("the compositor held a frame past the program's wait %d times\n", heldFrames.count());
    const bool held = lateFrames.count() > 0 || heldFrames.count() > 0;
    if (before < 1 || before > 3 || most < 1 || most > (held ? 3 : std::max(before, 2)))
        return false;
    // Each time the window loses and regains the keyboard, weston configures it and exposes it anew,
    // while the pulses keep both buffers busy: those repaints wait for a frame too. Qt's own frame
    // (its Wayland decoration) repaints its title bar at once when the window's activation changes,
    // outside the pacing; with both buffers busy that repaint may take a third, which Qt keeps.
    // Frames come before memory: a third is allowed here, a fourth is not.
    int afterActivations = 0;
    for (int i = 0; i < 6; ++i) {
        QWidget other;
        other.resize(200, 120);
        other.show();
        if (!QTest::qWaitFor([&] { return other.isActiveWindow(); }, 5000)) {
            std::fprintf(stderr, "another window shown did not take the keyboard\n");
            return false;
        }
        d.waitStill(QStringLiteral("another window's activation"));
        other.close();
        if (!QTest::qWaitFor([&] { return main.isActiveWindow(); }, 5000)) {
            std::fprintf(stderr, "the main window did not take the keyboard back\n");
            return false;
        }
        // Qt's frame repaints its title bar for the activation: the window has taken a buffer for it once
        // it has painted since.
        (void)QGuiApplication::sync();
        d.waitStill(QStringLiteral("the main window's activation"));
        afterActivations = std::max(afterActivations, wholeWindowShmBuffers(main));
    }
    std::printf("whole-window shared-memory buffers of one size after the activations: %d\n",
                afterActivations);
    return afterActivations >= 1 && afterActivations <= 3;
}

// The appearance chosen in the settings popover, with its cross-fade: once the fade ends, every panel
// and the radar show the new look (checked against each window's own repaint, the clock frozen so that
// nothing beneath the radar steps meanwhile and hides a stale picture).
// The mean luminance (0–255) of what the screen shows over `widget`.
std::optional<double> luminanceOver(RealDisplay &d, QWidget &window, const QWidget *widget)
{
    const QImage shown = d.screenOver(&window, QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()))
                             .convertToFormat(QImage::Format_RGB32);
    if (shown.isNull())
        return std::nullopt;
    double sum = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            sum += qGray(shown.pixel(x, y));
    return sum / (double(shown.width()) * shown.height());
}

bool appearanceChange(RealDisplay &d, QWidget &main)
{
    // Besides matching the window's repaint, the radar takes the chosen look: its scope is dark at
    // night and light by day (a picture kept from before the change would keep the old look, and a
    // repaint of a window that does not follow the change would share it).
    const QWidget *radar = find("sidebarRadar");
    QList<std::pair<bool, double>> looks;
    bool ok = true;
    for (const char *choice : {"dark", "light", "dark"}) {
        d.click(find("settingsButton"));
        if (!waitShown(
                d, [] { return find("settingsPopover"); }, "the settings popover"))
            return false;
        const QByteArray chip = QByteArray("appearanceChip-") + choice;
        QWidget *target = find(chip.constData());
        if (!target) {
            std::fprintf(stderr, "no %s\n", chip.constData());
            return false;
        }
        d.click(target);
        d.key(QStringLiteral("Escape"));
        if (!QTest::qWaitFor([] { return find("settingsPopover") == nullptr; }, 5000))
            std::fprintf(stderr, "FAIL Escape left the settings popover open\n");
        d.waitStill(QStringLiteral("the cross-fade to ") + QLatin1String(choice));
        d.pointAway();
        ok = d.check(QStringLiteral("after-") + QString::fromLatin1(choice)) && ok;
        const std::optional<double> luminance = radar ? luminanceOver(d, main, radar) : std::nullopt;
        if (!luminance) {
            std::fprintf(stderr, "FAIL the radar was not read on screen after %s\n", choice);
            return false;
        }
        std::printf("radar after %s: mean luminance %.1f\n", choice, *luminance);
        looks.append({std::strcmp(choice, "light") == 0, *luminance});
    }
    for (const auto &[light, luminance] : looks)
        for (const auto &[otherLight, other] : looks)
            if (light && !otherLight && luminance < other + 40) {
                std::fprintf(stderr,
                             "FAIL the radar by day (luminance %.1f) is not lighter than at night (%.1f)\n",
                             luminance, other);
                ok = false;
            }
    return ok;
}

// A family chip, a search and a scroll of the grid: cards come, go and slide.
bool gridFilterSearchScroll(RealDisplay &d, QWidget &main)
{
    QWidget *chip = nullptr;
    for (QAbstractButton *b : main.findChildren<QAbstractButton *>())
        if (b->objectName().startsWith(QLatin1String("chip.")) &&
            b->objectName() != QLatin1String("chip.all") && b->isVisible()) {
            chip = b;
            break;
        }
    if (!chip)
        return false;
    d.click(chip);
    d.waitStill(QStringLiteral("a family chip"));
    d.pointAway();
    bool ok = d.check(QStringLiteral("filtered"));
    d.click(find("chip.all"));
    d.waitStill(QStringLiteral("the chip of all families"));
    d.click(find("deviceSearch"));
    d.type(QStringLiteral("hp"));
    d.waitStill(QStringLiteral("a search"));
    d.pointAway();
    ok = d.check(QStringLiteral("searched")) && ok;
    d.click(find("deviceSearch"));
    d.key(QStringLiteral("ctrl+a"));
    d.key(QStringLiteral("BackSpace"));
    d.waitStill(QStringLiteral("the search emptied"));
    d.scroll(find("deviceGrid"), 4);
    d.waitStill(QStringLiteral("the grid's scroll"));
    d.pointAway();
    ok = d.check(QStringLiteral("scrolled")) && ok;
    return ok;
}

// The radar's sweep and the cards' pulses after a few seconds of running: counted in the sweep's own
// frames (about twenty a second), so that a loaded machine runs them as many partial repaints as an idle one.
bool animations(RealDisplay &d, QWidget &)
{
    QWidget *radar = find("sidebarRadar");
    if (!radar)
        return false;
    d.pointAway();
    bool ok = d.sweepFrames(radar, 70);
    ok = d.check(QStringLiteral("after-70-sweep-frames")) && ok;
    ok = d.sweepFrames(radar, 46) && ok;
    ok = d.check(QStringLiteral("after-116-sweep-frames")) && ok;
    return ok;
}

// A popover opened from its button, then one interaction inside it, then closed by Escape.
bool popover(RealDisplay &d, const char *button, const char *body, const char *interaction,
             const QString &name)
{
    d.click(find(button));
    if (!waitShown(
            d, [body] { return find(body); }, body))
        return false;
    bool ok = d.check(name + QStringLiteral("-open"));
    if (QWidget *target = find(interaction)) {
        d.pointAt(target);
        ok = d.check(name + QStringLiteral("-pointed")) && ok;
    } else {
        std::fprintf(stderr, "%s: no %s inside\n", body, interaction);
        ok = false;
    }
    d.key(QStringLiteral("Escape"));
    if (!QTest::qWaitFor([body] { return find(body) == nullptr; }, 5000)) {
        std::fprintf(stderr, "FAIL Escape left %s open\n", body);
        ok = false;
    }
    d.waitStill(QStringLiteral("%1 closed").arg(QLatin1String(body)));
    d.pointAway();
    return d.check(name + QStringLiteral("-closed")) && ok;
}

bool popovers(RealDisplay &d, QWidget &)
{
    bool ok = popover(d, "wifiPill", "wifiMenu", "wifiSettingsButton", QStringLiteral("wifi"));
    ok = popover(d, "settingsButton", "settingsPopover", "defaultTariffButton", QStringLiteral("settings")) &&
         ok;
    ok = popover(d, "sortButton", "sortPopover", "sortRow.name", QStringLiteral("sort")) && ok;
    return ok;
}

bool helpWindow(RealDisplay &d, QWidget &)
{
    d.key(QStringLiteral("ctrl+question"));
    if (!waitShown(
            d, [] { return find("helpCenterView"); }, "the help window"))
        return false;
    d.pointAway();
    bool ok = d.check(QStringLiteral("shown"));
    d.click(find("helpSearchField"));
    d.type(QStringLiteral("wifi"));
    d.waitStill(QStringLiteral("a search of the help"));
    d.pointAway();
    return d.check(QStringLiteral("searched")) && ok;
}

// Wheeling over the help window's answers to their end, with every topic and after a search: the
// column ends with its footer, and the screen shows that footer as the window draws it (not a blank
// column far past the end); wheeling back up brings the hero back.
bool helpWheel(RealDisplay &d, QWidget &main)
{
    // The main window is found on screen while nothing covers it (under weston the help window may
    // hide it whole later, and the pointer's moves look for every window).
    d.screenOver(&main, QRect(0, 0, 1, 1));
    d.key(QStringLiteral("ctrl+question"));
    if (!waitShown(
            d, [] { return find("helpCenterView"); }, "the help window"))
        return false;
    QWidget *window = find("helpCenterView")->window();
    auto *scroll = find<QScrollArea>("helpScroll");
    QWidget *footer = find("helpFooter");
    QWidget *hero = find("helpHero");
    if (!scroll || !footer || !hero)
        return false;
    auto inWindow = [window](const QWidget *w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    // `what` lies whole in the column's sight and the screen shows it as the window draws it.
    auto shows = [&](const QWidget *what, const QString &moment) {
        const QRect sight = inWindow(scroll->viewport());
        const QRect place = inWindow(what);
        if (!sight.contains(place)) {
            std::fprintf(stderr, "FAIL %s: %s spans %d…%d, the column's sight %d…%d\n", qPrintable(moment),
                         qPrintable(what->objectName()), place.top(), place.bottom(), sight.top(),
                         sight.bottom());
            return false;
        }
        QVClock::instance().freeze(QVClock::instance().now());
        const QImage shown = d.screenOver(window, place).convertToFormat(QImage::Format_RGB32);
        const QImage drawn = window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
        QVClock::instance().unfreeze();
        if (shown.isNull() || shown.size() != drawn.size()) {
            std::fprintf(stderr, "FAIL %s: the screen over %s could not be read\n", qPrintable(moment),
                         qPrintable(what->objectName()));
            return false;
        }
        int unlike = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = drawn.pixel(x, y);
                unlike += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))}) > 40;
            }
        std::printf("%s: %s at %d…%d of the sight %d…%d, %d pixels unlike on screen\n", qPrintable(moment),
                    qPrintable(what->objectName()), place.top(), place.bottom(), sight.top(), sight.bottom(),
                    unlike);
        if (unlike > shown.width() * shown.height() / 100) {
            shown.save(QStringLiteral("%1/help_wheel-%2-screen.png").arg(d.pictureDir(), moment));
            drawn.save(QStringLiteral("%1/help_wheel-%2-drawn.png").arg(d.pictureDir(), moment));
            return false;
        }
        return true;
    };
    // Every window against its own repaint too, where the windows can be told apart on screen (under
    // weston the help window may hide the main window whole).
    const bool wholeWindows = QGuiApplication::platformName() != QLatin1String("wayland");
    bool ok = true;
    d.scroll(scroll->viewport(), 60);
    ok = shows(footer, QStringLiteral("all-end")) && ok;
    ok = (!wholeWindows || d.check(QStringLiteral("all-end"))) && ok;
    d.scroll(scroll->viewport(), -60);
    ok = shows(hero, QStringLiteral("all-top")) && ok;

    d.click(find("helpSearchField"));
    d.type(QStringLiteral("MAC"));
    d.waitStill(QStringLiteral("a search of the help"));
    d.scroll(scroll->viewport(), 60);
    ok = shows(footer, QStringLiteral("mac-end")) && ok;
    ok = (!wholeWindows || d.check(QStringLiteral("mac-end"))) && ok;

    for (const char *topic : {"start", "wifi", "devices", "energy", "privacy", "all"}) {
        const QByteArray row = QByteArray("helpTopicRow.") + topic;
        d.click(find(row.constData()));
        d.waitStill(QStringLiteral("the topic %1").arg(QLatin1String(topic))); // its cross-fade
        d.scroll(scroll->viewport(), 60);
        ok = shows(footer, QString::fromLatin1(topic) + QStringLiteral("-end")) && ok;
    }
    return ok;
}

// The About window from the application menu (a menu of the desktop's own menu bar).
bool aboutWindow(RealDisplay &d, QWidget &main)
{
    auto *bar = main.findChild<QMenuBar *>();
    auto *menu = main.findChild<QMenu *>(QStringLiteral("menu.application"));
    if (!bar || !menu)
        return false;
    d.click(bar, bar->actionGeometry(menu->menuAction()).center());
    if (!waitShown(
            d, [] { return openPopupMenu(); }, "the application menu"))
        return false;
    QAction *about = menu->findChild<QAction *>(QStringLiteral("action.about"));
    d.pointAt(menu, menu->actionGeometry(about).center());
    bool ok = d.check(QStringLiteral("menu"));
    d.click(menu, menu->actionGeometry(about).center());
    if (!waitShown(
            d, [] { return find("aboutView"); }, "the About window"))
        return false;
    d.pointAway();
    ok = d.check(QStringLiteral("shown")) && ok;
    d.scroll(find("aboutScroll"), 4);
    d.pointAway();
    return d.check(QStringLiteral("scrolled")) && ok;
}

// A card's context menu, then its rename sheet.
bool contextMenuAndRename(RealDisplay &d, QWidget &main)
{
    const QList<DeviceCardView *> cards = cardsInSight(main);
    if (cards.isEmpty())
        return false;
    d.click(cards[0], 3);
    if (!waitShown(
            d, [] { return openPopupMenu(); }, "the context menu"))
        return false;
    bool ok = d.check(QStringLiteral("menu"));
    QMenu *menu = openPopupMenu();
    QAction *rename = menu->findChild<QAction *>(QStringLiteral("renameDeviceAction"));
    const QPoint item = menu->actionGeometry(rename).center();
    d.pointAt(menu, item);
    ok = d.check(QStringLiteral("menu-pointed")) && ok;
    d.click(menu, item);
    if (!waitShown(
            d, [] { return find("renameDeviceSheet"); }, "the rename sheet"))
        return false;
    d.pointAway();
    ok = d.check(QStringLiteral("rename-shown")) && ok;
    d.type(QStringLiteral("Salon"));
    d.pointAway();
    ok = d.check(QStringLiteral("rename-typed")) && ok;
    // The first Escape empties the field that holds the typed name, the second ends the sheet.
    d.key(QStringLiteral("Escape"));
    auto *field = find<QLineEdit>("renameField");
    if (!QTest::qWaitFor([field] { return !field || field->text().isEmpty(); }, 5000)) {
        std::fprintf(stderr, "FAIL the first Escape left the typed name in the rename sheet\n");
        ok = false;
    }
    d.key(QStringLiteral("Escape"));
    if (!QTest::qWaitFor([] { return find("renameDeviceSheet") == nullptr; }, 5000)) {
        std::fprintf(stderr, "FAIL a second Escape left the rename sheet open\n");
        ok = false;
    }
    d.waitStill(QStringLiteral("the rename sheet closed"));
    return d.check(QStringLiteral("rename-closed")) && ok;
}

// "Vérifier les mises à jour…" (Ctrl+Maj+U) brings the simulated offer; pointing at its buttons, then
// "later".
bool updateOffer(RealDisplay &d, QWidget &main)
{
    (void)main;
    d.key(QStringLiteral("ctrl+shift+u"));
    if (!waitShown(
            d, [] { return find("updateOfferView"); }, "the update offer"))
        return false;
    d.pointAway();
    bool ok = d.check(QStringLiteral("shown"));
    d.pointAt(find("downloadButton"));
    ok = d.check(QStringLiteral("pointed")) && ok;
    d.click(find("laterButton"));
    if (!QTest::qWaitFor([] { return find("updateOfferView") == nullptr; }, 5000)) {
        std::fprintf(stderr, "FAIL \"later\" left the update offer open\n");
        ok = false;
    }
    d.waitStill(QStringLiteral("the update offer dismissed"));
    d.pointAway();
    return d.check(QStringLiteral("dismissed")) && ok;
}

// What the screen showed from before the application started, for first_frame.
ScreenRecorder *startPictures = nullptr;

// The first picture of the main window on screen is its whole layout at its first size, not a layout
// sized for a smaller window or a blank expanse waiting for a repaint.
bool firstFrame(RealDisplay &d, QWidget &main)
{
    // With the clock still, the screen holds the shown window for as long as the recorder takes to
    // read it: a read of the screen at scale 2 (25 MB) can take most of a second on a loaded machine,
    // and the server may show the window's first picture seconds after it was mapped. The wait ends
    // as soon as it has; its limit only stops a check that would never end, well inside CTest's.
    (void)QTest::qWaitFor([] { return startPictures->count() >= 2; }, 120000);
    const ScreenRecorder::Reads reads = startPictures->reads();
    const bool ok = d.checkFirstShown(startPictures->stop(), &main);
    std::printf("screen reads: %d quick, %d holding the server, %d quick reads of a change the held read "
                "did not find\n",
                reads.quick, reads.held, reads.midRequest);
    return ok;
}

// A hostile lab: every device of the demonstration renamed to a name a hostile network or a careless
// paste can give (overrides, isolates, controls, a BEL, line breaks, right-to-left letters, 250 letters
// without a break). The cards, the open panel, the radar's label and tool tip and the sidebar show each
// name on one line, isolated and cut with "…" in its room, and the screen shows what they paint.
bool hostileNames(RealDisplay &d, QWidget &main)
{
    auto *window = qobject_cast<MainWindow *>(&main);
    if (!window)
        return false;
    RadarViewModel &vm = window->dashboard().viewModel();
    const QList<QString> names = hostile::names();
    QList<Device> devices = vm.devices();
    // The 250-letter name goes to the first device, so that its card is in sight.
    for (qsizetype i = 0; i < devices.size(); ++i)
        vm.rename(devices[i].id(), names[(names.size() - 1 + i) % names.size()]);
    d.waitStill(QStringLiteral("the renames"));
    d.pointAway();
    bool ok = d.check(QStringLiteral("renamed"));

    const QList<DeviceCardView *> cards = cardsInSight(main);
    if (cards.size() < 4) {
        std::fprintf(stderr, "the grid shows %d cards wholly\n", int(cards.size()));
        return false;
    }
    for (DeviceCardView *card : cards) {
        const QString shown =
            DeviceCardView::shownName(
                card->content(),
                DeviceCardView::layoutFor(QRectF(card->rect()), card->content()).textColumn.width())
                .text();
        if (!hostile::isIsolatedShownName(shown)) {
            std::fprintf(stderr, "card %s shows %s\n", qPrintable(card->device().id()),
                         shown.toUtf8().toHex(' ').constData());
            ok = false;
        }
    }

    // The panel of the device with the longest name.
    d.click(cards.first());
    if (!waitShown(
            d, [] { return find("deviceDetailView"); }, "the detail panel"))
        return false;
    d.pointAway();
    ok = d.check(QStringLiteral("panel")) && ok;
    auto *hostname = find<FittingLabel>("detailHostnameRowValue");
    if (!hostname || !hostile::isIsolatedShownName(hostname->shownText()) ||
        hostname->geometry().right() > hostname->parentWidget()->width()) {
        std::fprintf(stderr, "the host name row does not show the name isolated within the panel\n");
        ok = false;
    }
    for (const QString &line :
         DeviceDetailSections::IdentityView::nameLines(cards.first()->device().displayName(), 200))
        ok = hostile::isIsolatedShownName(line) && ok;

    d.key(QStringLiteral("Escape"));
    d.waitStill(QStringLiteral("the panel closed")); // its closing spring and the cards' return
    d.pointAway();
    ok = d.check(QStringLiteral("panel-closed")) && ok;

    // The radar: the selected device's label stays inside the sidebar; pointing at a dot opens a tool
    // tip of bounded width with the watts after the name.
    auto *radar = find<RadarScopeView>("sidebarRadar");
    if (!radar)
        return false;
    const QString selected = cards.first()->device().id();
    const QString label = RadarScopeView::capsuleName(cards.first()->device(), radar->width()).text();
    const QSizeF capsule = RadarScopeView::capsuleSize(cards.first()->device(), radar->width());
    if (!hostile::isIsolatedShownName(label) || capsule.width() > radar->width()) {
        std::fprintf(stderr, "the radar's label is %.0f wide in a scope %d wide\n", capsule.width(),
                     radar->width());
        ok = false;
    }
    for (const Device &device : vm.devices()) {
        if (device.id() == selected)
            continue;
        const std::optional<QPointF> dot = radar->dotCentre(device.id());
        if (!dot)
            continue;
        d.pointAt(radar, dot->toPoint());
        if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000)) {
            std::fprintf(stderr, "no tool tip over the dot of %s\n", qPrintable(device.id()));
            ok = false;
            break;
        }
        QWidget *tip = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && QByteArray(w->metaObject()->className()) == "QTipLabel")
                tip = w;
        if (tip)
            d.waitShown(tip, QStringLiteral("the tool tip of %1").arg(device.id()), false);
        const QString expected = RadarScopeView::dotToolTip(device);
        if (!tip || tip->width() > RadarScopeView::toolTipNameWidth + 160 ||
            !expected.endsWith(QStringLiteral(" W")) ||
            !hostile::drawnInReadingOrder(expected, QToolTip::font())) {
            std::fprintf(stderr, "the tool tip of %s is %d wide or out of order\n", qPrintable(device.id()),
                         tip ? tip->width() : -1);
            ok = false;
        }
        d.pointAway();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
    }

    // The sidebar's two largest consumers.
    for (FittingLabel *name : main.findChildren<FittingLabel *>(QStringLiteral("sidebarTopConsumerName")))
        if (name->isVisible() && !hostile::isIsolatedShownName(name->shownText())) {
            std::fprintf(stderr, "a top consumer shows %s\n",
                         name->shownText().toUtf8().toHex(' ').constData());
            ok = false;
        }
    return ok;
}

const std::map<std::string, std::pair<Scenario, QStringList>> &scenarios()
{
    static const std::map<std::string, std::pair<Scenario, QStringList>> table{
        {"grid_pointing", {gridPointing, {}}},
        {"grid_selection", {gridSelection, {}}},
        {"grid_filter_search_scroll", {gridFilterSearchScroll, {}}},
        {"animations", {animations, {}}},
        {"appearance_change", {appearanceChange, {}}},
        {"popovers", {popovers, {}}},
        {"help", {helpWindow, {}}},
        {"help_wheel", {helpWheel, {}}},
        {"about", {aboutWindow, {}}},
        {"context_menu_rename", {contextMenuAndRename, {}}},
        {"first_frame", {firstFrame, {}}},
        {"focus_walk", {focusWalk, {}}},
        {"hostile_names", {hostileNames, {}}},
        {"wayland_buffers", {waylandBuffers, {}}},
        {"update_offer",
         {updateOffer, {QStringLiteral("--simulate-update"), QStringLiteral("--current-version=1.0.0")}}},
    };
    return table;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || (!scenarios().count(argv[1]) && !userpaths::all().count(argv[1]) &&
                      !windowchecks::all().count(argv[1]) && !focuswindows::all().count(argv[1]) &&
                      !viewchecks::all().count(argv[1]) && !framewait::all().count(argv[1]) &&
                      !keyboardjoin::all().count(argv[1]))) {
        std::fprintf(stderr, "usage: realdisplay_check <scenario> <picture directory>; scenarios:");
        for (const auto &[name, _] : scenarios())
            std::fprintf(stderr, " %s", name.c_str());
        for (const auto &[name, _] : userpaths::all())
            std::fprintf(stderr, " %s", name.c_str());
        for (const auto &[name, _] : windowchecks::all())
            std::fprintf(stderr, " %s", name.c_str());
        for (const auto &[name, _] : focuswindows::all())
            std::fprintf(stderr, " %s", name.c_str());
        for (const auto &[name, _] : viewchecks::all())
            std::fprintf(stderr, " %s", name.c_str());
        for (const auto &[name, _] : framewait::all())
            std::fprintf(stderr, " %s", name.c_str());
        for (const auto &[name, _] : keyboardjoin::all())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::string name = argv[1];
    const QString pictures = QString::fromLocal8Bit(argv[2]);
    const auto &[scenario, extra] = scenarios().count(name)           ? scenarios().at(name)
                                    : userpaths::all().count(name)    ? userpaths::all().at(name)
                                    : windowchecks::all().count(name) ? windowchecks::all().at(name)
                                    : viewchecks::all().count(name)   ? viewchecks::all().at(name)
                                    : framewait::all().count(name)    ? framewait::all().at(name)
                                    : keyboardjoin::all().count(name) ? keyboardjoin::all().at(name)
                                                                      : focuswindows::all().at(name);

    // Demonstration data, no update request: nothing leaves the machine.
    QList<QByteArray> arguments{"ombrevalte", "--demo", "--no-update-check"};
    for (const QString &e : extra)
        arguments << e.toLocal8Bit();
    std::vector<char *> args;
    for (QByteArray &a : arguments)
        args.push_back(a.data());
    args.push_back(nullptr);
    int count = int(arguments.size());

    focuswindows::prepareBeforeStart(name);
    keyboardjoin::prepareBeforeStart(name);

    // At most a few pictures: with the clock still, the screen changes only as the window comes.
    std::optional<ScreenRecorder> recorder;
    if (name == "first_frame") {
        startPictures = &recorder.emplace(qEnvironmentVariable("OMBREVALTE_FRAMEBUFFER"), 16);
        startPictures->waitForFirstPicture();
    }

    int result = 1;
    ombrevalte_entry::Hooks hooks;
    hooks.mainWindowShown = [&](QWidget &main) {
        // Shown but not yet painted: the first paint and the later repaint draw the same instant.
        if (startPictures)
            QVClock::instance().freeze(QVClock::instance().now());
        QTimer::singleShot(0, &main, [&] {
            RealDisplay display(QString::fromStdString(name), pictures);
            // Shown, active, and where the window manager put it (its widgets' screen places are final).
            if (display.onDisplayServer()) {
                display.waitShown(&main, QStringLiteral("the main window"));
                display.waitPlaced(&main);
            }
            QString why;
            if (!display.available(&why)) {
                std::fprintf(stderr, "skipped: %s\n", qPrintable(why));
                result = 77;
            } else {
                const bool ok = scenario(display, main);
                for (const QString &failure : display.failures())
                    std::fprintf(stderr, "FAIL %s\n", qPrintable(failure));
                result = ok && display.failures().isEmpty() ? 0 : 1;
            }
            QApplication::closeAllWindows();
            QCoreApplication::exit(result);
        });
    };
    ombrevalte_entry::run(count, args.data(), hooks);
    return result;
}

#include "FocusWindows.h"

#include "FocusWalk.h"
#include "RealDisplay.h"

#include "views/devices/DeviceCardView.h"
#include "views/main/DetailOverlay.h"
#include "views/main/DeviceAreaView.h"
#include "views/main/DeviceGridGeometry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>

#include <QPointer>
#include <QTest>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

// Every window but the main one, and the panel, reached and walked as a keyboard user does: opened with
// keys where a key opens them, then Tab and Shift+Tab once round each (see focuswalk::walk), then closed
// with keys, the focus going back where it was.
namespace focuswindows {
namespace {

using focuswalk::focused;

// A shown widget of that name, a window or inside one (a sheet may be either).
QWidget *shown(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->objectName() == QLatin1String(name))
            return w;
        for (QWidget *child : w->findChildren<QWidget *>(QLatin1String(name)))
            if (child->isVisible())
                return child;
    }
    return nullptr;
}

// Until a widget of that name shows, its window placed and focused by the display server (a popup
// only exposed) and its opening transitions ended.
QWidget *waitShown(RealDisplay &d, const char *name, int timeoutMs = 5000)
{
    if (!QTest::qWaitFor([name] { return shown(name) != nullptr; }, timeoutMs)) {
        std::printf("FAIL %s never appeared\n", name);
        return nullptr;
    }
    if (!d.waitShown(shown(name), QString::fromLatin1(name)))
        return nullptr;
    return shown(name);
}

bool named(const QWidget *w, const char *name)
{
    return w && w->objectName() == QLatin1String(name);
}

// Tab until the focus lands on a widget `wanted` accepts, at most `presses` times.
QWidget *tabTo(RealDisplay &d, const std::function<bool(QWidget *)> &wanted, const char *what,
               int presses = 80)
{
    for (int i = 0; i < presses; ++i) {
        if (QWidget *f = focused(); f && wanted(f))
            return f;
        focuswalk::pressTab(d);
    }
    QWidget *f = focused();
    if (f && wanted(f))
        return f;
    std::printf("FAIL Tab never reached %s\n", what);
    return nullptr;
}

QWidget *tabTo(RealDisplay &d, const char *name)
{
    return tabTo(
        d, [name](QWidget *w) { return named(w, name); }, name);
}

bool closedBy(RealDisplay &d, const char *key, QWidget *what, const char *name, int presses = 1)
{
    QPointer<QWidget> guard = what;
    for (int i = 0; i < presses && guard && guard->isVisible(); ++i)
        d.key(QString::fromLatin1(key));
    if (!QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 3000)) {
        std::printf("FAIL %s did not close with %s\n", name, key);
        return false;
    }
    return d.waitStill(QStringLiteral("%1 closed").arg(QLatin1String(name)));
}

// After a window or a part closes, the keyboard is back on `control`, which shows its ring.
bool focusBackOn(RealDisplay &d, QWidget *control, const char *after)
{
    // The window is active again once the display server says so, which a loaded machine can delay.
    if (!QTest::qWaitFor([&] { return focused() == control; }, 5000)) {
        QWidget *f = focused();
        std::printf("FAIL after %s the focus is on %s, not %s\n", after,
                    f ? qPrintable(f->objectName()) : "nothing", qPrintable(control->objectName()));
        return false;
    }
    // The pointer stays where it was put before the opening: under weston, a popup's end leaves the
    // application with a stale idea of where it is, which a move to where it already is cannot mend.
    return focuswalk::ringShows(
        d, control, QStringLiteral("back on %1 after %2").arg(control->objectName(), QLatin1String(after)),
        QStringLiteral("back-after-%1").arg(QString::fromLatin1(after).replace(' ', '-')));
}

// The device grid is one Tab stop: Tab comes to its current card, the arrow keys, End and Home move the
// keyboard among the cards in reading order with the ring following on screen, and Tab leaves the grid.
bool gridArrows(RealDisplay &d, QWidget &main)
{
    d.pointAway();
    const auto isCard = [](QWidget *w) { return qobject_cast<DeviceCardView *>(w) != nullptr; };
    auto *area = main.findChild<DeviceAreaView *>(QStringLiteral("deviceArea"));
    if (!area || !tabTo(d, isCard, "a card"))
        return false;
    DeviceGridView *grid = area->grid();
    const auto at = [grid] {
        auto *card = qobject_cast<DeviceCardView *>(focused());
        return card ? int(grid->order().indexOf(card->device().id())) : -1;
    };
    const int n = int(grid->order().size());
    const int columns = DeviceGridGeometry::columnCount(grid->viewport()->width());
    bool ok = n > columns && at() == 0;
    if (!ok)
        std::printf("FAIL Tab came to card %d of %d (%d a row)\n", at(), n, columns);
    const struct {
        const char *key;
        int to;
    } steps[] = {{"Right", 1},   {"Down", 1 + columns},   {"Left", columns},
                 {"End", n - 1}, {"Up", n - 1 - columns}, {"Home", 0}};
    for (const auto &step : steps) {
        d.key(QString::fromLatin1(step.key));
        if (!QTest::qWaitFor([&] { return at() == step.to; }, 5000)) {
            std::printf("FAIL %s: the keyboard is on card %d, not %d\n", step.key, at(), step.to);
            ok = false;
            continue;
        }
        ok = focuswalk::ringShows(
                 d, focused(), QStringLiteral("card %1 after %2").arg(step.to).arg(QLatin1String(step.key)),
                 QStringLiteral("grid-%1").arg(QLatin1String(step.key))) &&
             ok;
    }
    focuswalk::pressTab(d);
    if (isCard(focused())) {
        std::printf("FAIL Tab stays in the grid (on %s)\n", qPrintable(focused()->objectName()));
        ok = false;
    }
    focuswalk::pressTab(d, true);
    if (!QTest::qWaitFor([&] { return at() == 0; }, 5000)) {
        std::printf("FAIL Shift+Tab does not come back to the current card (on card %d)\n", at());
        ok = false;
    }
    return ok;
}

// Return on a card opens its panel with the focus inside; the panel's round; its pencil opens the rename
// sheet, walked too; Escape closes the sheet with the focus back on the pencil, then the panel with the
// focus back on the card.
bool panelAndRename(RealDisplay &d, QWidget &main)
{
    d.pointAway();
    QWidget *card = tabTo(
        d, [](QWidget *w) { return qobject_cast<DeviceCardView *>(w) != nullptr; }, "a card");
    auto *overlay = main.findChild<DetailOverlay *>(QStringLiteral("detailOverlay"));
    if (!card || !overlay)
        return false;
    d.keyHeld(QStringLiteral("Return"));
    if (!waitShown(d, "deviceDetailView"))
        return false;
    bool ok = true;
    if (QWidget *f = focused(); !f || !overlay->isAncestorOf(f)) {
        std::printf("FAIL the open panel does not hold the focus (on %s)\n",
                    f ? qPrintable(f->objectName()) : "nothing");
        ok = false;
    }
    ok = focuswalk::walk(d, *overlay, QStringLiteral("panel")) && ok;

    QWidget *pencil = tabTo(d, "detailRenameButton");
    if (!pencil)
        return false;
    d.keyHeld(QStringLiteral("Return"));
    QWidget *sheet = waitShown(d, "renameDeviceSheet");
    if (!sheet)
        return false;
    // Opened from the keyboard, the sheet shows its ring where the focus lands, on the name's well.
    if (QWidget *field = focused(); !field || field->objectName() != QLatin1String("renameField")) {
        std::printf("FAIL the rename sheet opened with the focus on %s, not its field\n",
                    field ? qPrintable(field->objectName()) : "nothing");
        ok = false;
    } else {
        ok = focuswalk::ringShows(d, field, QStringLiteral("the rename field as the sheet opens"),
                                  QStringLiteral("rename-opened")) &&
             ok;
    }
    ok = focuswalk::walk(d, *sheet, QStringLiteral("rename_sheet")) && ok;
    // The first Escape empties a field that holds text, the next one closes the sheet.
    ok = closedBy(d, "Escape", sheet, "the rename sheet", 3) && ok;
    ok = focusBackOn(d, pencil, "the rename sheet") && ok;

    d.key(QStringLiteral("Escape"));
    if (!QTest::qWaitFor([&] { return !overlay->isPresenting() && overlay->presence() < 0.01; }, 3000)) {
        std::printf("FAIL Escape left the panel open\n");
        return false;
    }
    d.waitStill(QStringLiteral("the panel closed")); // the cards' return
    return focusBackOn(d, card, "the panel") && ok;
}

// After pointer use, wherever the focus is, the screen shows no ring around it.
bool noRingAfter(RealDisplay &d, const char *after)
{
    d.pointAway();
    QWidget *f = focused();
    if (!f) {
        std::printf("  ok   after %s: the focus is nowhere\n", after);
        return true;
    }
    return focuswalk::noRingShows(
        d, f, QStringLiteral("on %1 after %2").arg(f->objectName(), QLatin1String(after)),
        QStringLiteral("mouse-%1").arg(QString::fromLatin1(after).replace(' ', '-')));
}

QMenu *openMenu()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
            return menu;
    return nullptr;
}

// A mouse user never sees a ring: after a click on "Réglages" and Escape, nor through later clicks; after
// the rename sheet, opened from a card's menu and closed by a click on "Annuler" or by Escape, nor on
// whatever the focus comes back to. The card's hover goes with the pointer, though the sheet came
// between its enter and its leave.
bool mouseOnly(RealDisplay &d, QWidget &main)
{
    QWidget *settings = main.findChild<QWidget *>(QStringLiteral("settingsButton"));
    QWidget *metrics = main.findChild<QWidget *>(QStringLiteral("metricsGrid"));
    if (!settings || !metrics)
        return false;
    d.click(settings);
    QWidget *popover = waitShown(d, "settingsPopover");
    if (!popover)
        return false;
    bool ok = closedBy(d, "Escape", popover->window(), "the settings popover");
    ok = noRingAfter(d, "Réglages then Escape") && ok;
    // Wherever it lands in the window: the pointer comes from the corner where the last look put it.
    d.clickNow(metrics);
    ok = d.waitStill(QStringLiteral("a later click")) && ok;
    ok = noRingAfter(d, "a later click") && ok;

    for (const bool byEscape : {false, true}) {
        DeviceCardView *card = nullptr;
        for (DeviceCardView *c : main.findChildren<DeviceCardView *>())
            if (c->isVisible() && (!card || std::pair(c->y(), c->x()) < std::pair(card->y(), card->x())))
                card = c;
        if (!card)
            return false;
        const QPointer<DeviceCardView> hovered = card; // the grid may rebuild it
        d.click(card, 3);
        if (!QTest::qWaitFor([] { return openMenu() != nullptr; }, 5000)) {
            std::printf("FAIL the card's menu never appeared\n");
            return false;
        }
        if (!d.waitShown(openMenu(), QStringLiteral("the card's menu"), false))
            return false;
        QMenu *menu = openMenu();
        QAction *rename = menu->findChild<QAction *>(QStringLiteral("renameDeviceAction"));
        if (!rename)
            return false;
        const QPoint item = menu->actionGeometry(rename).center();
        d.pointAt(menu, item);
        d.click(menu, item);
        QWidget *sheet = waitShown(d, "renameDeviceSheet");
        if (!sheet)
            return false;
        if (byEscape) {
            // A click on the window behind (the sheet keeps the keyboard; the window, blocked, sees no
            // pointer), then Escape twice.
            d.clickOnScreen(d.placeOnScreen(metrics).center());
            ok = d.waitStill(QStringLiteral("a click behind the sheet")) && ok;
            ok = closedBy(d, "Escape", sheet, "the rename sheet", 2) && ok;
        } else {
            QWidget *cancel = sheet->findChild<QWidget *>(QStringLiteral("renameCancelButton"));
            if (!cancel)
                return false;
            const QPointer<QWidget> open = sheet; // it deletes itself once closed
            d.clickNow(cancel);
            if (!QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 3000)) {
                std::printf("FAIL Annuler did not close the rename sheet\n");
                return false;
            }
            ok = d.waitStill(QStringLiteral("the rename sheet closed")) && ok;
        }
        ok = noRingAfter(d, byEscape ? "the rename sheet closed with Escape"
                                     : "the rename sheet closed with Annuler") &&
             ok;
        if (!QTest::qWaitFor([&] { return !hovered || !hovered->isHovered(); }, 3000)) {
            std::printf("FAIL the card keeps its hover look with the pointer away\n");
            ok = false;
        }
    }
    return ok;
}

// A popover opened with Return on its button in the top bar, walked, closed with Escape; the focus goes
// back to the button.
bool popover(RealDisplay &d, const char *button, const char *body, const char *name)
{
    QWidget *opener = tabTo(d, button);
    if (!opener)
        return false;
    d.keyHeld(QStringLiteral("Return"));
    QWidget *content = waitShown(d, body);
    if (!content)
        return false;
    QWidget *window = content->window();
    bool ok = focuswalk::walk(d, *window, QString::fromLatin1(name));
    ok = closedBy(d, "Escape", window, body) && ok;
    return focusBackOn(d, opener, body) && ok;
}

bool sortAndWifi(RealDisplay &d, QWidget &)
{
    d.pointAway(); // once: see focusBackOn
    const bool ok = popover(d, "sortButton", "sortPopover", "sort");
    return popover(d, "wifiPill", "wifiMenu", "wifi") && ok;
}

// The appearance capsules (one of them selected), the tariff presets and slider, the links.
bool settings(RealDisplay &d, QWidget &)
{
    d.pointAway();
    return popover(d, "settingsButton", "settingsPopover", "settings");
}

// The help window from its shortcut, walked; its "À propos" opens About with Return, walked; Escape
// closes About, then help.
bool helpAndAbout(RealDisplay &d, QWidget &)
{
    d.pointAway();
    d.key(QStringLiteral("ctrl+question"));
    QWidget *help = waitShown(d, "helpCenterView");
    if (!help)
        return false;
    bool ok = focuswalk::walk(d, *help->window(), QStringLiteral("help"));
    QWidget *link = tabTo(d, "helpAboutLink");
    if (!link)
        return false;
    d.keyHeld(QStringLiteral("Return"));
    QWidget *about = waitShown(d, "aboutView");
    if (!about)
        return false;
    ok = focuswalk::walk(d, *about->window(), QStringLiteral("about")) && ok;
    ok = closedBy(d, "Escape", about->window(), "About") && ok;
    return ok;
}

// An update sheet (the offer, or the notice of a check that found none) from the menu's shortcut, walked.
bool updateSheet(RealDisplay &d, const char *content, const char *name)
{
    d.pointAway();
    d.key(QStringLiteral("ctrl+shift+u"));
    QWidget *view = waitShown(d, content, 8000);
    if (!view)
        return false;
    // The sheet around the content, a window or a part of the main window.
    QWidget *sheet = shown("qv.aux.update");
    return focuswalk::walk(d, sheet ? *sheet : *view, QString::fromLatin1(name));
}

bool updateOffer(RealDisplay &d, QWidget &)
{
    return updateSheet(d, "updateOfferView", "update_offer");
}

bool updateNotice(RealDisplay &d, QWidget &)
{
    return updateSheet(d, "updateNoticeView", "update_notice");
}

// Counts the presses of one key that reach the program, repeats or not.
class PressCounter : public QObject {
public:
    explicit PressCounter(int key) : m_key(key) { qApp->installEventFilter(this); }
    int presses = 0;
    int releases = 0;
    int unflagged = 0; // the first press, and the repeats the platform took for presses
    quint64 lastTimestamp = 0;
    bool up() const { return presses > 0 && releases >= presses; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Counted once each, at the window that gets it from the display server.
        if (event->type() == QEvent::KeyPress && watched->isWindowType() &&
            static_cast<QKeyEvent *>(event)->key() == m_key) {
            ++presses;
            unflagged += static_cast<QKeyEvent *>(event)->isAutoRepeat() ? 0 : 1;
            lastTimestamp = static_cast<QKeyEvent *>(event)->timestamp();
        }
        if (event->type() == QEvent::KeyRelease && watched->isWindowType() &&
            static_cast<QKeyEvent *>(event)->key() == m_key)
            ++releases;
        return false;
    }

private:
    int m_key;
};

// No program this process started is still running or waiting to be reaped.
bool noChildRunning()
{
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty())
            return false;
    }
    return true;
}

// Every event the X server holds for this process has reached it: the server answers a request only
// after everything queued before it.
void syncWithServer()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11->connection();
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// A key held as X sends it when Qt's X platform does not see its repeats for what they are: sent to the
// focused window by the program itself, a press, then releases and presses of one timestamp, each pair
// split so that the press is not yet queued when the release is read: each event is sent once the one
// before has reached the window (`counter` counts them).
void holdWithSplitRepeats(const PressCounter &counter, quint8 keycode, quint32 timestamp, int repeats)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QWidget *focus = QApplication::focusWidget();
    if (!x11 || !focus)
        return;
    xcb_connection_t *connection = x11->connection();
    const xcb_window_t window = xcb_window_t(focus->window()->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto send = [&](quint8 type, quint32 time) {
        xcb_key_press_event_t key{};
        key.response_type = type;
        key.detail = keycode;
        key.time = time;
        key.root = root;
        key.event = window;
        key.same_screen = 1;
        const int before = counter.presses + counter.releases;
        xcb_send_event(connection, false, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&key));
        xcb_flush(connection);
        if (!QTest::qWaitFor([&] { return counter.presses + counter.releases > before; }, 5000))
            std::printf("  a sent key event never reached the window\n");
    };
    send(XCB_KEY_PRESS, timestamp);
    for (int i = 1; i <= repeats; ++i) {
        send(XCB_KEY_RELEASE, timestamp + 500 + 33 * i);
        send(XCB_KEY_PRESS, timestamp + 500 + 33 * i);
    }
    send(XCB_KEY_RELEASE, timestamp + 600 + 33 * repeats);
}

// The stand-in browser's record of its calls, one line each (prepareBeforeStart makes it).
QString openerCalls;

// Return held two seconds on the offer's download button opens the browser once. The browser is a
// stand-in first on PATH that writes down each call; what it was given is never fetched.
bool heldDownload(RealDisplay &d, QWidget &)
{
    d.pointAway();
    d.key(QStringLiteral("ctrl+shift+u"));
    if (!waitShown(d, "updateOfferView", 8000))
        return false;
    QWidget *button = tabTo(d, "downloadButton");
    if (!button)
        return false;
    const QString calls = openerCalls;
    if (calls.isEmpty())
        return false;

    PressCounter counter(Qt::Key_Return);
    d.keyHeld(QStringLiteral("Return"), 2000);
    const auto launches = [&] {
        QFile file(calls);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    };
    // The one launch comes; every press and release the hold sent is handled, and every program they
    // started has ended, before the launches are counted.
    (void)QTest::qWaitFor([&] { return launches() >= 1; }, 5000);
    syncWithServer();
    (void)QTest::qWaitFor([&] { return counter.up() && noChildRunning(); }, 5000);
    std::printf("held Return: %d presses reached the program, %d of them not flagged as repeats, %d browser "
                "launches\n",
                counter.presses, counter.unflagged, launches());
    if (counter.presses < 5) {
        std::printf("FAIL the display server sent no repeats of the held key (%d presses)\n",
                    counter.presses);
        return false;
    }
    if (launches() != 1) {
        std::printf("FAIL a held Return opened the browser %d times\n", launches());
        return false;
    }

    // Again, with the repeats Qt's X platform takes for presses; the button is focused again, as the
    // launch may have moved the focus.
    if (!QTest::qWaitFor(
            [&] {
                return QApplication::focusWidget() == button || (button->setFocus(Qt::TabFocusReason), false);
            },
            2000))
        return false;
    const PressCounter split(Qt::Key_Return);
    holdWithSplitRepeats(split, 36, quint32(counter.lastTimestamp + 5000), 12);
    (void)QTest::qWaitFor([&] { return launches() >= 2; }, 3000);
    syncWithServer();
    (void)QTest::qWaitFor([&] { return split.presses == 13 && split.up() && noChildRunning(); }, 5000);
    std::printf("split repeats: %d presses reached the program, %d of them not flagged as repeats, %d "
                "browser launches\n",
                split.presses, split.unflagged, launches() - 1);
    if (split.unflagged < 5) {
        std::printf("FAIL the split repeats came flagged (%d of %d presses unflagged)\n", split.unflagged,
                    split.presses);
        return false;
    }
    if (launches() != 2) {
        std::printf("FAIL a held Return with split repeats opened the browser %d times\n", launches() - 1);
        return false;
    }
    return true;
}

} // namespace

const std::map<std::string, std::pair<Check, QStringList>> &all()
{
    static const std::map<std::string, std::pair<Check, QStringList>> checks = [] {
        const QStringList offer{QStringLiteral("--simulate-update"),
                                QStringLiteral("--current-version=1.0.0")};
        // The simulated version file names the running version: a check finds nothing newer.
        const QStringList notice{QStringLiteral("--simulate-update")};
        const std::map<std::string, std::pair<Check, QStringList>> light{
            {"focus_panel", {panelAndRename, {}}},
            {"focus_grid_arrows", {gridArrows, {}}},
            {"focus_popovers", {sortAndWifi, {}}},
            {"focus_settings", {settings, {}}},
            {"focus_help", {helpAndAbout, {}}},
            {"focus_update_offer", {updateOffer, offer}},
            {"focus_update_notice", {updateNotice, notice}},
            {"focus_mouse_only", {mouseOnly, {}}},
        };
        // Each also in the dark appearance.
        std::map<std::string, std::pair<Check, QStringList>> both = light;
        for (const auto &[name, check] : light)
            both[name + "_dark"] = {check.first, check.second + QStringList{QStringLiteral("--appearance"),
                                                                            QStringLiteral("dark")}};
        both["held_download"] = {heldDownload, offer};
        return both;
    }();
    return checks;
}

void prepareBeforeStart(const std::string &name)
{
    if (name != "held_download")
        return;
    QByteArray folder = QDir::tempPath().toLocal8Bit() + "/ombrevalte-opener-XXXXXX";
    if (!mkdtemp(folder.data()))
        return;
    const QString bin = QString::fromLocal8Bit(folder);
    const QString calls = bin + QStringLiteral("/calls");
    const QByteArray script = "#!/bin/sh\necho \"$*\" >> '" + calls.toLocal8Bit() + "'\n";
    const QByteArray opener = folder + "/xdg-open";
    std::FILE *file = std::fopen(opener.constData(), "w");
    if (!file)
        return;
    const bool written =
        std::fwrite(script.constData(), 1, size_t(script.size()), file) == size_t(script.size());
    if (std::fclose(file) != 0 || !written || chmod(opener.constData(), 0700) != 0)
        return;
    qputenv("PATH", folder + ':' + qgetenv("PATH"));
    openerCalls = calls;
}

} // namespace focuswindows

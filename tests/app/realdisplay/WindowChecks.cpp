#include "WindowChecks.h"

#include "FrameButtons.h"
#include "RealDisplay.h"
#include "XServer.h"

#include "views/devices/DeviceCardView.h"
#include "views/main/DashboardView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <cmath>

#include <cstdio>

namespace windowchecks {
namespace {

QWidget *shownWindow(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

// A sheet in a window of its own, or inside a shown window.
QWidget *shownSheet(const char *name)
{
    if (QWidget *window = shownWindow(name))
        return window;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        for (QWidget *inside : w->findChildren<QWidget *>(QLatin1String(name)))
            if (inside->isVisible())
                return inside;
    }
    return nullptr;
}

DeviceCardView *firstCard(QWidget &main)
{
    auto *grid = main.findChild<QScrollArea *>(QStringLiteral("deviceGrid"));
    if (!grid)
        return nullptr;
    for (DeviceCardView *card : grid->findChildren<DeviceCardView *>())
        if (card->isVisible())
            return card;
    return nullptr;
}

// `shown` once the display server has placed and focused its window and its opening has ended.
QWidget *shownBy(RealDisplay &d, QWidget *shown, const char *what)
{
    if (!d.waitShown(shown, QString::fromLatin1(what)) || !d.waitPlaced(shown->window()))
        return nullptr;
    return shown;
}

QWidget *openRenameSheet(RealDisplay &d, QWidget &main)
{
    auto *dashboard = main.findChild<DashboardView *>(QStringLiteral("dashboardView"));
    DeviceCardView *card = firstCard(main);
    if (!dashboard || !card) {
        std::fprintf(stderr, "no dashboard or no card to rename\n");
        return nullptr;
    }
    dashboard->beginRename(card->device());
    if (!QTest::qWaitFor([] { return shownSheet("renameDeviceSheet") != nullptr; }, 5000)) {
        std::fprintf(stderr, "the rename sheet never appeared\n");
        return nullptr;
    }
    return shownBy(d, shownSheet("renameDeviceSheet"), "the rename sheet");
}

QWidget *openAbout(RealDisplay &d, QWidget &main)
{
    auto *about = main.findChild<QAction *>(QStringLiteral("action.about"));
    if (!about)
        return nullptr;
    about->trigger();
    if (!QTest::qWaitFor([] { return shownWindow("qv.aux.about") != nullptr; }, 5000)) {
        std::fprintf(stderr, "the About window never appeared\n");
        return nullptr;
    }
    return shownBy(d, shownWindow("qv.aux.about"), "the About window");
}

QWidget *openUpdateOffer(RealDisplay &d, QWidget &main)
{
    auto *check = main.findChild<QAction *>(QStringLiteral("action.checkUpdates"));
    if (!check)
        return nullptr;
    check->trigger();
    if (!QTest::qWaitFor([] { return shownSheet("qv.aux.update") != nullptr; }, 8000)) {
        std::fprintf(stderr, "the update offer never appeared\n");
        return nullptr;
    }
    return shownBy(d, shownSheet("qv.aux.update"), "the update offer");
}

// The window is shown, at its own size and not maximised, a while after the request: the process is
// alive to say so, since a protocol error would have ended it. The while is the point: a compositor that
// does nothing with a request sends nothing to wait for.
bool keptItsSize(QWidget *window, const QSize &fixed, const char *what, const char *how)
{
    RealDisplay::wait(1200);
    const bool ok = QTest::qWaitFor(
        [&] { return window->isVisible() && !window->isMaximized() && window->size() == fixed; }, 3000);
    std::printf("%s after %s: %s, %dx%d (its size %dx%d)\n", what, how,
                window->isMaximized() ? "maximised" : "not maximised", window->width(), window->height(),
                fixed.width(), fixed.height());
    if (!ok)
        std::fprintf(stderr, "FAIL %s did not keep its size after %s\n", what, how);
    return ok;
}

bool survivesMaximise(RealDisplay &d, QWidget *window, const char *what)
{
    if (!window)
        return false;
    // A sheet inside its window has no window to maximise: it only has to be there, on Wayland.
    if (!window->isWindow()) {
        std::printf("%s lies inside its window: nothing to maximise\n", what);
        if (!d.wayland())
            std::fprintf(stderr, "FAIL %s lies inside its window on X\n", what);
        return d.wayland();
    }
    const QSize fixed = window->size();
    if (window->minimumSize() != window->maximumSize()) {
        std::fprintf(stderr, "FAIL %s is not of a fixed size\n", what);
        return false;
    }
    if (window->windowFlags() & Qt::WindowMaximizeButtonHint) {
        std::fprintf(stderr, "FAIL %s asks for a maximise button\n", what);
        return false;
    }
    // weston's key binding for the focused window; openbox has none, and offers no maximise for a
    // window of one size.
    d.compositorKey(QStringLiteral("super+shift+m"));
    bool ok = keptItsSize(window, fixed, what, "the compositor's maximise key");
    if (d.wayland()) {
        // Qt's own frame, which draws a maximise button whatever the window's flags say.
        const auto button = framebuttons::qtFrameButton(d, window, framebuttons::Button::maximise);
        if (!button) {
            std::fprintf(stderr, "FAIL %s has no frame, so no maximise button to press\n", what);
            return false;
        }
        d.clickOnScreen(*button);
        ok = keptItsSize(window, fixed, what, "the title bar's maximise button") && ok;
    }
    return ok;
}

// Until `what` has gone from its window and what its end started has run.
bool closes(RealDisplay &d, QWidget *what, const char *name)
{
    QPointer<QWidget> guard = what;
    if (!QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 5000)) {
        std::fprintf(stderr, "FAIL %s did not close\n", name);
        return false;
    }
    return d.waitStill(QStringLiteral("%1 closed").arg(QLatin1String(name)));
}

bool maximiseFixedWindows(RealDisplay &d, QWidget &main)
{
    QWidget *sheet = openRenameSheet(d, main);
    bool ok = survivesMaximise(d, sheet, "the rename sheet");
    if (sheet) {
        qobject_cast<QDialog *>(sheet)->reject();
        ok = closes(d, sheet, "the rename sheet") && ok;
    }
    QWidget *about = openAbout(d, main);
    ok = survivesMaximise(d, about, "the About window") && ok;
    if (about) {
        about->close();
        ok = closes(d, about, "the About window") && ok;
    }
    QWidget *offer = openUpdateOffer(d, main);
    ok = survivesMaximise(d, offer, "the update sheet") && ok;
    if (offer) {
        qobject_cast<QDialog *>(offer)->reject();
        ok = closes(d, offer, "the update sheet") && ok;
    }
    d.pointAway();
    return d.check(QStringLiteral("after-maximise")) && ok;
}

// Where a sheet lies against its window: centred over it. On X the window manager centres the
// frame, so the content may lie off by the decorations; on Wayland, where the compositor would put a
// window anywhere, the sheet lies inside its window, centred to the pixel.
bool sheetOverItsWindow(RealDisplay &d, QWidget &main, QWidget *sheet)
{
    if (sheet->isWindow()) {
        QWindow *parent = sheet->windowHandle() ? sheet->windowHandle()->transientParent() : nullptr;
        if (parent != main.windowHandle()) {
            std::fprintf(stderr, "FAIL the sheet's transient parent is not its window\n");
            return false;
        }
    } else if (sheet->window() != &main) {
        std::fprintf(stderr, "FAIL the sheet lies inside another window than its own\n");
        return false;
    }
    const QRect window = d.placeOnScreen(&main);
    const QRect onSheet = d.placeOnScreen(sheet);
    if (window.isNull() || onSheet.isNull()) {
        std::fprintf(stderr, "FAIL the sheet or its window was not found on screen\n");
        return false;
    }
    const QPoint off = onSheet.center() - window.center();
    std::printf("sheet %d,%d %dx%d; window %d,%d %dx%d; centres off by %d,%d\n", onSheet.x(), onSheet.y(),
                onSheet.width(), onSheet.height(), window.x(), window.y(), window.width(), window.height(),
                off.x(), off.y());
    const QPoint room = d.wayland() ? QPoint(3, 3) : QPoint(12, 30);
    if (std::abs(off.x()) > room.x() || std::abs(off.y()) > room.y() || !window.contains(onSheet)) {
        std::fprintf(stderr, "FAIL the sheet is not centred over its window (off by %d,%d)\n", off.x(),
                     off.y());
        return false;
    }
    return true;
}

// Each sheet opens centred over its window. With the rename sheet open, clicks on the window behind it
// (away from the sheet, and on its menu bar) open nothing, and typing and Escape still reach the sheet:
// the text lands in its field, the first Escape empties it, the second closes it.
bool sheetKeepsKeyboard(RealDisplay &d, QWidget &main)
{
    // A blinking caret in the field would differ between the screen and the repaint taken after it.
    QApplication::setCursorFlashTime(0);
    // The update offer first (the launch's check brings it): it lies over the window and ends with
    // Escape after a click behind it.
    bool ok = true;
    if (QWidget *offer = openUpdateOffer(d, main)) {
        ok = sheetOverItsWindow(d, main, offer) && ok;
        QPointer<QWidget> offerGuard = offer;
        const QRect window = d.placeOnScreen(&main);
        d.clickOnScreen(window.topLeft() + QPoint(40, window.height() - 40));
        d.inputHandled(offer);
        d.key(QStringLiteral("Escape"));
        if (!QTest::qWaitFor([&] { return !offerGuard || !offerGuard->isVisible(); }, 2000)) {
            std::fprintf(stderr, "FAIL Escape did not close the update offer\n");
            ok = false;
        }
        d.waitStill(QStringLiteral("the update offer closed"));
    } else {
        ok = false;
    }
    QWidget *sheet = openRenameSheet(d, main);
    if (!sheet)
        return false;
    ok = sheetOverItsWindow(d, main, sheet) && ok;
    ok = d.check(QStringLiteral("sheet-open")) && ok;
    auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("renameField"));
    const QRect window = d.placeOnScreen(&main);
    const QRect onSheet = d.placeOnScreen(sheet);
    if (!field || window.isNull() || onSheet.isNull())
        return false;
    // At two places of the window the sheet does not cover, and on a menu of the window's menu bar.
    QList<QPoint> places{window.topLeft() + QPoint(40, window.height() - 40),
                         window.topLeft() + QPoint(window.width() - 40, window.height() / 2)};
    if (auto *bar = main.findChild<QMenuBar *>(); bar && bar->actions().size() > 1) {
        const QRect menu = bar->actionGeometry(bar->actions().at(1));
        places << d.placeOnScreen(bar).topLeft() +
                      (QPointF(menu.center()) * main.devicePixelRatioF()).toPoint();
    }
    for (const QPoint &place : places) {
        if (onSheet.contains(place))
            continue;
        d.clickOnScreen(place);
        // Once the click has been handled, a menu it opened is the active popup.
        if (!d.inputHandled(sheet))
            ok = false;
        if (QWidget *popup = QApplication::activePopupWidget()) {
            std::fprintf(stderr, "FAIL a click on the window behind the sheet opened a menu\n");
            popup->close();
            ok = false;
        }
        field->clear();
        d.type(QStringLiteral("Salon"));
        if (!QTest::qWaitFor([&] { return field->text() == QLatin1String("Salon"); }, 2000)) {
            std::fprintf(stderr, "FAIL after a click on the window behind the sheet, typing gave \"%s\"\n",
                         qPrintable(field->text()));
            ok = false;
        }
    }
    d.key(QStringLiteral("Escape"));
    if (!QTest::qWaitFor([&] { return field->text().isEmpty(); }, 2000)) {
        std::fprintf(stderr, "FAIL the first Escape did not empty the field\n");
        ok = false;
    }
    QPointer<QWidget> guard = sheet;
    d.key(QStringLiteral("Escape"));
    if (!QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 2000)) {
        std::fprintf(stderr, "FAIL the second Escape did not close the sheet\n");
        ok = false;
    }
    d.waitStill(QStringLiteral("the rename sheet closed"));
    d.pointAway();
    return d.check(QStringLiteral("sheet-closed")) && ok;
}

} // namespace

const std::map<std::string, std::pair<Check, QStringList>> &all()
{
    static const std::map<std::string, std::pair<Check, QStringList>> checks{
        {"window_maximise",
         {maximiseFixedWindows,
          {QStringLiteral("--simulate-update"), QStringLiteral("--current-version=1.0.0")}}},
        {"window_frame", {framebuttons::pressEveryFrameButton, {}}},
        {"sheet_keyboard",
         {sheetKeepsKeyboard,
          {QStringLiteral("--simulate-update"), QStringLiteral("--current-version=1.0.0")}}},
    };
    return checks;
}

} // namespace windowchecks

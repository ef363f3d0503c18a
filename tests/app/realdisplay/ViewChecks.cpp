#include "ViewChecks.h"

#include "RealDisplay.h"

#include "design/QVClock.h"
#include "design/QVFocusRing.h"
#include "design/QVSheet.h"
#include "views/devices/DeviceCardView.h"
#include "views/main/DashboardView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <cstdio>

namespace viewchecks {
namespace {

// A visible widget of that name, a window or inside one.
QWidget *shown(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->objectName() == QLatin1String(name))
            return w;
        for (QWidget *inside : w->findChildren<QWidget *>(QLatin1String(name)))
            if (inside->isVisible())
                return inside;
    }
    return nullptr;
}

// Until a widget of that name shows, its window exposed, placed and focused, its opening ended.
QWidget *waitShown(RealDisplay &d, const char *name, int ms = 8000)
{
    if (!QTest::qWaitFor([name] { return shown(name) != nullptr; }, ms)) {
        std::fprintf(stderr, "FAIL %s never appeared\n", name);
        return nullptr;
    }
    if (!d.waitShown(shown(name), QString::fromLatin1(name)))
        return nullptr;
    d.waitPlaced(shown(name)->window());
    return shown(name);
}

// Pixels of two pictures of one size whose channels differ by more than `levels`.
int unlikePixels(const QImage &a, const QImage &b, int levels)
{
    int unlike = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            unlike += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))}) > levels;
        }
    return unlike;
}

// What the screen shows over `widget`, device pixels.
QImage screenOverWidget(RealDisplay &d, QWidget *widget)
{
    QWidget *window = widget->window();
    return d.screenOver(window, QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()))
        .convertToFormat(QImage::Format_RGB32);
}

// The sheet on screen is the sheet drawn on its own over its window's background colour (what
// QWidget::grab renders beneath a widget): nothing of the window beneath shows through it.
bool showsOpaque(RealDisplay &d, QWidget *sheet, const QString &name)
{
    QVClock::instance().freeze(QVClock::instance().now());
    d.pointAway();
    const QImage onScreen = screenOverWidget(d, sheet);
    const QImage alone = sheet->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVClock::instance().unfreeze();
    if (onScreen.isNull() || onScreen.size() != alone.size()) {
        std::fprintf(stderr, "FAIL %s: the screen over it could not be read\n", qPrintable(name));
        return false;
    }
    // A focus ring is drawn by the window above the sheet, not by the sheet: its place is left out (it may
    // go round the field's well, a little larger than the field).
    QImage screenSansRing = onScreen;
    if (QWidget *focus = QApplication::focusWidget();
        focus && sheet->isAncestorOf(focus) && QVFocusRing::shows(focus)) {
        const qreal dpr = alone.devicePixelRatio();
        const QRect ring(focus->mapTo(sheet, QPoint(0, 0)), focus->size());
        const QRect band = QRectF(QRectF(ring.marginsAdded(QMargins(16, 16, 16, 16))).topLeft() * dpr,
                                  QRectF(ring.marginsAdded(QMargins(16, 16, 16, 16))).size() * dpr)
                               .toAlignedRect() &
                           screenSansRing.rect();
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                screenSansRing.setPixel(x, y, alone.pixel(x, y));
    }
    const int unlike = unlikePixels(screenSansRing, alone, 24);
    const int allowed = onScreen.width() * onScreen.height() / 500;
    std::printf("%s (%s): %d of %d pixels on screen unlike the sheet drawn alone\n", qPrintable(name),
                sheet->isWindow() ? "a window" : "inside its window", unlike,
                onScreen.width() * onScreen.height());
    if (unlike > allowed) {
        onScreen.save(QStringLiteral("%1/%2-screen.png").arg(d.pictureDir(), name));
        alone.save(QStringLiteral("%1/%2-alone.png").arg(d.pictureDir(), name));
        std::fprintf(stderr, "FAIL %s shows what lies beneath it\n", qPrintable(name));
        return false;
    }
    return true;
}

QWidget *openUpdateSheet(RealDisplay &d, QWidget &main, const char *content)
{
    auto *check = main.findChild<QAction *>(QStringLiteral("action.checkUpdates"));
    if (!check)
        return nullptr;
    check->trigger();
    if (!waitShown(d, content))
        return nullptr;
    return shown("qv.aux.update");
}

bool endSheet(RealDisplay &d, QWidget *sheet)
{
    QPointer<QWidget> guard = sheet;
    if (auto *dialog = qobject_cast<QDialog *>(sheet))
        dialog->reject();
    const bool gone = QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 3000);
    return d.waitStill(QStringLiteral("the sheet ended")) && gone;
}

QWidget *openRenameSheet(RealDisplay &d, QWidget &main)
{
    auto *dashboard = main.findChild<DashboardView *>(QStringLiteral("dashboardView"));
    auto *grid = main.findChild<QScrollArea *>(QStringLiteral("deviceGrid"));
    DeviceCardView *card = nullptr;
    for (DeviceCardView *c : grid ? grid->findChildren<DeviceCardView *>() : QList<DeviceCardView *>())
        if (c->isVisible()) {
            card = c;
            break;
        }
    if (!dashboard || !card)
        return nullptr;
    dashboard->beginRename(card->device());
    return waitShown(d, "renameDeviceSheet");
}

// The update offer, the rename sheet (the offer's launch arguments), or the notice of a check that
// found nothing newer: each opaque over the demonstration's cards.
bool offerAndRenameOpaque(RealDisplay &d, QWidget &main)
{
    bool ok = true;
    QWidget *offer = openUpdateSheet(d, main, "updateOfferView");
    ok = offer && showsOpaque(d, offer, QStringLiteral("update-offer")) && ok;
    ok = offer && endSheet(d, offer) && ok;
    QWidget *rename = openRenameSheet(d, main);
    ok = rename && showsOpaque(d, rename, QStringLiteral("rename")) && ok;
    ok = rename && endSheet(d, rename) && ok;
    return ok;
}

bool noticeOpaque(RealDisplay &d, QWidget &main)
{
    QWidget *notice = openUpdateSheet(d, main, "updateNoticeView");
    bool ok = notice && showsOpaque(d, notice, QStringLiteral("update-notice"));
    ok = notice && endSheet(d, notice) && ok;
    return ok;
}

// The settings popover open when the update notice appears closes at once; while the sheet is open
// the settings button opens nothing, whoever presses it; one Escape then ends the sheet.
bool sheetClosesPopovers(RealDisplay &d, QWidget &main)
{
    auto *button = main.findChild<QAbstractButton *>(QStringLiteral("settingsButton"));
    if (!button)
        return false;
    d.click(button);
    QPointer<QWidget> popover = waitShown(d, "settingsPopover");
    if (!popover)
        return false;
    auto *check = main.findChild<QAction *>(QStringLiteral("action.checkUpdates"));
    if (!check)
        return false;
    check->trigger();
    QWidget *notice = waitShown(d, "updateNoticeView");
    if (!notice)
        return false;
    bool ok = true;
    if (popover && popover->isVisible()) {
        std::fprintf(stderr, "FAIL the settings popover stays open over the update notice\n");
        ok = false;
    }
    // Pressed from the program (a launch option would do the same): the window is blocked.
    button->click();
    // What the press started (a popover opened from a posted call, its first frames) has run.
    d.waitStill(QStringLiteral("the settings button pressed"));
    if (QWidget *again = shown("settingsPopover")) {
        std::fprintf(stderr, "FAIL the settings popover opened over the update notice\n");
        again->window()->close();
        ok = false;
    }
    QPointer<QWidget> sheet = shown("qv.aux.update");
    d.pointAway();
    ok = d.check(QStringLiteral("notice-over-window")) && ok;
    d.key(QStringLiteral("Escape"));
    if (!QTest::qWaitFor([&] { return !sheet || !sheet->isVisible(); }, 3000)) {
        std::fprintf(stderr, "FAIL one Escape did not end the update notice\n");
        ok = false;
    }
    d.waitStill(QStringLiteral("the update notice ended"));
    if (shown("settingsPopover")) {
        std::fprintf(stderr, "FAIL a settings popover is open after the notice ended\n");
        ok = false;
    }
    return d.check(QStringLiteral("notice-ended")) && ok;
}

// The in-window rename sheet casts its shadow on the cards below it: the band under its lower edge
// is darker open than closed. (On X the sheet is a window of its own, marked by its frame.)
bool renameSheetShadow(RealDisplay &d, QWidget &main)
{
    QWidget *sheet = openRenameSheet(d, main);
    if (!sheet)
        return false;
    if (sheet->isWindow()) {
        std::printf("the rename sheet is a window of its own: the window manager frames it\n");
        return endSheet(d, sheet);
    }
    QVClock::instance().freeze(QVClock::instance().now());
    d.pointAway();
    const QRect below(sheet->mapTo(&main, QPoint(0, sheet->height() + 3)), QSize(sheet->width(), 37));
    const QImage open = d.screenOver(&main, below).convertToFormat(QImage::Format_RGB32);
    endSheet(d, sheet);
    const QImage closed = d.screenOver(&main, below).convertToFormat(QImage::Format_RGB32);
    QVClock::instance().unfreeze();
    if (open.isNull() || open.size() != closed.size()) {
        std::fprintf(stderr, "FAIL the band below the sheet could not be read\n");
        return false;
    }
    double darker = 0;
    int most = 0;
    for (int y = 0; y < open.height(); ++y)
        for (int x = 0; x < open.width(); ++x) {
            const int step = qGray(closed.pixel(x, y)) - qGray(open.pixel(x, y));
            darker += step;
            most = std::max(most, step);
        }
    darker /= double(open.width()) * open.height();
    std::printf("below the rename sheet: %.2f levels darker on average, at most %d\n", darker, most);
    if (darker < 1.5 || most < 6) {
        open.save(QStringLiteral("%1/rename-shadow-open.png").arg(d.pictureDir()));
        closed.save(QStringLiteral("%1/rename-shadow-closed.png").arg(d.pictureDir()));
        std::fprintf(stderr, "FAIL the rename sheet casts no visible shadow\n");
        return false;
    }
    return true;
}

// `--show settings` opens the popover under its button, centred on it, as a click does.
bool settingsShownByLaunchOption(RealDisplay &d, QWidget &main)
{
    QWidget *popover = waitShown(d, "settingsPopoverFrame", 10000);
    auto *button = main.findChild<QWidget *>(QStringLiteral("settingsButton"));
    if (!popover || !button)
        return false;
    const QRect anchor = d.placeOnScreen(button);
    const QRect placed = d.placeOnScreen(popover);
    if (anchor.isNull() || placed.isNull()) {
        std::fprintf(stderr, "FAIL the popover or its button was not found on screen\n");
        return false;
    }
    const qreal dpr = main.devicePixelRatioF();
    const int gapBelow = placed.top() - (anchor.bottom() + 1);
    const int offCentre = placed.center().x() - anchor.center().x();
    std::printf("settings popover %d,%d %dx%d; button %d,%d %dx%d; %d px below it, centres %d px apart\n",
                placed.x(), placed.y(), placed.width(), placed.height(), anchor.x(), anchor.y(),
                anchor.width(), anchor.height(), gapBelow, offCentre);
    const bool ok =
        gapBelow >= 0 && gapBelow <= std::lround(12 * dpr) && std::abs(offCentre) <= std::lround(4 * dpr);
    if (!ok)
        std::fprintf(stderr, "FAIL the settings popover does not lie under its button\n");
    return d.check(QStringLiteral("shown")) && ok;
}

// On a screen smaller than the window's smallest size the window takes what there is: its frame lies
// within the screen's available area, and the dashboard scrolls to its footer.
bool windowFitsScreen(RealDisplay &d, QWidget &main)
{
    QScreen *screen = main.screen();
    if (!screen)
        return false;
    const QRect available = screen->availableGeometry();
    const QRect frame = main.frameGeometry();
    const QRect onScreen = d.placeOnScreen(&main);
    const qreal dpr = main.devicePixelRatioF();
    std::printf("screen %dx%d available at scale %.2f; window %dx%d, frame %d,%d %dx%d; on screen %d,%d "
                "%dx%d device px\n",
                available.width(), available.height(), dpr, main.width(), main.height(), frame.x(), frame.y(),
                frame.width(), frame.height(), onScreen.x(), onScreen.y(), onScreen.width(),
                onScreen.height());
    bool ok = true;
    if (frame.width() > available.width() || frame.height() > available.height()) {
        std::fprintf(stderr, "FAIL the window (frame %dx%d) is larger than the screen's %dx%d\n",
                     frame.width(), frame.height(), available.width(), available.height());
        ok = false;
    }
    const QRect device(QPoint(0, 0), (QSizeF(screen->geometry().size()) * dpr).toSize());
    if (onScreen.isNull() || !device.contains(onScreen)) {
        std::fprintf(stderr, "FAIL the window does not lie wholly on the screen\n");
        ok = false;
    }
    auto *area = main.findChild<QScrollArea *>(QStringLiteral("dashboardScroll"));
    QWidget *footer = main.findChild<QWidget *>(QStringLiteral("footer"));
    if (!area || !footer) {
        std::fprintf(stderr, "FAIL the window has no scrolling dashboard\n");
        return false;
    }
    // Wheeled to the end, the footer is in sight within the window.
    d.scroll(area->viewport(), 10);
    d.waitStill(QStringLiteral("the dashboard wheeled to its end"));
    const QRect inWindow(footer->mapTo(&main, QPoint(0, 0)), footer->size());
    const QRect sight(area->viewport()->mapTo(&main, QPoint(0, 0)), area->viewport()->size());
    std::printf("footer at %d..%d of the sight %d..%d\n", inWindow.top(), inWindow.bottom(), sight.top(),
                sight.bottom());
    if (!sight.contains(inWindow)) {
        std::fprintf(stderr, "FAIL the footer cannot be brought into sight\n");
        ok = false;
    }
    d.pointAway();
    return d.check(QStringLiteral("scrolled-to-end")) && ok;
}

} // namespace

const std::map<std::string, std::pair<Check, QStringList>> &all()
{
    static const std::map<std::string, std::pair<Check, QStringList>> checks = [] {
        const QStringList offer{QStringLiteral("--simulate-update"),
                                QStringLiteral("--current-version=1.0.0")};
        // The simulated version file names the running version: a check finds nothing newer.
        const QStringList notice{QStringLiteral("--simulate-update")};
        return std::map<std::string, std::pair<Check, QStringList>>{
            {"sheets_opaque", {offerAndRenameOpaque, offer}},
            {"sheets_opaque_dark",
             {offerAndRenameOpaque,
              offer + QStringList{QStringLiteral("--appearance"), QStringLiteral("dark")}}},
            {"notice_opaque", {noticeOpaque, notice}},
            {"sheet_closes_popovers", {sheetClosesPopovers, notice}},
            {"rename_shadow", {renameSheetShadow, {}}},
            {"show_settings",
             {settingsShownByLaunchOption, {QStringLiteral("--show"), QStringLiteral("settings")}}},
            {"window_fits_screen", {windowFitsScreen, {}}},
        };
    }();
    return checks;
}

} // namespace viewchecks

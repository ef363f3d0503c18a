#include "ViewChecks.h"

#include "RealDisplay.h"

#include "design/QVClock.h"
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

QWidget *waitShown(const char *name, int ms = 8000)
{
    if (!QTest::qWaitFor([name] { return shown(name) != nullptr; }, ms)) {
        std::fprintf(stderr, "FAIL %s never appeared\n", name);
        return nullptr;
    }
    RealDisplay::wait(600); // mapped, placed, painted
    return shown(name);
}

bool endSheet(QWidget *sheet)
{
    QPointer<QWidget> guard = sheet;
    if (auto *dialog = qobject_cast<QDialog *>(sheet))
        dialog->reject();
    const bool gone = QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 3000);
    RealDisplay::wait(500);
    return gone;
}

QWidget *openRenameSheet(QWidget &main)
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
    return waitShown("renameDeviceSheet");
}

// The in-window rename sheet casts its shadow on the cards below it: the band under its lower edge
// is darker open than closed. (On X the sheet is a window of its own, marked by its frame.)
bool renameSheetShadow(RealDisplay &d, QWidget &main)
{
    QWidget *sheet = openRenameSheet(main);
    if (!sheet)
        return false;
    if (sheet->isWindow()) {
        std::printf("the rename sheet is a window of its own: the window manager frames it\n");
        return endSheet(sheet);
    }
    QVClock::instance().freeze(QVClock::instance().now());
    d.pointAway();
    const QRect below(sheet->mapTo(&main, QPoint(0, sheet->height() + 3)), QSize(sheet->width(), 37));
    const QImage open = d.screenOver(&main, below).convertToFormat(QImage::Format_RGB32);
    endSheet(sheet);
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

} // namespace

const std::map<std::string, std::pair<Check, QStringList>> &all()
{
    static const std::map<std::string, std::pair<Check, QStringList>> checks = [] {
        return std::map<std::string, std::pair<Check, QStringList>>{
            {"rename_shadow", {renameSheetShadow, {}}},
        };
    }();
    return checks;
}

} // namespace viewchecks

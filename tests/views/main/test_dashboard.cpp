// The dashboard as a user meets it: demonstration, filters, sort, the scan button, the detail
// overlay, the empty states and the footer.
#include "DashboardRig.h"

#include "ViewsGallery.h"
#include "design/GlassChip.h"
#include "design/GlassFields.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"
#include "network/scan/NetworkDiscoveryManager.h"
#include "state/DemoData.h"
#include "state/NetworkDiscoveryAdapter.h"
#include "state/QtScheduler.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/RenameDeviceSheet.h"
#include "views/main/DashboardFooter.h"
#include "views/main/DetailOverlay.h"
#include "views/main/DeviceAreaView.h"
#include "views/main/DeviceControlsBar.h"
#include "views/main/DeviceCosts.h"
#include "views/main/DeviceGridGeometry.h"
#include "views/main/StatusPill.h"

#include <QAction>
#include <QCursor>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace std::chrono_literals;

namespace {

QStringList idsOf(const QList<Device> &devices)
{
    QStringList ids;
    for (const Device &d : devices)
        ids << d.id();
    return ids;
}

QString chipText(DashboardRig &rig, const QString &name)
{
    auto *chip = rig.find<GlassChip>(name);
    if (!chip)
        return QStringLiteral("missing");
    return chip->content().title + QLatin1Char(' ') + QString::number(chip->content().count.value_or(-1)) +
           (chip->content().style == GlassChipStyle::selected ? QStringLiteral(" *") : QString());
}

QString labelText(DashboardRig &rig, const QString &name)
{
    auto *label = rig.find<QLabel>(name);
    return label ? label->text() : QStringLiteral("missing");
}

DeviceGridView *grid(DashboardRig &rig)
{
    return rig.find<DeviceGridView>(QStringLiteral("deviceGrid"));
}

DeviceAreaView::Showing showing(DashboardRig &rig)
{
    return rig.find<DeviceAreaView>(QStringLiteral("deviceArea"))->showing();
}

} // namespace

TEST(Dashboard, DemonstrationShowsItsBadgeBannerChipsCountsGridAndFooter)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    EXPECT_TRUE(rig.find(QStringLiteral("demoBadge"))->isVisible());
    EXPECT_TRUE(rig.find(QStringLiteral("demoBanner"))->isVisible());
    EXPECT_EQ(chipText(rig, QStringLiteral("chip.all")), QStringLiteral("Tous 10 *"));
    EXPECT_EQ(chipText(rig, QStringLiteral("chip.screens")), QStringLiteral("Écrans 3"));
    EXPECT_EQ(chipText(rig, QStringLiteral("chip.computing")), QStringLiteral("Informatique 2"));
    EXPECT_EQ(chipText(rig, QStringLiteral("chip.smartHome")), QStringLiteral("Maison 5"));
    EXPECT_EQ(chipText(rig, QStringLiteral("chip.other")), QStringLiteral("Autres 0"));
    EXPECT_EQ(labelText(rig, QStringLiteral("deviceCount")), QStringLiteral("10/10"));
    EXPECT_EQ(labelText(rig, QStringLiteral("averageConfidence")), QStringLiteral("Confiance moyenne 92 %"));
    EXPECT_TRUE(rig.find(QStringLiteral("footerPreview"))->isVisible());

    // Ten cards in power order, highest first.
    ASSERT_EQ(showing(rig), DeviceAreaView::Showing::grid);
    const QStringList order = grid(rig)->order();
    ASSERT_EQ(order.size(), 10);
    double previous = std::numeric_limits<double>::infinity();
    for (const QString &id : order) {
        const auto device = std::find_if(rig.vm().devices().begin(), rig.vm().devices().end(),
                                         [&](const Device &d) { return d.id() == id; });
        ASSERT_NE(device, rig.vm().devices().end());
        EXPECT_LE(device->power.averageWatts, previous) << id.toStdString();
        previous = device->power.averageWatts;
        EXPECT_TRUE(grid(rig)->cardFor(id)) << id.toStdString();
    }

    rig.click(QStringLiteral("exitDemoButton"));
    EXPECT_FALSE(rig.vm().isDemo());
    EXPECT_FALSE(rig.find(QStringLiteral("demoBanner"))->isVisible());
    EXPECT_FALSE(rig.find(QStringLiteral("demoBadge"))->isVisible());
    EXPECT_FALSE(rig.find(QStringLiteral("averageConfidence"))->isVisible());
    EXPECT_FALSE(rig.find(QStringLiteral("footerPreview"))->isVisible());
    EXPECT_EQ(labelText(rig, QStringLiteral("deviceCount")), QStringLiteral("0/0"));
}

TEST(Dashboard, ChipsAndSearchFilterTheGridWhileChipCountsStayOverAllDevices)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    struct Step {
        const char *action; // "chip:<name>" or "search:<text>"
        int shown;
        const char *selectedChip;
    };
    const Step steps[] = {
        {"chip:chip.screens", 3, "chip.screens"}, {"chip:chip.smartHome", 5, "chip.smartHome"},
        {"chip:chip.smartHome", 10, "chip.all"}, // the active chip toggles off
        {"chip:chip.all", 10, "chip.all"},       // "Tous" again changes nothing
        {"chip:chip.other", 0, "chip.other"},     {"chip:chip.all", 10, "chip.all"},
    };
    for (const Step &step : steps) {
        const QString action = QString::fromUtf8(step.action);
        SCOPED_TRACE(step.action);
        rig.click(action.section(QLatin1Char(':'), 1));
        EXPECT_EQ(grid(rig)->order(), idsOf(rig.vm().filteredDevices()));
        EXPECT_EQ(rig.vm().filteredDevices().size(), step.shown);
        EXPECT_EQ(labelText(rig, QStringLiteral("deviceCount")),
                  QString::number(step.shown) + QStringLiteral("/10"));
        EXPECT_TRUE(chipText(rig, QString::fromUtf8(step.selectedChip)).endsWith(QStringLiteral(" *")));
        EXPECT_EQ(showing(rig),
                  step.shown ? DeviceAreaView::Showing::grid : DeviceAreaView::Showing::noResults);
    }

    // Typing in the search field narrows the grid; the chip counts do not move.
    auto *search = rig.find<GlassSearchField>(QStringLiteral("deviceSearch"));
    ASSERT_TRUE(search);
    const QString firstName = rig.vm().devices().first().displayName();
    QTest::keyClicks(search->lineEdit(), firstName);
    EXPECT_EQ(rig.vm().searchText(), firstName);
    EXPECT_GE(grid(rig)->order().size(), 1);
    EXPECT_LT(grid(rig)->order().size(), 10);
    EXPECT_EQ(grid(rig)->order(), idsOf(rig.vm().filteredDevices()));
    EXPECT_EQ(chipText(rig, QStringLiteral("chip.all")), QStringLiteral("Tous 10 *"));
    EXPECT_EQ(chipText(rig, QStringLiteral("chip.smartHome")), QStringLiteral("Maison 5"));

    // A change made elsewhere (the menu's "Effacer les filtres") reaches the field.
    rig.vm().setSearchText(QString());
    EXPECT_TRUE(search->text().isEmpty());
}

TEST(Dashboard, NothingMatchesShowsTheNoResultsPanelAndItsButtonClearsSearchAndFamily)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    rig.vm().setSortOption(DeviceSort::name);
    rig.click(QStringLiteral("chip.screens"));
    rig.vm().setSearchText(QStringLiteral("aucun appareil ne porte ce nom"));
    EXPECT_EQ(showing(rig), DeviceAreaView::Showing::noResults);
    EXPECT_EQ(labelText(rig, QStringLiteral("deviceCount")), QStringLiteral("0/10"));
    EXPECT_EQ(chipText(rig, QStringLiteral("chip.screens")), QStringLiteral("Écrans 3 *"));

    rig.click(QStringLiteral("clearFiltersButton"));
    EXPECT_TRUE(rig.vm().searchText().isEmpty());
    EXPECT_FALSE(rig.vm().selectedFamily().has_value());
    EXPECT_EQ(rig.vm().sortOption(), DeviceSort::name); // the sort stays
    EXPECT_EQ(showing(rig), DeviceAreaView::Showing::grid);
    EXPECT_EQ(grid(rig)->order().size(), 10);

    // Without any device the empty state shows, whatever the filters hold.
    rig.vm().setSearchText(QStringLiteral("zzz"));
    rig.vm().exitDemo();
    EXPECT_EQ(showing(rig), DeviceAreaView::Showing::empty);
}

TEST(Dashboard, SortPopoverReordersTheGridAndClosesOnAChoice)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    const QStringList byPower = grid(rig)->order();
    struct Case {
        const char *row;
        DeviceSort sort;
        const char *title;
    };
    const Case cases[] = {
        {"sortRow.name", DeviceSort::name, "Nom"},
        {"sortRow.ip", DeviceSort::ip, "Adresse IP"},
        {"sortRow.ip", DeviceSort::ip, "Adresse IP"}, // the current order closes the popover too
        {"sortRow.category", DeviceSort::category, "Catégorie"},
        {"sortRow.power", DeviceSort::power, "Puissance"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        rig.click(QStringLiteral("sortButton"));
        QPointer<SortPopover> popover =
            rig.find<DeviceControlsBar>(QStringLiteral("deviceControls"))->sortPopover();
        ASSERT_TRUE(popover);
        EXPECT_EQ(popover->objectName(), QStringLiteral("sortPopover"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return popover->isVisible(); }, 1000));
        // The current order carries the checkmark.
        auto *current = popover->findChild<QWidget *>(QStringLiteral("sortRow.") +
                                                      devicesort::rawValue(rig.vm().sortOption()));
        ASSERT_TRUE(current);
        EXPECT_TRUE(current->findChild<QWidget *>(QStringLiteral("sortCheckmark")));
        auto *row = popover->findChild<QAbstractButton *>(QString::fromUtf8(c.row));
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        EXPECT_EQ(rig.vm().sortOption(), c.sort);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !popover || !popover->isVisible(); }, 1000));
        EXPECT_EQ(labelText(rig, QStringLiteral("sortTitle")), QString::fromUtf8(c.title));
        EXPECT_EQ(grid(rig)->order(), idsOf(rig.vm().filteredDevices()));
    }
    EXPECT_EQ(grid(rig)->order(), byPower);

    // A re-sort slides the existing cards over 0.2 s: same widgets, new places.
    QWidget *firstCard = grid(rig)->cardFor(byPower.first());
    rig.vm().setSortOption(DeviceSort::ip);
    EXPECT_EQ(grid(rig)->cardFor(byPower.first()), firstCard);
    EXPECT_TRUE(grid(rig)->isMoving());
    rig.settle(200);
    EXPECT_FALSE(grid(rig)->isMoving());
    const int index = int(grid(rig)->order().indexOf(byPower.first()));
    EXPECT_EQ(firstCard->pos(),
              DeviceGridGeometry::frame(index, grid(rig)->viewport()->width(), DeviceGridView::cardHeight)
                  .topLeft()
                  .toPoint());
}

// A change of the shown devices fades the cards out and in over 0.2 s, scaled from 0.97 about their
// centre; a leaving card is no longer the device's card and takes no click.
TEST(Dashboard, CardsFadeInAndOutWhenTheShownDevicesChange)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    rig.settle();
    const QStringList all = grid(rig)->order();
    rig.click(QStringLiteral("chip.screens"));
    const QStringList screens = grid(rig)->order();
    ASSERT_EQ(screens.size(), 3);
    EXPECT_EQ(grid(rig)->leavingCount(), 7);
    for (const QString &id : all) {
        if (!screens.contains(id)) {
            EXPECT_FALSE(grid(rig)->cardFor(id)) << id.toStdString();
        }
    }
    EXPECT_TRUE(grid(rig)->isMoving());
    rig.settle(100);
    EXPECT_EQ(grid(rig)->leavingCount(), 7) << "half way out";
    rig.settle(150);
    EXPECT_EQ(grid(rig)->leavingCount(), 0);
    EXPECT_FALSE(grid(rig)->isMoving());

    rig.click(QStringLiteral("chip.screens")); // toggles off: all ten again
    ASSERT_EQ(grid(rig)->order().size(), 10);
    double lowest = 1;
    for (const QString &id : grid(rig)->order())
        lowest = std::min(lowest, qobject_cast<DeviceCardView *>(grid(rig)->cardFor(id))->presence());
    EXPECT_EQ(lowest, 0.0) << "the returning cards start faded out";
    rig.settle(100);
    const auto *returning = qobject_cast<DeviceCardView *>(grid(rig)->cardFor(all.last()));
    EXPECT_GT(returning->presence(), 0.0);
    EXPECT_LT(returning->presence(), 1.0);
    rig.settle(150);
    for (const QString &id : grid(rig)->order())
        EXPECT_EQ(qobject_cast<DeviceCardView *>(grid(rig)->cardFor(id))->presence(), 1.0)
            << id.toStdString();
    EXPECT_EQ(DeviceCardView::presentedRect(QRectF(0, 0, 300, 200), 0.0), QRectF(4.5, 3, 291, 194));
}

// The clock frozen at a later instant than the last frame (a snapshot, a test's still screen) shows the
// cards as they are at that instant at once: the first paint after the freeze is the one every later
// repaint draws, not a picture of the frame before.
TEST(Dashboard, CardsComingInShowTheInstantTheClockFreezesAt)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    rig.settle();
    rig.click(QStringLiteral("chip.screens"));
    rig.settle();
    rig.click(QStringLiteral("chip.screens")); // all ten again: seven come in from nothing
    const auto *returning = qobject_cast<DeviceCardView *>(grid(rig)->cardFor(grid(rig)->order().last()));
    ASSERT_TRUE(returning);
    ASSERT_EQ(returning->presence(), 0.0);
    QVClock::instance().freeze(QVClock::instance().now().addMSecs(100));
    EXPECT_GT(returning->presence(), 0.0) << "half way in at the frozen instant, without another frame";
    EXPECT_LT(returning->presence(), 1.0);
}

// A card wholly behind the open panel is not shown: its pulse stands still until the panel goes.
TEST(Dashboard, CardsBehindTheOpenPanelStandStill)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    rig.settle();
    auto cards = [&] {
        QList<DeviceCardView *> list;
        for (const QString &id : grid(rig)->order())
            if (auto *card = qobject_cast<DeviceCardView *>(grid(rig)->cardFor(id)))
                list << card;
        return list;
    };
    for (DeviceCardView *card : cards())
        EXPECT_FALSE(card->isPulseHidden());

    rig.vm().setSelectedDeviceID(grid(rig)->order().first());
    rig.settle();
    auto *overlay = rig.find<DetailOverlay>(QStringLiteral("detailOverlay"));
    ASSERT_TRUE(overlay && overlay->panel());
    const QRect panel(grid(rig)->viewport()->mapFromGlobal(overlay->panel()->mapToGlobal(QPoint(0, 0))),
                      overlay->panel()->size());
    int hidden = 0;
    for (DeviceCardView *card : cards()) {
        const QRect inViewport(grid(rig)->viewport()->mapFromGlobal(card->mapToGlobal(QPoint(0, 0))),
                               card->size());
        EXPECT_EQ(card->isPulseHidden(), panel.contains(inViewport)) << card->device().id().toStdString();
        hidden += card->isPulseHidden();
    }
    EXPECT_GT(hidden, 0);
    EXPECT_LT(hidden, int(cards().size()));

    rig.vm().setSelectedDeviceID(std::nullopt);
    rig.settle();
    for (DeviceCardView *card : cards())
        EXPECT_FALSE(card->isPulseHidden()) << card->device().id().toStdString();
}

TEST(Dashboard, ScanButtonBecomesStopWhileScanningAndStopsTheScan)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    auto *button = rig.find<QAbstractButton>(QStringLiteral("scanButton"));
    auto *pill = rig.find<StatusPill>(QStringLiteral("statusPill"));
    ASSERT_TRUE(button && pill);
    EXPECT_EQ(button->text(), QStringLiteral("Scanner le réseau"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Lancer un scan du réseau local"));
    EXPECT_FALSE(pill->isPulsing());

    // In the demonstration the button starts a real scan, which leaves the demonstration.
    rig.click(QStringLiteral("scanButton"));
    EXPECT_EQ(rig.discovery->startCalls, 1);
    EXPECT_FALSE(rig.vm().isDemo());
    EXPECT_TRUE(rig.vm().isScanActive());
    EXPECT_EQ(button->text(), QStringLiteral("Arrêter"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Interrompre le scan"));
    EXPECT_TRUE(pill->isPulsing());
    EXPECT_EQ(showing(rig), DeviceAreaView::Showing::empty);
    EXPECT_EQ(labelText(rig, QStringLiteral("emptyStateTitle")), QStringLiteral("Scan du réseau en cours"));

    rig.click(QStringLiteral("scanButton"));
    EXPECT_EQ(rig.discovery->stopCalls, 1);
    EXPECT_EQ(rig.discovery->startCalls, 1);
    EXPECT_EQ(button->text(), QStringLiteral("Scanner le réseau"));
    EXPECT_FALSE(pill->isPulsing());
    EXPECT_EQ(labelText(rig, QStringLiteral("emptyStateSubtitle")), QStringLiteral("Scan interrompu."));
    EXPECT_EQ(labelText(rig, QStringLiteral("emptyStateTitle")),
              QStringLiteral("Cartographiez votre réseau local"));
}

// The scan buttons' refresh symbol is a 9-point bold symbol: its visible shape 9 points tall (the icon
// font's glyph at 9 points is only two thirds of that) with strokes thicker than the font's own.
TEST(Dashboard, TheScanButtonsDrawTheirSymbolNinePointsTallAndBold)
{
    DashboardRig rig;
    for (const char *name : {"scanButton", "emptyStateScanButton"}) {
        SCOPED_TRACE(name);
        auto *button = rig.find<QAbstractButton>(QString::fromLatin1(name));
        ASSERT_TRUE(button && button->isVisible());
        const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), button->size()) << "drawn at one pixel a point";
        // The white ink over the cyan capsule (whose red stays low): columns from the left that hold
        // ink, the symbol being the first run of them.
        auto ink = [&](int x, int y) { return std::clamp((qRed(image.pixel(x, y)) - 90) / 165.0, 0.0, 1.0); };
        auto columnInk = [&](int x) {
            double sum = 0;
            for (int y = 0; y < image.height(); ++y)
                sum += ink(x, y) > 0.5 ? 1 : 0;
            return sum;
        };
        int left = 0;
        while (left < image.width() && columnInk(left) == 0)
            ++left;
        int right = left;
        while (right < image.width() && columnInk(right) > 0)
            ++right;
        int top = image.height(), bottom = -1;
        double coverage = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = left; x < right; ++x) {
                coverage += ink(x, y);
                if (ink(x, y) > 0.5) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        const int height = bottom - top + 1;
        const int width = right - left;
        std::printf("%s: symbol %d × %d pixels, ink %.1f\n", name, width, height, coverage);
        EXPECT_GE(std::max(width, height), 8);
        EXPECT_LE(std::max(width, height), 10);
        // Bold and full size: far more ink than the font's glyph at 9 points (8 pixels' worth).
        EXPECT_GE(coverage, 20.0);
    }
}

TEST(Dashboard, StatusDotColourFollowsThePhaseAndPulsesOnlyWhileScanning)
{
    using ombrevalte::ScanPhase;
    struct Case {
        ScanPhase phase;
        bool devices;
        QVColor colour;
    };
    const Case cases[] = {
        {ScanPhase::idle(), false, QVTheme::textTertiary},
        {ScanPhase::completed(), true, QVTheme::mint},
        {ScanPhase::cancelled(), false, QVTheme::textTertiary},
        {ScanPhase::probing(), false, QVTheme::cyan},
        {ScanPhase::finishing(), true, QVTheme::cyan},
        {ScanPhase::failed(QStringLiteral("x")), true, QVTheme::coral},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StatusPill::dotColour(c.phase, c.devices), c.colour)
            << scanPhaseLabel(c.phase).toStdString();
    EXPECT_EQ(StatusPill::dotOpacity(false, 123.4), 1.0);
    double low = 1, high = 0;
    for (double t = 0; t < 2.0; t += 0.01) {
        low = std::min(low, StatusPill::dotOpacity(true, t));
        high = std::max(high, StatusPill::dotOpacity(true, t));
    }
    EXPECT_NEAR(low, 0.45, 1e-3);
    EXPECT_NEAR(high, 1.0, 1e-3);
    EXPECT_EQ(StatusPill::referenceSeconds(QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC)), 60.0);
}

TEST(Dashboard, TickerRefreshesTheRelativeTimeOfThePill)
{
    DashboardRig rig;
    auto *pill = rig.find<StatusPill>(QStringLiteral("statusPill"));
    EXPECT_EQ(pill->text(), QStringLiteral("Aucun scan effectué"));
    rig.vm().startScan();
    rig.discovery->setHosts({makeHost(QStringLiteral("192.168.1.10"))});
    rig.discovery->complete(rig.scheduler->now(), 2.0);
    EXPECT_EQ(pill->text(), QStringLiteral("Scan terminé à l'instant"));
    // Nothing in the view model changes from here on: only the ticker moves the text.
    rig.scheduler->advance(8s);
    EXPECT_EQ(pill->text(), QStringLiteral("Dernier scan il y a 8 secondes"));
    rig.scheduler->advance(20s);
    EXPECT_EQ(pill->text(), QStringLiteral("Dernier scan il y a 20 secondes"));
    rig.scheduler->advance(2min);
    EXPECT_EQ(pill->text(), QStringLiteral("Dernier scan il y a 2 minutes"));
}

TEST(Dashboard, OverlayComesWithTheSelectionAndTheScrimClosesItWithoutSelectingAnother)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    auto *overlay = rig.find<DetailOverlay>(QStringLiteral("detailOverlay"));
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->isVisible());

    const QString first = grid(rig)->order().at(0);
    const QString second = grid(rig)->order().at(1);
    QWidget *card = grid(rig)->cardFor(first);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    EXPECT_EQ(rig.vm().selectedDeviceID(), first);
    EXPECT_TRUE(overlay->isVisible());
    rig.settle();
    EXPECT_EQ(overlay->panel()->geometry(), DetailOverlay::panelRect(overlay->size()).toAlignedRect());
    // Clicking the selected card again (it is under the scrim now) is a click on the scrim.
    QWidget *other = grid(rig)->cardFor(second);
    const QPoint overOther = other->mapTo(rig.view.get(), other->rect().center());
    ASSERT_FALSE(overlay->panel()->geometry().contains(overOther));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overOther);
    EXPECT_FALSE(rig.vm().selectedDeviceID().has_value());
    EXPECT_TRUE(overlay->isVisible()); // sliding out
    rig.settle();
    EXPECT_FALSE(overlay->isVisible());

    // A click inside the panel keeps it; its close button closes it.
    rig.vm().setSelectedDeviceID(second);
    rig.settle();
    QTest::mouseClick(overlay, Qt::LeftButton, {}, overlay->panel()->geometry().center());
    EXPECT_EQ(rig.vm().selectedDeviceID(), second);
    rig.click(QStringLiteral("detailCloseButton"));
    EXPECT_FALSE(rig.vm().selectedDeviceID().has_value());
}

// Once the panel has left and the scrim has faded, its closing spring still settles for a while: one
// click on another card, or on a chip, already does what it says.
TEST(Dashboard, AClosingPanelLetsTheNextClickThrough)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    auto *overlay = rig.find<DetailOverlay>(QStringLiteral("detailOverlay"));
    const QString first = grid(rig)->order().at(0);
    const QString second = grid(rig)->order().at(1);
    // Through the window, which gives the click to whatever lies uppermost there.
    auto clickThroughWindow = [&](QWidget *target) {
        QTest::mouseClick(rig.view->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(rig.view.get(), target->rect().center()));
    };

    for (const char *close : {"button", "scrim"}) {
        SCOPED_TRACE(close);
        rig.vm().setSelectedDeviceID(first);
        rig.settle();
        if (QLatin1String(close) == QLatin1String("button"))
            rig.click(QStringLiteral("detailCloseButton"));
        else
            QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, overlay->height() / 2));
        ASSERT_FALSE(rig.vm().selectedDeviceID().has_value());
        QVClock::instance().advance(300);
        QApplication::processEvents();
        ASSERT_TRUE(overlay->isVisible()) << "the spring still settles";
        ASSERT_LT(overlay->presence(), 0.05);
        clickThroughWindow(grid(rig)->cardFor(second));
        EXPECT_EQ(rig.vm().selectedDeviceID(), second);
        rig.vm().setSelectedDeviceID(std::nullopt);
        rig.settle();
    }

    rig.vm().setSelectedDeviceID(first);
    rig.settle();
    rig.click(QStringLiteral("detailCloseButton"));
    QVClock::instance().advance(500);
    QApplication::processEvents();
    clickThroughWindow(rig.find(QStringLiteral("chip.screens")));
    EXPECT_EQ(rig.vm().selectedFamily(), DeviceFamily::screens);
}

// A wheel scroll moves chips and cards under a still pointer: the one under it now shows its hover and
// the one that was there no longer does, without the mouse moving.
TEST(Dashboard, HoverFollowsThePointerAfterAWheelScroll)
{
    DashboardRig rig(DashboardView::minimumContentSize);
    rig.vm().loadDemo();
    rig.settle();
    auto pointAt = [](QWidget *widget) {
        QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
        QApplication::processEvents();
    };
    auto wheel = [](QAbstractScrollArea *area, QPoint delta) {
        const QPointF at = area->viewport()->mapFromGlobal(QPointF(QCursor::pos()));
        QWheelEvent event(at, QPointF(QCursor::pos()), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &event);
        QApplication::processEvents();
    };
    // Which of `widgets` look hovered, and which lies under the pointer.
    auto hoveredAndUnder = [](const auto &widgets, auto nameOf) {
        QStringList hovered, under;
        for (auto *w : widgets) {
            if (w->isHovered())
                hovered << nameOf(w);
            if (w->isVisible() && w->rect().contains(w->mapFromGlobal(QCursor::pos())))
                under << nameOf(w);
        }
        return std::pair(hovered, under);
    };
    auto chipName = [](GlassChip *chip) { return chip->objectName(); };
    auto cardName = [](DeviceCardView *card) { return card->device().id(); };

    auto *strip = rig.find<QScrollArea>(QStringLiteral("familyChips"));
    ASSERT_GT(strip->horizontalScrollBar()->maximum(), 0) << "the strip is cut at the minimum width";
    const QList<GlassChip *> chips = strip->findChildren<GlassChip *>();
    pointAt(rig.find(QStringLiteral("chip.computing")));
    ASSERT_EQ(hoveredAndUnder(chips, chipName).first, QStringList{"chip.computing"});
    wheel(strip, QPoint(-360, 0));
    ASSERT_GT(strip->horizontalScrollBar()->value(), 0);
    const auto [chipsHovered, chipsUnder] = hoveredAndUnder(chips, chipName);
    ASSERT_EQ(chipsUnder.size(), 1);
    EXPECT_NE(chipsUnder, QStringList{"chip.computing"}) << "the strip moved under the pointer";
    EXPECT_EQ(chipsHovered, chipsUnder);

    QScrollArea *cards = grid(rig);
    pointAt(grid(rig)->cardFor(grid(rig)->order().at(0)));
    ASSERT_EQ(hoveredAndUnder(cards->findChildren<DeviceCardView *>(), cardName).first,
              QStringList{grid(rig)->order().at(0)});
    wheel(cards, QPoint(0, -240));
    ASSERT_GT(cards->verticalScrollBar()->value(), 0);
    const auto [cardsHovered, cardsUnder] =
        hoveredAndUnder(cards->findChildren<DeviceCardView *>(), cardName);
    EXPECT_NE(cardsUnder, QStringList{grid(rig)->order().at(0)});
    EXPECT_EQ(cardsHovered, cardsUnder);
}

// The last number of an address is what tells the devices of a network apart: on every demonstration
// card, at the window's minimum width, its default one and a wide one, in both appearances, the card
// draws the address whole. Drawn once with its own address and once with the last digit changed, the
// card must differ, inside its text column; the category's name gives way instead.
TEST(Dashboard, EveryCardShowsItsAddressAndCategoryWholeAtTheUsualWidths)
{
    for (const int width : {1120, 1280, 1600}) {
        SCOPED_TRACE(width);
        DashboardRig rig(QSize(width, 840));
        rig.vm().loadDemo();
        rig.settle();
        auto *first = qobject_cast<DeviceCardView *>(grid(rig)->cardFor(grid(rig)->order().at(0)));
        ASSERT_TRUE(first);
        const QRectF card = DeviceCardView::cardRect(QRectF(first->rect()), 0);
        for (const Device &device : rig.vm().filteredDevices()) {
            SCOPED_TRACE(device.id().toStdString());
            const DeviceCardView::Content content = DeviceCardView::contentFor(device, 1.0);
            const DeviceCardView::Layout layout = DeviceCardView::layoutFor(card, content);
            DeviceCardView::Content other = content;
            const QChar last = other.ipAddress.back();
            other.ipAddress.back() = last == QLatin1Char('9') ? QLatin1Char('8') : QChar(last.unicode() + 1);

            const DeviceCardView::CategoryLine line =
                DeviceCardView::categoryLineFor(content, layout.textColumn.width());
            EXPECT_EQ(line.address, device.host.ipAddress);
            EXPECT_LE(line.width, layout.textColumn.width());
            EXPECT_TRUE(line.name == content.categoryName || line.name.isEmpty() ||
                        line.name.endsWith(QChar(0x2026)))
                << line.name.toStdString();

            for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
                auto draw = [&](const DeviceCardView::Content &c) {
                    QImage image(first->size(), QImage::Format_ARGB32_Premultiplied);
                    image.fill(Qt::transparent);
                    QPainter painter(&image);
                    DeviceCardView::paintForeground(painter, card, c, DeviceCardView::State{}, scheme);
                    return image;
                };
                const QImage mine = draw(content);
                const QImage changed = draw(other);
                QRect differs;
                for (int y = 0; y < mine.height(); ++y)
                    for (int x = 0; x < mine.width(); ++x)
                        if (mine.pixel(x, y) != changed.pixel(x, y))
                            differs |= QRect(x, y, 1, 1);
                EXPECT_FALSE(differs.isEmpty()) << "the last digit is not drawn";
                // Within the text column, which may run on to the content's edge below the name.
                const QRectF lines(layout.textColumn.topLeft(),
                                   QPointF(layout.card.right() - 16, layout.textColumn.bottom()));
                EXPECT_TRUE(lines.adjusted(0, -2, 1, 2).contains(QRectF(differs)));

                // The category's name shows whole: its last letter is drawn.
                DeviceCardView::Content renamed = content;
                renamed.categoryName.back() =
                    renamed.categoryName.back() == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
                EXPECT_NE(draw(content), draw(renamed))
                    << "the category " << content.categoryName.toStdString() << " is cut";
            }
        }
        for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
            QVAppearance::instance().setScheme(scheme);
            rig.settle();
            viewsgallery::save(*rig.view, QStringLiteral("dashboard-cards-%1").arg(width), scheme);
        }
    }
}

TEST(Dashboard, RenameFromACardOrThePanelSavesThroughTheViewModelAndCancelLeavesTheName)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    const Device device = rig.vm().filteredDevices().first();
    const QString detected = device.displayName();
    const auto shownName = [&] {
        const auto it = std::find_if(rig.vm().devices().begin(), rig.vm().devices().end(),
                                     [&](const Device &d) { return d.id() == device.id(); });
        return it->displayName();
    };
    const auto openSheet = [&](std::function<void()> ask) -> RenameDeviceSheet * {
        ask();
        auto *sheet = rig.view->findChild<RenameDeviceSheet *>(QStringLiteral("renameDeviceSheet"));
        if (!sheet || !QTest::qWaitFor([&] { return sheet->isVisible(); }, 1000))
            return nullptr;
        return sheet;
    };
    const auto fromCard = [&] {
        auto *card = qobject_cast<DeviceCardView *>(grid(rig)->cardFor(device.id()));
        std::unique_ptr<QMenu> menu(card->createContextMenu(nullptr));
        menu->findChild<QAction *>(QStringLiteral("renameDeviceAction"))->trigger();
    };
    const auto fromPanel = [&] {
        rig.vm().setSelectedDeviceID(device.id());
        rig.settle();
        rig.click(QStringLiteral("detailRenameButton"));
    };

    // Cancelled from the card's menu: nothing changes.
    RenameDeviceSheet *sheet = openSheet(fromCard);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(rig.view->renameTarget());
    EXPECT_EQ(rig.view->renameTarget()->id(), device.id());
    QPointer<RenameDeviceSheet> watched(sheet);
    rig.click(QStringLiteral("renameCancelButton"));
    EXPECT_FALSE(rig.view->renameTarget());
    EXPECT_EQ(shownName(), detected);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watched; }, 1000));

    // Saved from the panel: the view model takes the name; the selection stays.
    sheet = openSheet(fromPanel);
    ASSERT_TRUE(sheet);
    auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("renameField"));
    field->clear();
    QTest::keyClicks(field, QStringLiteral("  Salon  "));
    rig.click(QStringLiteral("renameSaveButton"));
    EXPECT_FALSE(rig.view->renameTarget());
    EXPECT_EQ(shownName(), QStringLiteral("Salon"));
    EXPECT_EQ(rig.vm().selectedDeviceID(), device.id());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !rig.view->findChild<RenameDeviceSheet *>(QStringLiteral("renameDeviceSheet")); },
        1000));

    // A blank name returns to the detected one.
    sheet = openSheet(fromCard);
    ASSERT_TRUE(sheet);
    field = sheet->findChild<QLineEdit *>(QStringLiteral("renameField"));
    field->setText(QStringLiteral("   "));
    rig.click(QStringLiteral("renameSaveButton"));
    EXPECT_EQ(shownName(), detected);
}

// The panel is rebuilt when its device's data changes; the reader keeps their place in it. Another
// device starts at the top.
TEST(Dashboard, ThePanelKeepsItsScrollWhenItsDeviceChanges)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    const QString id = QStringLiteral("192.168.1.24");
    rig.vm().setSelectedDeviceID(id);
    rig.settle();
    auto *overlay = rig.find<DetailOverlay>(QStringLiteral("detailOverlay"));
    const auto bar = [&]() -> QScrollBar * {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the replaced column goes
        auto *scroll = overlay->panel()->findChild<QScrollArea *>(QStringLiteral("detailScroll"));
        return scroll ? scroll->verticalScrollBar() : nullptr;
    };
    ASSERT_GT(bar()->maximum(), 120) << "the demonstration's television needs scrolling";
    const int place = bar()->maximum() - 40;
    bar()->setValue(place);

    // A rename through the panel's own button and sheet.
    rig.click(QStringLiteral("detailRenameButton"));
    auto *sheet = rig.view->findChild<RenameDeviceSheet *>(QStringLiteral("renameDeviceSheet"));
    ASSERT_TRUE(sheet);
    sheet->findChild<QLineEdit *>(QStringLiteral("renameField"))->setText(QStringLiteral("Télé du salon"));
    rig.click(QStringLiteral("renameSaveButton"));
    ASSERT_EQ(rig.vm().selectedDevice()->displayName(), QStringLiteral("Télé du salon"));
    EXPECT_EQ(bar()->value(), place);
    rig.settle();
    EXPECT_EQ(bar()->value(), place);

    // A new tariff changes the costs only.
    rig.vm().setTariffPerKWh(0.31);
    EXPECT_EQ(bar()->value(), place);

    rig.vm().setSelectedDeviceID(grid(rig)->order().at(0) == id ? grid(rig)->order().at(1)
                                                                : grid(rig)->order().at(0));
    EXPECT_EQ(bar()->value(), 0);
}

TEST(Dashboard, ANameSavedWhileARescanEmptiedTheListIsKeptForTheHost)
{
    DashboardRig rig;
    const QList<DiscoveredHost> hosts = DemoData::make(QDateTime::currentDateTime()).hosts;
    rig.discovery->setHosts(hosts);
    rig.settle();
    const Device device = rig.vm().filteredDevices().first();

    auto *card = qobject_cast<DeviceCardView *>(grid(rig)->cardFor(device.id()));
    ASSERT_TRUE(card);
    std::unique_ptr<QMenu> menu(card->createContextMenu(nullptr));
    menu->findChild<QAction *>(QStringLiteral("renameDeviceAction"))->trigger();
    auto *sheet = rig.view->findChild<RenameDeviceSheet *>(QStringLiteral("renameDeviceSheet"));
    ASSERT_TRUE(sheet);

    // A rescan starts while the sheet is open: the device leaves the list.
    rig.discovery->startScan();
    rig.settle();
    ASSERT_TRUE(rig.vm().devices().isEmpty());

    auto *field = sheet->findChild<QLineEdit *>(QStringLiteral("renameField"));
    field->setText(QStringLiteral("Télé du salon"));
    rig.click(QStringLiteral("renameSaveButton"));

    rig.discovery->setHosts(hosts);
    rig.settle();
    const auto it = std::find_if(rig.vm().devices().begin(), rig.vm().devices().end(),
                                 [&](const Device &d) { return d.id() == device.id(); });
    ASSERT_NE(it, rig.vm().devices().end());
    EXPECT_EQ(it->displayName(), QStringLiteral("Télé du salon"));
}

TEST(Dashboard, TopBarPlacesTakeRoomOnlyOnceSomethingIsPutInThem)
{
    DashboardRig rig;
    QWidget *place = rig.view->wifiPillSlot();
    EXPECT_FALSE(place->isVisible());
    auto *pill = new QWidget(place);
    pill->setFixedSize(120, 24);
    place->layout()->addWidget(pill);
    EXPECT_TRUE(QTest::qWaitFor([&] { return place->isVisible(); }, 1000));
    EXPECT_TRUE(pill->isVisible());
    EXPECT_EQ(pill->size(), QSize(120, 24));
    delete pill;
    EXPECT_FALSE(place->isVisible());
}

TEST(Dashboard, LayoutKeepsItsPlacesAndFitsThreeColumnsAt1280AndTwoAt1120)
{
    struct Case {
        QSize size;
        int columns;
    };
    for (const Case &c : {Case{{1280, 840}, 3}, Case{{1120, 720}, 2}}) {
        DashboardRig rig(c.size);
        rig.vm().loadDemo();
        SCOPED_TRACE(c.size.width());
        EXPECT_EQ(DeviceGridGeometry::columnCount(grid(rig)->viewport()->width()), c.columns);
        EXPECT_EQ(rig.find(QStringLiteral("networkSidebarSlot"))->width(), DashboardView::sidebarWidth);
        for (const char *name : {"metricsGridSlot", "wifiPillSlot", "updateBadgeSlot", "settingsButton"})
            EXPECT_TRUE(rig.find(QString::fromUtf8(name))) << name;
        EXPECT_EQ(rig.find(QStringLiteral("topBar"))->height(), 44);
        EXPECT_EQ(rig.find(QStringLiteral("deviceControls"))->height(), 30);
        EXPECT_EQ(rig.find(QStringLiteral("footer"))->height(), 24);
        // The three cards of the first row sit side by side, 12 apart.
        const QString first = grid(rig)->order().at(0);
        const QString second = grid(rig)->order().at(1);
        EXPECT_EQ(grid(rig)->cardFor(second)->x() - grid(rig)->cardFor(first)->geometry().right() - 1, 12);
    }
    // At the window's minimum everything still fits.
    DashboardRig smallest(DashboardView::minimumContentSize);
    EXPECT_LE(smallest.view->minimumSizeHint().width(), DashboardView::minimumContentSize.width());
    EXPECT_LE(smallest.view->minimumSizeHint().height(), DashboardView::minimumContentSize.height());
}

TEST(DeviceGridGeometry, AdaptiveColumnsBetween270And380)
{
    struct Case {
        double width;
        int columns;
        double columnWidth;
    };
    const Case cases[] = {
        {200, 1, 196}, // narrower than one column: one column takes what there is
        {556, 2, 270}, // exactly two minimum columns and the gap, plus the trailing 4
        {555, 1, 380}, // one short: a single column, capped at 380
        {914, 3, (910.0 - 24) / 3},
        {1300, 4, (1296.0 - 36) / 4},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DeviceGridGeometry::columnCount(c.width), c.columns) << c.width;
        EXPECT_DOUBLE_EQ(DeviceGridGeometry::columnWidth(c.width), c.columnWidth) << c.width;
    }
    EXPECT_EQ(DeviceGridGeometry::frame(4, 914, 204),
              QRectF(1 * ((910.0 - 24) / 3 + 12), 216, (910.0 - 24) / 3, 204));
    EXPECT_EQ(DeviceGridGeometry::contentHeight(7, 914, 204), 3 * 204 + 2 * 12 + 10);
    EXPECT_EQ(DeviceGridGeometry::visibleRange(10, 914, 204, 0, 100), std::make_pair(0, 3));
    EXPECT_EQ(DeviceGridGeometry::visibleRange(10, 914, 204, 220, 500), std::make_pair(3, 9));
    EXPECT_EQ(DeviceGridGeometry::visibleRange(0, 914, 204, 0, 500), std::make_pair(0, 0));
}

TEST(DeviceCosts, MonthlyAndAnnualCostsAtATariff)
{
    EXPECT_DOUBLE_EQ(devicecosts::monthly(100, 0.25), 18.0);
    EXPECT_DOUBLE_EQ(devicecosts::annual(100, 0.25), 219.0);
    EXPECT_EQ(devicecosts::monthly(37.5, 0), 0.0);
    EXPECT_EQ(devicecosts::annual(37.5, 0), 0.0);
}

// Pictures of every state in both appearances, for a person to look at.
TEST(DashboardGallery, States)
{
    for (const QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        struct Shot {
            const char *name;
            std::function<void(DashboardRig &)> enter;
        };
        const Shot shots[] = {
            {"dashboard-demo", [](DashboardRig &r) { r.vm().loadDemo(); }},
            {"dashboard-demo-selected",
             [](DashboardRig &r) {
                 r.vm().loadDemo();
                 r.vm().setSelectedDeviceID(QStringLiteral("192.168.1.24"));
             }},
            {"dashboard-at-rest", [](DashboardRig &) {}},
            {"dashboard-scanning",
             [](DashboardRig &r) {
                 r.vm().startScan();
                 r.discovery->setPhase(ScanPhase::enriching(), 0.62);
             }},
            {"dashboard-failed",
             [](DashboardRig &r) {
                 const QString message = QStringLiteral("Aucune interface réseau privée active.");
                 r.discovery->setPhase(ScanPhase::failed(message), 0.02);
                 r.discovery->setError(message);
             }},
            {"dashboard-no-results",
             [](DashboardRig &r) {
                 r.vm().loadDemo();
                 r.vm().setSearchText(QStringLiteral("zzz"));
             }},
        };
        for (const Shot &shot : shots) {
            DashboardRig rig;
            QVAppearance::instance().setScheme(scheme);
            shot.enter(rig);
            rig.settle();
            EXPECT_FALSE(viewsgallery::save(*rig.view, QString::fromUtf8(shot.name), scheme).isEmpty());
        }
    }
}

// Run by netns_scan_impossible.py inside a network namespace with only a loopback interface: the
// real scan engine fails at once, and the dashboard says so.
TEST(DashboardInNamespace, ScanWithoutAPrivateInterfaceShowsScanImpossible)
{
    if (qEnvironmentVariable("OMBREVALTE_NETNS_CHECK") != QLatin1String("1"))
        GTEST_SKIP() << "runs only inside the network namespace that netns_scan_impossible.py makes "
                        "(views_main_netns_scan_impossible)";
    QVFonts::load();
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    RadarViewModel::Dependencies deps;
    deps.discovery =
        std::make_unique<NetworkDiscoveryAdapter>(std::make_unique<ombrevalte::NetworkDiscoveryManager>());
    deps.wifi = std::make_unique<FakeWiFi>();
    deps.settings = &settings;
    deps.scheduler = std::make_shared<QtScheduler>();
    deps.infer = [](const DiscoveredHost &host, bool isDemo) {
        return PowerInferenceEngine::infer(host, isDemo);
    };
    deps.print = [](const QString &) {};
    RadarViewModel viewModel(std::move(deps));
    DashboardView view(viewModel, std::make_shared<QtScheduler>());
    view.show();
    viewModel.startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel.phase().kind() == ScanPhase::Kind::failed; }, 10000));

    const QString message = ombrevalte::NetworkDiscoveryManager::noInterfaceMessage;
    EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("emptyStateTitle"))->text(),
              QStringLiteral("Scan impossible"));
    EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("emptyStateSubtitle"))->text(), message);
    EXPECT_EQ(view.findChild<QAbstractButton *>(QStringLiteral("emptyStateScanButton"))->text(),
              QStringLiteral("Réessayer"));
    EXPECT_EQ(view.findChild<StatusPill *>(QStringLiteral("statusPill"))->text(), message);
    EXPECT_EQ(StatusPill::dotColour(viewModel.phase(), false), QVTheme::coral);
    for (const QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVAppearance::instance().setScheme(scheme);
        EXPECT_FALSE(
            viewsgallery::save(view, QStringLiteral("dashboard-scan-impossible-netns"), scheme).isEmpty());
    }
    QVAppearance::instance().setScheme(QVColorScheme::light);
}

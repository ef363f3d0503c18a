// How the dashboard's changes move: each as the action that makes it animates it, read on the frozen
// clock, and at once with reduced motion.

#include "DashboardRig.h"

#include "ViewsGallery.h"
#include "design/GlassChip.h"
#include "design/QVCrossFade.h"
#include "design/QVModifiers.h"
#include "design/QVUnderlay.h"
#include "views/devices/DeviceCardView.h"
#include "views/main/DetailOverlay.h"
#include "views/main/DeviceAreaView.h"

#include <QHash>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

double chipSelection(DashboardRig &rig, const char *name)
{
    return rig.find<GlassChip>(QString::fromLatin1(name))->selectionAmount();
}

DeviceAreaView *area(DashboardRig &rig)
{
    return rig.find<DeviceAreaView>(QStringLiteral("deviceArea"));
}

void dropFinishedFades()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(DashboardMotion, AFamilyChipEasesOverAFifthOfASecondAndTheResetCrossFadesTheArea)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    rig.settle();
    rig.click(QStringLiteral("chip.screens"));
    const struct {
        qint64 atMs;
        double screens;
    } frames[] = {{0, 0.0}, {45, 0.15625}, {90, 0.5}, {180, 1.0}};
    qint64 now = 0;
    for (const auto &f : frames) {
        rig.settle(f.atMs - now);
        now = f.atMs;
        EXPECT_NEAR(chipSelection(rig, "chip.screens"), f.screens, 1e-9) << f.atMs;
        EXPECT_NEAR(chipSelection(rig, "chip.all"), 1.0 - f.screens, 1e-9) << f.atMs;
    }

    // Typing is not animated: the area switches to the no-results panel at once.
    rig.vm().setSearchText(QStringLiteral("zzz"));
    EXPECT_EQ(area(rig)->showing(), DeviceAreaView::Showing::noResults);
    EXPECT_EQ(QVCrossFade::over(area(rig)), nullptr);

    // The reset brings the grid back under the panel fading out over 0.2 s.
    rig.click(QStringLiteral("clearFiltersButton"));
    EXPECT_EQ(area(rig)->showing(), DeviceAreaView::Showing::grid);
    QVCrossFade *fade = QVCrossFade::over(area(rig));
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(chipSelection(rig, "chip.all"), 0.0) << "the chips go along with the reset";
    rig.settle(100);
    EXPECT_NEAR(fade->opacity(), 0.5, 1e-9);
    EXPECT_NEAR(chipSelection(rig, "chip.all"), 0.5, 1e-9);
    rig.settle(100);
    dropFinishedFades();
    EXPECT_EQ(QVCrossFade::over(area(rig)), nullptr) << "nothing is left once the fade is over";
}

// Halfway through a family chip's change, a card sliding to its new place passes over every card it
// crosses (cards that stay, come or go): it lies above them, and where it crosses another card's disc
// its glass veils that disc instead of the disc being drawn over it.
TEST(DashboardMotion, ASlidingCardPassesOverTheDiscsOfTheCardsItCrosses)
{
    int crossings = 0;
    // To each family and back to every device: the cards slide over those that stay and those that
    // leave, then back over those that come again.
    for (const char *family : {"chip.computing", "chip.smartHome", "chip.screens", "chip.other"})
        for (const bool back : {false, true}) {
            SCOPED_TRACE(family);
            SCOPED_TRACE(back ? "back to every device" : "to the family");
            DashboardRig rig;
            rig.vm().loadDemo();
            rig.settle();
            DeviceGridView *grid = area(rig)->grid();
            QWidget *content = grid->widget();
            rig.click(QString::fromLatin1(family));
            if (back) {
                rig.settle();
                rig.click(QStringLiteral("chip.all"));
            }
            rig.settle(90);
            QHash<QWidget *, QPoint> before;
            for (auto *card : content->findChildren<DeviceCardView *>())
                before.insert(card, card->pos());
            rig.settle(10);
            const QList<QObject *> stack = content->children(); // bottom to top
            for (auto *sliding : content->findChildren<DeviceCardView *>()) {
                if (!sliding->isVisible() || before.value(sliding) == sliding->pos())
                    continue;
                // The cards it crosses that stay, come or go (two sliding cards may pass either way).
                for (auto *crossed : content->findChildren<DeviceCardView *>()) {
                    if (crossed == sliding || !crossed->isVisible() ||
                        before.value(crossed) != crossed->pos())
                        continue;
                    const auto layout = DeviceCardView::layoutFor(
                        DeviceCardView::cardRect(QRectF(crossed->rect()), crossed->hoverAmount()),
                        crossed->content());
                    const QPointF centre = layout.glyphCentre + crossed->pos();
                    // Inside the sliding card's rounded glass, clear of its edge.
                    QPainterPath glass;
                    const QRectF shown = DeviceCardView::presentedRect(
                        DeviceCardView::cardRect(QRectF(sliding->geometry()), sliding->hoverAmount()),
                        sliding->presence());
                    glass.addRoundedRect(shown.adjusted(3, 3, -3, -3), 18, 18);
                    // The disc's upper half, clear of its symbol, where the disc is nearly opaque.
                    QList<QPoint> points;
                    for (int dy = -17; dy <= -9; ++dy)
                        for (int dx = -12; dx <= 12; ++dx)
                            if (std::hypot(dx, dy) <= 17 && glass.contains(centre + QPointF(dx, dy)))
                                points << (centre + QPointF(dx, dy)).toPoint();
                    if (points.size() < 20)
                        continue;
                    // Every card drawn afresh, none from a kept picture of what lay beneath it.
                    auto shot = [content](QWidget *hidden1, QWidget *hidden2) {
                        for (QWidget *w : {hidden1, hidden2})
                            if (w)
                                w->hide();
                        QVUnderlay::changed();
                        const QImage image = content->grab().toImage().convertToFormat(QImage::Format_ARGB32);
                        for (QWidget *w : {hidden1, hidden2})
                            if (w)
                                w->show();
                        return image;
                    };
                    // How much the crossed card's disc shows in a picture: the picture against the same one
                    // without that card.
                    auto discShows = [&](const QImage &with, const QImage &without) {
                        double sum = 0;
                        for (const QPoint &p : points) {
                            const QRgb a = with.pixel(p), b = without.pixel(p);
                            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                   std::abs(qBlue(a) - qBlue(b));
                        }
                        return sum / (3.0 * points.size());
                    };
                    // A disc that another sliding card hides anyway is no crossing of this one.
                    const double alone = discShows(shot(sliding, nullptr), shot(sliding, crossed));
                    if (alone < 5.0)
                        continue;
                    ++crossings;
                    EXPECT_GT(stack.indexOf(sliding), stack.indexOf(crossed))
                        << "the card of " << qPrintable(sliding->device().id())
                        << " slides under the card of " << qPrintable(crossed->device().id());
                    const double under = discShows(shot(nullptr, nullptr), shot(crossed, nullptr));
                    std::printf(
                        "%s over the disc of %s (presence %.2f): the disc shows by %.1f levels, %.1f alone\n",
                        qPrintable(sliding->device().id()), qPrintable(crossed->device().id()),
                        crossed->presence(), under, alone);
                    // Over it, the sliding card's glass veils the disc (by a third or more); beneath it,
                    // the disc would show nearly as it does alone.
                    EXPECT_LT(under, 0.75 * alone)
                        << "the disc of " << qPrintable(crossed->device().id())
                        << " shows through the sliding card of " << qPrintable(sliding->device().id());
                }
            }
        }
    EXPECT_GT(crossings, 0) << "no card crossed another's disc halfway through the chips' changes";
}

TEST(DashboardMotion, ThePanelClosesWithItsOwnSpringAndOtherClosesWithTheSelectionSpring)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    auto *overlay = rig.find<DetailOverlay>(QStringLiteral("detailOverlay"));
    const QString id = QStringLiteral("192.168.1.24");

    // A spring ends once the panel is within half a pixel of its place, long before its four responses
    // (1.44 s and 1.68 s): the close spring (0.36 s) by half a second, the selection spring (0.42 s) not.
    rig.vm().setSelectedDeviceID(id);
    rig.settle();
    rig.click(QStringLiteral("detailCloseButton"));
    rig.settle(500);
    EXPECT_FALSE(overlay->isVisible()) << "the close spring is within half a pixel of its end";

    rig.vm().setSelectedDeviceID(id);
    rig.settle();
    rig.vm().setSelectedDeviceID(std::nullopt); // as the menu's "Fermer la fiche" does
    rig.settle(500);
    EXPECT_TRUE(overlay->isVisible()) << "the selection spring still moves the panel by a pixel";
    rig.settle(300);
    EXPECT_FALSE(overlay->isVisible());

    // Opening, the panel is still, and covers the cards beneath, once within half a pixel of its place.
    QList<QRect> covers;
    QObject::connect(overlay, &DetailOverlay::coverChanged, [&covers](const QRect &r) { covers << r; });
    rig.vm().setSelectedDeviceID(id);
    rig.settle(700);
    ASSERT_FALSE(covers.isEmpty());
    EXPECT_EQ(covers.constLast(), overlay->panel()->geometry());
    EXPECT_FALSE(covers.constLast().isEmpty());
}

TEST(DashboardMotion, ACardSpringsIntoItsSelectedLookAndReducedMotionShowsItAtOnce)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    rig.settle();
    const QString id = QStringLiteral("192.168.1.24");
    auto *card =
        qobject_cast<DeviceCardView *>(rig.find<DeviceGridView>(QStringLiteral("deviceGrid"))->cardFor(id));
    ASSERT_TRUE(card);
    rig.vm().setSelectedDeviceID(id);
    EXPECT_DOUBLE_EQ(card->selectionAmount(), 0.0);
    rig.settle(100);
    const double early = card->selectionAmount();
    EXPECT_GT(early, 0.2);
    EXPECT_LT(early, 1.0);
    // Within an 8-bit step of its end the spring ends, its card at rest.
    rig.settle(500);
    EXPECT_DOUBLE_EQ(card->selectionAmount(), 1.0);
    rig.settle(900);
    EXPECT_DOUBLE_EQ(card->selectionAmount(), 1.0);

    QVClock::instance().setReduceMotion(true);
    rig.vm().setSelectedDeviceID(std::nullopt);
    EXPECT_DOUBLE_EQ(card->selectionAmount(), 0.0);
    rig.click(QStringLiteral("chip.screens"));
    EXPECT_DOUBLE_EQ(chipSelection(rig, "chip.screens"), 1.0);
    QVClock::instance().setReduceMotion(false);
}

// Looked at in both appearances: half way through the filters' reset (the panel fading over the grid),
// and a card half way into its selected look with the panel sliding in.
TEST(DashboardMotion, GalleryOfMidwayFrames)
{
    for (const QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        {
            DashboardRig rig;
            QVAppearance::instance().setScheme(scheme);
            rig.vm().loadDemo();
            rig.click(QStringLiteral("chip.screens"));
            rig.vm().setSearchText(QStringLiteral("zzz"));
            rig.settle();
            rig.click(QStringLiteral("clearFiltersButton"));
            rig.settle(100);
            EXPECT_FALSE(
                viewsgallery::saveMidway(*rig.view, QStringLiteral("dashboard-filters-reset-midway"), scheme)
                    .isEmpty());
        }
        {
            DashboardRig rig;
            QVAppearance::instance().setScheme(scheme);
            rig.vm().loadDemo();
            rig.settle();
            rig.click(QStringLiteral("chip.smartHome"));
            rig.vm().setSelectedDeviceID(QStringLiteral("192.168.1.24"));
            rig.settle(90);
            EXPECT_FALSE(
                viewsgallery::saveMidway(*rig.view, QStringLiteral("dashboard-selecting-midway"), scheme)
                    .isEmpty());
        }
    }
}

#include "views/main/RelativeTimeTicker.h"

#include "state/fakes/Fakes.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct TickerRig {
    ViewModelRig rig;
    RadarViewModel &viewModel = rig.make();
    RelativeTimeTicker ticker{viewModel, rig.scheduler};
    QSignalSpy ticks{&ticker, &RelativeTimeTicker::tick};
};

} // namespace

TEST(RelativeTimeTicker, TicksEveryTwentySecondsWithoutAnyChange)
{
    TickerRig t;
    t.rig.scheduler->advance(19999ms);
    EXPECT_EQ(t.ticks.count(), 0);
    t.rig.scheduler->advance(1ms);
    EXPECT_EQ(t.ticks.count(), 1);
    t.rig.scheduler->advance(40s);
    EXPECT_EQ(t.ticks.count(), 3);
}

TEST(RelativeTimeTicker, TicksEightSecondsAfterAScanEndsWhenTheStatusLeavesJustNow)
{
    TickerRig t;
    t.rig.scheduler->advance(5s);
    t.viewModel.startScan();
    t.rig.scheduler->advance(1s);
    t.rig.discovery->complete(t.rig.scheduler->now(), 1.0);
    const QString justNow = t.viewModel.scanStatusText();
    EXPECT_EQ(justNow, QStringLiteral("Scan terminé à l'instant"));

    // The text a view read at each tick: the one after 8 s no longer says "à l'instant".
    QStringList seen;
    QObject::connect(&t.ticker, &RelativeTimeTicker::tick, [&] { seen << t.viewModel.scanStatusText(); });
    t.rig.scheduler->advance(7999ms);
    EXPECT_TRUE(seen.isEmpty());
    t.rig.scheduler->advance(1ms);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first(), QStringLiteral("Dernier scan il y a 8 secondes"));
    // The regular beat goes on (20 s after start), and nothing else comes from the ended scan.
    t.rig.scheduler->advance(20s);
    EXPECT_EQ(seen.size(), 2);
}

TEST(RelativeTimeTicker, AStoppedOrFailedScanAlsoEndsAScanButChangesWithoutScanningDoNot)
{
    TickerRig t;
    t.viewModel.startScan();
    t.viewModel.discovery().stopScan();
    t.viewModel.setSearchText(QStringLiteral("tv")); // a change while not scanning
    t.rig.scheduler->advance(8s);
    EXPECT_EQ(t.ticks.count(), 1);

    t.viewModel.startScan();
    t.rig.discovery->setPhase(ScanPhase::failed(QStringLiteral("Aucune interface")), 0.02);
    t.rig.scheduler->advance(8s);
    EXPECT_EQ(t.ticks.count(), 2);
}

TEST(RelativeTimeTicker, NothingFiresOnceTheTickerIsGone)
{
    ViewModelRig rig;
    RadarViewModel &viewModel = rig.make();
    {
        RelativeTimeTicker ticker{viewModel, rig.scheduler};
        viewModel.startScan();
        viewModel.discovery().stopScan();
    }
    EXPECT_EQ(rig.scheduler->pendingCount(), 0u);
}

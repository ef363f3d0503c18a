#include "views/devices/MotionTicker.h"
#include "views/devices/PowerGlyphs.h"

#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {
const QDateTime frozenAt{QDate(2026, 12, 16), QTime(10, 0), Qt::UTC};
} // namespace

TEST(PowerPulse, SpeedFollowsTheWattsUpTo140)
{
    const std::pair<double, double> cases[] = {
        {0, 1.1}, {70, 2.0}, {140, 2.9}, {1000, 2.9}, {-3, 1.1}, {NAN, 1.1}, {INFINITY, 1.1},
    };
    for (const auto &[watts, speed] : cases) {
        SCOPED_TRACE(watts);
        EXPECT_NEAR(PowerPulseView::angularSpeed(watts), speed, 1e-12);
    }
    // One beat at 0 W lasts 2π / 1.1 ≈ 5.71 s: the pulse comes back to the same value.
    EXPECT_NEAR(PowerPulseView::pulse(1000.0, 0), PowerPulseView::pulse(1000.0 + 2 * M_PI / 1.1, 0), 1e-9);
    EXPECT_NEAR(PowerPulseView::pulse(M_PI / 2 / 2.9, 140), 1.0, 1e-12);
}

TEST(PowerPulse, ReducedMotionKeepsFiftyFivePercentOfTheSwing)
{
    const auto full = PowerPulseView::layers(1.0, PowerPulseView::strength(false));
    EXPECT_DOUBLE_EQ(full.haloScale, 1.08);
    EXPECT_DOUBLE_EQ(full.ringScale, 1.2);
    EXPECT_NEAR(full.ringOpacity, 0.22, 1e-12);
    const auto reduced = PowerPulseView::layers(1.0, PowerPulseView::strength(true));
    EXPECT_NEAR(reduced.ringOpacity, 0.121, 1e-12);
    EXPECT_NEAR(reduced.ringScale, 1.11, 1e-12);
    EXPECT_NEAR(reduced.haloScale, 1.044, 1e-12);
}

TEST(PowerDot, SelectionGrowsTheDotAndBrightensItsRing)
{
    const auto plain = PowerDot::lookFor(0);
    const auto selected = PowerDot::lookFor(1);
    EXPECT_DOUBLE_EQ(plain.scale, 1.0);
    EXPECT_DOUBLE_EQ(plain.ringOpacity, 0.35);
    EXPECT_DOUBLE_EQ(plain.ringWidth, 0.7);
    EXPECT_DOUBLE_EQ(selected.scale, 1.35);
    EXPECT_DOUBLE_EQ(selected.ringOpacity, 0.9);
    EXPECT_DOUBLE_EQ(selected.ringWidth, 1.5);

    // The change springs: it overshoots before it settles.
    QVClock::instance().freeze(frozenAt);
    PowerDot dot(20, false, 7);
    dot.setSelected(true);
    double highest = 0;
    for (int ms = 0; ms < 1200; ms += 10) {
        highest = std::max(highest, dot.selectionAmount());
        QVClock::instance().advance(10);
    }
    EXPECT_GT(highest, 1.0);
    EXPECT_DOUBLE_EQ(dot.selectionAmount(), 1.0);
    QVClock::instance().unfreeze();
}

// The glyph draws the instant of the shared clock while it moves, and keeps its last instant when it
// stands still (inactive, or reduced motion).
TEST(PowerPulse, StandsStillWhenInactiveOrUnderReducedMotion)
{
    QVClock::instance().freeze(frozenAt);
    QWidget owner;
    PulseDriver moving(&owner);
    PulseDriver still(&owner);
    still.setActive(false);
    const double start = moving.secondsForPaint();
    EXPECT_DOUBLE_EQ(still.secondsForPaint(), start);

    QVClock::instance().advance(1500);
    EXPECT_DOUBLE_EQ(moving.secondsForPaint(), start + 1.5);
    EXPECT_DOUBLE_EQ(still.secondsForPaint(), start);

    QVClock::instance().setReduceMotion(true);
    QVClock::instance().advance(1000);
    EXPECT_DOUBLE_EQ(moving.secondsForPaint(), start + 1.5);
    QVClock::instance().setReduceMotion(false);
    QVClock::instance().advance(1000);
    EXPECT_DOUBLE_EQ(moving.secondsForPaint(), start + 3.5);
    EXPECT_DOUBLE_EQ(still.secondsForPaint(), start);
    QVClock::instance().unfreeze();
}

// No timer runs while nothing moves: a frozen clock never starts the ticker; a running one ticks while
// a moving glyph is on screen and stops once it is hidden or stands still.
TEST(MotionTicker, RunsOnlyWhileSomethingMovesOnScreen)
{
    QVClock::instance().freeze(frozenAt);
    {
        PowerPulseView glyph(DeviceCategory::smartTV, 35, 40, true);
        glyph.show();
        QCoreApplication::processEvents();
        glyph.repaint();
        EXPECT_FALSE(MotionTicker::pulse().isTicking());
    }
    QVClock::instance().unfreeze();

    PowerPulseView glyph(DeviceCategory::smartTV, 35, 40, true);
    glyph.show();
    ASSERT_TRUE(QTest::qWaitFor([] { return MotionTicker::pulse().isTicking(); }, 2000));
    glyph.hide();
    EXPECT_TRUE(QTest::qWaitFor([] { return !MotionTicker::pulse().isTicking(); }, 2000));

    glyph.show();
    ASSERT_TRUE(QTest::qWaitFor([] { return MotionTicker::pulse().isTicking(); }, 2000));
    glyph.setActive(false);
    EXPECT_TRUE(QTest::qWaitFor([] { return !MotionTicker::pulse().isTicking(); }, 2000));
}

#include "PendingEvents.h"
#include "design/QVClock.h"
#include "design/QVTextFieldFocuser.h"
#include "design/QVTimeline.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {
int timers(const QVTimelineClock &clock)
{
    return int(clock.findChildren<QTimer *>().size());
}
} // namespace

class Timeline : public ::testing::Test {
protected:
    const QDateTime start{QDate(2026, 12, 16), QTime(10, 0), Qt::UTC};
    void SetUp() override { QVClock::instance().freeze(start); }
    void TearDown() override { QVClock::instance().unfreeze(); }
};

TEST_F(Timeline, IntervalsThatAreNotPositiveChangeNothing)
{
    QVTimelineClock clock;
    for (double bad : {0.0, -1.0, double(NAN)}) {
        clock.start(bad);
        EXPECT_FALSE(clock.isRunning()) << bad;
    }
    clock.start(0.5);
    for (double bad : {0.0, -1.0, double(NAN)}) {
        clock.start(bad);
        EXPECT_TRUE(clock.isRunning()) << bad;
        EXPECT_DOUBLE_EQ(clock.tolerance(), 0.05);
    }
}

TEST_F(Timeline, RestartingReplacesTheTimerAndToleranceFollowsTheInterval)
{
    QVTimelineClock clock;
    clock.start(1);
    clock.start(2);
    clock.start(0.05);
    EXPECT_EQ(timers(clock), 1);
    EXPECT_DOUBLE_EQ(clock.tolerance(), 0.01);
    EXPECT_DOUBLE_EQ(QVTimelineClock::toleranceFor(20), 0.05);
    clock.stop();
    EXPECT_EQ(timers(clock), 0);
    EXPECT_FALSE(clock.isRunning());
}

TEST_F(Timeline, DateIsCreationTimeUntilATickAndFreezesWhileStopped)
{
    QVTimelineClock clock;
    EXPECT_EQ(clock.date(), start);
    clock.start(1);
    QVClock::instance().advance(1000);
    EXPECT_EQ(clock.date(), start.addMSecs(1000));
    clock.stop();
    QVClock::instance().advance(5000);
    EXPECT_EQ(clock.date(), start.addMSecs(1000));
}

TEST_F(Timeline, RunsOnlyWhileShownAndNotPaused)
{
    QWidget owner;
    owner.setAttribute(Qt::WA_DontShowOnScreen);
    QVTimeline paused(&owner, 0.5, true);
    QVTimeline live(&owner, 0.5, false);
    EXPECT_FALSE(live.clock().isRunning()) << "not on screen yet";
    owner.show();
    EXPECT_FALSE(paused.clock().isRunning());
    EXPECT_TRUE(live.clock().isRunning());
    paused.setPaused(false);
    EXPECT_TRUE(paused.clock().isRunning());
    paused.setPaused(true);
    EXPECT_FALSE(paused.clock().isRunning());
    owner.hide();
    EXPECT_FALSE(live.clock().isRunning());
    live.setInterval(2); // takes effect at the next start
    owner.show();
    EXPECT_TRUE(live.clock().isRunning());
}

TEST(TimelineRealTime, TicksWithTheSystemClock)
{
    QVTimelineClock clock;
    const QDateTime created = clock.date();
    clock.start(0.02);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clock.date() > created; }, 2000));
}

TEST(TextFieldFocuser, FocusesTheFirstEditableVisibleFieldOfTheNearestAncestor)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *far = new QLineEdit(&window);
    layout->addWidget(far);
    auto *group = new QWidget(&window);
    layout->addWidget(group);
    auto *groupLayout = new QVBoxLayout(group);
    auto *readOnly = new QLineEdit(group);
    readOnly->setReadOnly(true);
    auto *hidden = new QLineEdit(group);
    hidden->hide();
    auto *hiddenBox = new QWidget(group);
    hiddenBox->hide();
    auto *insideHidden = new QLineEdit(hiddenBox);
    auto *anchorHolder = new QWidget(group);
    groupLayout->addWidget(readOnly);
    groupLayout->addWidget(hidden);
    groupLayout->addWidget(hiddenBox);
    groupLayout->addWidget(anchorHolder);
    auto *focuser = new QVTextFieldFocuser(anchorHolder);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();

    EXPECT_EQ(QVTextFieldFocuser::firstEditableTextField(group), insideHidden)
        << "read-only and hidden fields are skipped, the children of a hidden widget are not";
    focuser->setActive(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.focusWidget() == insideHidden; }, 1000));

    insideHidden->setReadOnly(true);
    far->clearFocus();
    focuser->refresh();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.focusWidget() == far; }, 1000))
        << "then the wider ancestors";
}

TEST(TextFieldFocuser, DoesNothingOutsideAWindowOrWhenInactiveAndLetsClicksThrough)
{
    QVTextFieldFocuser loose;
    loose.setActive(true);
    handlePendingEvents(); // its deferred focus request: nothing to focus, nothing to crash

    QWidget window;
    auto *field = new QLineEdit(&window);
    auto *button = new QPushButton(QStringLiteral("Derrière"), &window);
    button->setGeometry(0, 40, 100, 30);
    auto *focuser = new QVTextFieldFocuser(&window);
    focuser->setGeometry(button->geometry());
    focuser->raise();
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    focuser->refresh();
    handlePendingEvents(); // its deferred focus request
    EXPECT_NE(window.focusWidget(), field) << "inactive: no focus request";
    EXPECT_EQ(window.childAt(button->geometry().center()), button) << "clicks pass through the anchor";
}

#include "design/GlassChip.h"
#include "design/QVClock.h"
#include "design/QVCrossFade.h"
#include "design/QVTheme.h"

#include "PendingEvents.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FrozenMotion : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVClock::instance().freeze(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
    }
    void TearDown() override
    {
        QVClock::instance().setReduceMotion(false);
        QVClock::instance().unfreeze();
    }
};

// A window of one flat colour, for reading what a fade leaves on screen.
class Flat : public QWidget {
public:
    QColor colour = Qt::red;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), colour); }
};

QColor centreOf(QWidget &window)
{
    return window.grab().toImage().pixelColor(window.width() / 2, window.height() / 2);
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// The motions the windows use, read at known times of the frozen clock.
TEST_F(FrozenMotion, TransitionsFollowTheirCurvesFrameByFrame)
{
    struct Case {
        const char *what;
        QVAnimation animation;
        qint64 ms;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {"family chip, start", QVAnimation::easeInOut(0.18), 0, 0.0, 1e-9},
        {"family chip, quarter", QVAnimation::easeInOut(0.18), 45, 0.15625, 1e-9},
        {"family chip, half", QVAnimation::easeInOut(0.18), 90, 0.5, 1e-9},
        {"family chip, end", QVAnimation::easeInOut(0.18), 180, 1.0, 1e-9},
        {"filters' reset, half", QVAnimation::easeInOut(0.2), 100, 0.5, 1e-9},
        {"appearance, three quarters", QVAnimation::easeInOut(0.2), 150, 0.84375, 1e-9},
        // Springs: past half way within a third of the response, home within one response, at rest
        // after four.
        {"panel's close, a third in", QVAnimation::spring(0.36, 0.9), 120, 0.6, 0.15},
        {"panel's close, one response", QVAnimation::spring(0.36, 0.9), 360, 1.0, 0.01},
        {"panel's close, at rest", QVAnimation::spring(0.36, 0.9), 1500, 1.0, 1e-9},
        {"card selection, one response", QVAnimation::spring(0.35, 0.84), 350, 1.0, 0.02},
        {"card selection, at rest", QVAnimation::spring(0.35, 0.84), 1450, 1.0, 1e-9},
    };
    for (const Case &c : cases) {
        QVTransition t(0.0);
        t.setTarget(1.0, c.animation);
        QVClock::instance().advance(c.ms);
        EXPECT_NEAR(t.value(), c.expected, c.tolerance) << c.what;
        EXPECT_EQ(t.isRunning(), c.ms < qint64(c.animation.settleSeconds() * 1000)) << c.what;
    }
}

TEST_F(FrozenMotion, ReducedMotionShowsEveryTransitionAtItsEnd)
{
    QVTransition moving(0.0);
    moving.setTarget(1.0, QVAnimation::spring(0.36, 0.9));
    QVClock::instance().advance(50);
    ASSERT_TRUE(moving.isRunning());
    QVClock::instance().setReduceMotion(true);
    EXPECT_DOUBLE_EQ(moving.value(), 1.0) << "a running transition ends at once";
    EXPECT_FALSE(moving.isRunning());
    QVTransition fresh(0.0);
    fresh.setTarget(1.0, QVAnimation::easeInOut(0.18));
    EXPECT_DOUBLE_EQ(fresh.value(), 1.0);
    EXPECT_FALSE(fresh.isRunning());

    Flat window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(40, 30);
    window.show();
    EXPECT_EQ(QVCrossFade::begin(&window, QVAnimation::easeInOut(0.2)), nullptr)
        << "the change shows at once";
}

TEST_F(FrozenMotion, TransactionsHoldForTheirScopeAndNest)
{
    EXPECT_EQ(QVTransaction::current(), nullptr);
    {
        const QVTransaction outer(QVAnimation::easeInOut(0.2));
        ASSERT_NE(QVTransaction::current(), nullptr);
        {
            const QVTransaction inner(QVAnimation::spring(0.36, 0.9));
            EXPECT_EQ(QVTransaction::current()->curve, QVTransition::Curve::spring);
        }
        EXPECT_DOUBLE_EQ(QVTransaction::current()->duration, 0.2);
    }
    EXPECT_EQ(QVTransaction::current(), nullptr);
}

// A chip restyled in a transaction fades between its looks; restyled outside one, it jumps.
TEST_F(FrozenMotion, ChipsFadeTheirStyleOnlyInsideATransaction)
{
    GlassChip chip(
        {QStringLiteral("Écrans"), QStringLiteral("display"), 3, GlassChipStyle::normal, QVTheme::cyan});
    {
        const QVTransaction animated(QVAnimation::easeInOut(0.18));
        chip.setChipStyle(GlassChipStyle::selected);
    }
    EXPECT_DOUBLE_EQ(chip.selectionAmount(), 0.0);
    QVClock::instance().advance(90);
    EXPECT_DOUBLE_EQ(chip.selectionAmount(), 0.5);
    QVClock::instance().advance(90);
    EXPECT_DOUBLE_EQ(chip.selectionAmount(), 1.0);
    chip.setChipStyle(GlassChipStyle::normal);
    EXPECT_DOUBLE_EQ(chip.selectionAmount(), 0.0);
}

// The old look lies over the new one and fades along the curve: red turning blue, frame by frame.
TEST_F(FrozenMotion, CrossFadeUncoversTheNewLookAlongItsCurve)
{
    Flat window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(40, 30);
    window.show();
    QVCrossFade *fade = QVCrossFade::begin(&window, QVAnimation::easeInOut(0.2));
    ASSERT_NE(fade, nullptr);
    window.colour = Qt::blue;
    const struct {
        qint64 atMs;
        double red; // share of the old colour
    } frames[] = {{0, 1.0}, {50, 0.84375}, {100, 0.5}, {150, 0.15625}, {200, 0.0}};
    qint64 now = 0;
    for (const auto &f : frames) {
        QVClock::instance().advance(f.atMs - now);
        now = f.atMs;
        const QColor c = centreOf(window);
        EXPECT_NEAR(c.red(), 255 * f.red, 2.0) << f.atMs << " ms";
        EXPECT_NEAR(c.blue(), 255 * (1 - f.red), 2.0) << f.atMs << " ms";
    }
    settle();
    EXPECT_EQ(QVCrossFade::over(&window), nullptr) << "gone once faded";
}

// On the running clock: once the fade is over, the frame ticker stops and nothing is left.
TEST(CrossFade, NothingTicksOnceItHasFaded)
{
    Flat window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(40, 30);
    window.show();
    QVCrossFade::begin(&window, QVAnimation::easeInOut(0.06));
    window.colour = Qt::blue;
    EXPECT_TRUE(QTest::qWaitFor([&] { return QVClock::instance().isTicking(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !QVCrossFade::over(&window) && !QVClock::instance().isTicking();
        },
        3000));
    // What was still queued then (a paint, a deferred deletion) asks for no frame either.
    handlePendingEvents();
    EXPECT_FALSE(QVClock::instance().isTicking());
    EXPECT_EQ(centreOf(window), QColor(Qt::blue));
}

// A second change while the first still fades starts from what shows now.
TEST_F(FrozenMotion, ACrossFadeOverAnotherKeepsWhatShows)
{
    Flat window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(40, 30);
    window.show();
    QVCrossFade::begin(&window, QVAnimation::easeInOut(0.2));
    window.colour = Qt::blue;
    QVClock::instance().advance(100);
    QVCrossFade::begin(&window, QVAnimation::easeInOut(0.2));
    window.colour = Qt::green;
    settle();
    EXPECT_EQ(window.findChildren<QVCrossFade *>().size(), 1);
    const QColor c = centreOf(window);
    EXPECT_NEAR(c.red(), 127, 3);
    EXPECT_NEAR(c.blue(), 127, 3);
    EXPECT_EQ(c.green(), 0);
}

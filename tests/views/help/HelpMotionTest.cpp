#include "views/help/HelpCenterView.h"

#include "design/QVClock.h"
#include "design/QVCrossFade.h"
#include "design/QVFonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// A topic row changes the highlight and the answers together in an ease-in-out of 0.18 s: the
// window's old look fades out over the new one; the row already chosen changes nothing.
TEST(HelpCenterMotion, ATopicRowCrossFadesTheWindowOverAFifthOfASecond)
{
    QVFonts::load();
    QVClock::instance().freeze(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
    HelpCenterView view;
    view.resize(900, 640);
    view.show();
    QApplication::processEvents();

    auto *energy = view.findChild<QAbstractButton *>(QStringLiteral("helpTopicRow.energy"));
    ASSERT_TRUE(energy);
    QTest::mouseClick(energy, Qt::LeftButton, {}, energy->rect().center());
    QVCrossFade *fade = QVCrossFade::over(&view);
    ASSERT_NE(fade, nullptr);
    const struct {
        qint64 atMs;
        double opacity;
    } frames[] = {{0, 1.0}, {45, 0.84375}, {90, 0.5}, {135, 0.15625}};
    qint64 now = 0;
    for (const auto &f : frames) {
        QVClock::instance().advance(f.atMs - now);
        now = f.atMs;
        EXPECT_NEAR(fade->opacity(), f.opacity, 1e-9) << f.atMs;
    }
    QVClock::instance().advance(100);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QVCrossFade::over(&view), nullptr);

    QTest::mouseClick(energy, Qt::LeftButton, {}, energy->rect().center());
    EXPECT_EQ(QVCrossFade::over(&view), nullptr) << "the chosen row again: nothing to fade";

    QVClock::instance().setReduceMotion(true);
    auto *all = view.findChild<QAbstractButton *>(QStringLiteral("helpTopicRow.all"));
    QTest::mouseClick(all, Qt::LeftButton, {}, all->rect().center());
    EXPECT_EQ(QVCrossFade::over(&view), nullptr) << "reduced motion: the change shows at once";
    QVClock::instance().setReduceMotion(false);
    QVClock::instance().unfreeze();
}

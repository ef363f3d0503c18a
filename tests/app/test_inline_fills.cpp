// The raster painter's large fills run on the main thread where Qt offers a switch for it: no pool thread
// wakes for a frame.
#include "app/InlineFills.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

namespace {

// As the entry point does, before the test's main makes the application object.
[[maybe_unused]] const bool switchedBeforeTheApplication = (ombrevalte_entry::keepFillsOnMainThread(), true);

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

void paintLargeFills(QImage &image)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient gradient(QPointF(300, 300), 300);
    gradient.setColorAt(0, QColor(11, 126, 159, 200));
    gradient.setColorAt(1, QColor(85, 214, 255, 0));
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(10, 10, 580, 580));
    painter.drawRoundedRect(QRectF(40, 20, 500, 560), 30, 30);
}

} // namespace

TEST(InlineFills, LargeFillsOnTheMainThreadWakeNoPoolThread)
{
    if (!ombrevalte_entry::qtReadsFillSwitch())
        GTEST_SKIP() << "Qt " << qVersion() << " has no switch for the painter's pool; its cost is accepted";
    ASSERT_TRUE(ombrevalte_entry::paintsOnMainThreadOnly());
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int before = threadCount();
    for (int i = 0; i < 5; ++i)
        paintLargeFills(image);
    EXPECT_EQ(threadCount(), before);
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    EXPECT_NE(image.pixelColor(300, 300).alpha(), 0);
}

TEST(InlineFills, TheUsersOwnChoiceOfTheSwitchStands)
{
    struct Case {
        std::optional<QByteArray> before;
        QByteArray after;
    };
    for (const Case &c : {Case{std::nullopt, "1"}, Case{QByteArray("0"), "0"}, Case{QByteArray(""), ""}}) {
        SCOPED_TRACE(c.before ? c.before->constData() : "unset");
        if (c.before)
            qputenv("QT_NO_GUI_THREADPOOL", *c.before);
        else
            qunsetenv("QT_NO_GUI_THREADPOOL");
        ombrevalte_entry::keepFillsOnMainThread();
        EXPECT_TRUE(qEnvironmentVariableIsSet("QT_NO_GUI_THREADPOOL"));
        EXPECT_EQ(qgetenv("QT_NO_GUI_THREADPOOL"), c.after);
    }
}

TEST(InlineFills, TheCheckSeesFillsLeaveForThePool)
{
    // Painted on a thread that is not the main one, a large fill is split across the pool's threads
    // whatever the switch says on a Qt that has none: the check must see them start.
    if (ombrevalte_entry::qtReadsFillSwitch())
        GTEST_SKIP() << "Qt " << qVersion() << " keeps every fill on the painting thread";
    std::atomic<int> stayed{-1};
    std::unique_ptr<QThread> thread(
        QThread::create([&stayed] { stayed = ombrevalte_entry::paintsOnMainThreadOnly() ? 1 : 0; }));
    thread->start();
    ASSERT_TRUE(thread->wait(10000));
    EXPECT_EQ(stayed, 0);
}

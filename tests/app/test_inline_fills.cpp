// The raster painter's large fills run on the main thread: no pool thread wakes for a frame.
#include "app/InlineFills.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace {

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

TEST(InlineFills, OtherThreadsAndPoolsAreAnsweredAsBefore)
{
    // Only the main thread is claimed: the pool's own threads and other pools are told the truth.
    QThreadPool other;
    EXPECT_FALSE(other.contains(QThread::currentThread()));
    std::atomic<int> inPool{-1};
    QThreadPool::globalInstance()->start(
        [&inPool] { inPool = QThreadPool::globalInstance()->contains(QThread::currentThread()) ? 1 : 0; });
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(inPool, 1);
    QThread thread;
    EXPECT_FALSE(QThreadPool::globalInstance()->contains(&thread));
}

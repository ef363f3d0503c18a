// The repaint pacing of a top-level window rests on how Qt's widgets ask for a repaint (a posted
// QEvent::UpdateRequest to the top-level widget, repainting what they marked when it is sent): with it, a
// widget's repaint waits for its window's next frame. Should a Qt version repaint otherwise, this fails.
#include "QtPrinters.h"

#include "app/FramePacing.h"

#include <QLibraryInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A top-level widget that notes its paints, and what its window received, in one log.
class LoggedWindow : public QWidget {
public:
    QStringList log;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == windowHandle() && event->type() == QEvent::UpdateRequest)
            log << QStringLiteral("frame");
        return false;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        log << QStringLiteral("paint %1x%2").arg(event->rect().width()).arg(event->rect().height());
        QPainter(this).fillRect(event->rect(), Qt::darkCyan);
    }
};

// Shown, painted once, and watched from now on.
void showSettled(LoggedWindow &window)
{
    window.resize(240, 160);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.log.isEmpty(); }));
    QCoreApplication::processEvents();
}

} // namespace

TEST(FramePacing, ARepaintWaitsForTheWindowsNextFrameAndCoversOnlyWhatChanged)
{
    if (!FramePacing::measuredOn(QLibraryInfo::version()))
        GTEST_SKIP() << "the pacing is off on Qt " << qVersion();
    for (const bool paced : {false, true}) {
        SCOPED_TRACE(paced);
        LoggedWindow window;
        showSettled(window);
        if (paced)
            FramePacing::pace(&window);
        // Watched after the pacing's own filter, so it sees the window's frame first.
        window.windowHandle()->installEventFilter(&window);
        window.log.clear();
        window.update(QRect(10, 10, 30, 20));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.log.filter(QStringLiteral("paint")).size() > 0; }));
        QCoreApplication::processEvents();
        const QStringList expected = paced
                                         ? QStringList{QStringLiteral("frame"), QStringLiteral("paint 30x20")}
                                         : QStringList{QStringLiteral("paint 30x20")};
        EXPECT_EQ(window.log, expected);
    }
}

TEST(FramePacing, MeasuredOnQtSixFourOnly)
{
    struct Case {
        QVersionNumber version;
        bool measured;
    };
    for (const Case &c : {Case{{6, 3, 2}, false}, Case{{6, 4, 0}, true}, Case{{6, 4, 2}, true},
                          Case{{6, 5, 0}, false}, Case{{6, 8, 1}, false}}) {
        SCOPED_TRACE(c.version.toString().toStdString());
        EXPECT_EQ(FramePacing::measuredOn(c.version), c.measured);
    }
}

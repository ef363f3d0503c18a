// A widget kept opaque over a picture of what lies beneath it: the picture holds nothing of what lies
// above, the widget's frames repaint no widget beneath it and leave what a full repaint shows, and the
// picture is taken anew when what lies beneath changes or moves, without anything beneath saying so.
#include "design/QVUnderlay.h"

#include "PendingEvents.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A backdrop that paints a gradient, so that a misplaced or stale copy shows.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;
    int shade = 0;
    QRect spot; // a patch of another colour, where set
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(20, 40 + shade, 90));
        g.setColorAt(1, QColor(200, 120, 30 + shade));
        p.fillRect(rect(), g);
        p.fillRect(spot, QColor(240, 230, 40));
    }
};

// A plain patch of colour, stacked beneath the owner and partly under it.
class Lamp : public QWidget {
public:
    using QWidget::QWidget;
    int hue = 30;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromHsv(hue, 200, 220));
    }
};

// A translucent widget with a changing disc, kept opaque over its backdrop.
class Owner : public QWidget {
public:
    explicit Owner(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

    QVUnderlay *underlay = new QVUnderlay(this);
    int level = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter p(this);
        underlay->paintBeneath(p);
        p.fillRect(rect(), QColor(255, 255, 255, 40));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 200, 120, 60 + 30 * level));
        p.drawEllipse(QRectF(10, 10, 40, 40).adjusted(4 - level, 4 - level, level - 4, level - 4));
    }
};

// A translucent tint over part of the window, above the owner.
class Tint : public QWidget {
public:
    explicit Tint(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), QColor(10, 0, 40, 90));
    }
};

struct Window {
    QWidget window;
    Backdrop *backdrop = new Backdrop(&window);
    Lamp *lamp = new Lamp(backdrop);
    Owner *owner = new Owner(backdrop);
    Tint *tint = new Tint(&window);

    Window()
    {
        window.resize(200, 150);
        backdrop->setGeometry(0, 0, 200, 150);
        lamp->setGeometry(110, 60, 40, 30); // under the owner's right edge, clear of its lower part
        owner->setGeometry(30, 20, 100, 80);
        tint->setGeometry(0, 0, 90, 150); // over the owner's left part
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window) && settle();
    }
    bool settle()
    {
        return QTest::qWaitFor(
            [this] {
                QApplication::processEvents();
                return owner->underlay->isReady();
            },
            2000);
    }
    // A repaint pass of a corner where only the backdrop shows, and the work it queued: a repaint asked
    // for anywhere in the window is made in the same pass, so one that has not come by then was never
    // asked for.
    bool repaintPassDone()
    {
        const int before = backdrop->paints;
        backdrop->update(QRect(backdrop->width() - 10, backdrop->height() - 10, 10, 10));
        const bool painted = QTest::qWaitFor([&] { return backdrop->paints > before; }, 2000);
        handlePendingEvents();
        return painted;
    }
    QImage onScreen()
    {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Until a picture other than `generation` is ready.
    bool retaken(qint64 generation)
    {
        return QTest::qWaitFor(
            [this, generation] {
                QApplication::processEvents();
                return owner->underlay->isReady() && owner->underlay->generation() != generation;
            },
            2000);
    }
    QImage fullRepaint()
    {
        owner->underlay->invalidate();
        window.repaint();
        return onScreen();
    }
};

int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace

TEST(Underlay, TurnsOpaqueOverWhatLiesBeneathAndNothingAbove)
{
    Window w;
    ASSERT_TRUE(w.show());
    ASSERT_TRUE(w.owner->testAttribute(Qt::WA_OpaquePaintEvent));
    // The picture is the backdrop alone: under the tint, it still shows the bare gradient.
    const QImage &picture = w.owner->underlay->picture();
    ASSERT_EQ(picture.size(), w.owner->size() * int(w.owner->devicePixelRatioF()));
    QImage backdrop(w.backdrop->size(), QImage::Format_RGB32);
    w.backdrop->render(&backdrop, QPoint(), QRegion(), QWidget::RenderFlags());
    for (const QPoint at : {QPoint(5, 5), QPoint(50, 40), QPoint(90, 70)}) {
        const QRgb kept = picture.pixel(at);
        const QRgb bare = backdrop.pixel(at + w.owner->pos());
        EXPECT_LE(std::abs(qRed(kept) - qRed(bare)) + std::abs(qGreen(kept) - qGreen(bare)) +
                      std::abs(qBlue(kept) - qBlue(bare)),
                  3)
            << "at " << at.x() << "," << at.y();
    }
}

TEST(Underlay, FramesRepaintNoWidgetBeneathAndLeaveWhatAFullRepaintShows)
{
    Window w;
    ASSERT_TRUE(w.show());
    for (int frame = 0; frame < 4; ++frame) {
        const int backdropPaints = w.backdrop->paints;
        const int ownerPaints = w.owner->paints;
        ++w.owner->level;
        w.owner->update(QRect(10, 10, 40, 40));
        QTRY_VERIFY(w.owner->paints > ownerPaints);
        EXPECT_EQ(w.backdrop->paints, backdropPaints) << "the backdrop repainted beneath an opaque frame";
        EXPECT_TRUE(w.owner->underlay->isReady());
    }
    const QImage framed = w.onScreen();
    EXPECT_LE(largestDifference(framed, w.fullRepaint()), 1);
}

TEST(Underlay, IsTakenAnewWhenSomethingBeneathChangesWithoutSayingSo)
{
    struct Case {
        const char *what;
        std::function<void(Window &)> before; // while the window is not yet shown
        std::function<void(Window &)> change;
    };
    const auto nothing = [](Window &) {};
    const Case cases[] = {
        {"the backdrop repaints in another shade", nothing,
         [](Window &w) {
             w.backdrop->shade = 60;
             w.backdrop->update();
         }},
        {"the backdrop repaints a part that crosses the owner's edge", nothing,
         [](Window &w) {
             w.backdrop->spot = QRect(120, 30, 40, 40);
             w.backdrop->update(w.backdrop->spot);
         }},
        {"a widget beneath repaints in another colour", nothing,
         [](Window &w) {
             w.lamp->hue = 200;
             w.lamp->update();
         }},
        {"a widget beneath moves further under the owner", nothing, [](Window &w) { w.lamp->move(80, 50); }},
        {"a widget beneath grows", nothing, [](Window &w) { w.lamp->resize(60, 40); }},
        {"a widget beneath hides", nothing, [](Window &w) { w.lamp->hide(); }},
        {"a hidden widget beneath shows", [](Window &w) { w.lamp->hide(); },
         [](Window &w) { w.lamp->show(); }},
        {"a widget beneath comes from elsewhere", [](Window &w) { w.lamp->move(160, 110); },
         [](Window &w) { w.lamp->move(100, 50); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Window w;
        c.before(w);
        ASSERT_TRUE(w.show());
        const qint64 first = w.owner->underlay->generation();
        c.change(w);
        if (!w.retaken(first)) {
            ADD_FAILURE() << "the picture was not taken anew";
            continue;
        }
        const QImage shown = w.onScreen();
        EXPECT_LE(largestDifference(shown, w.fullRepaint()), 1);
    }
}

TEST(Underlay, KeepsThePictureWhenWhatChangesLiesElsewhere)
{
    Window w;
    ASSERT_TRUE(w.show());
    const qint64 first = w.owner->underlay->generation();
    const int backdropPaints = w.backdrop->paints;
    w.backdrop->update(QRect(150, 110, 40, 30));
    w.lamp->update(QRect(25, 0, 15, 30)); // the lamp's part clear of the owner
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.backdrop->paints > backdropPaints; }, 2000));
    QApplication::processEvents();
    EXPECT_TRUE(w.owner->underlay->isReady());
    EXPECT_EQ(w.owner->underlay->generation(), first);
}

TEST(Underlay, IsTakenAnewWhenTheOwnerOrAnAncestorMoves)
{
    Window w;
    ASSERT_TRUE(w.show());
    w.owner->move(50, 40);
    EXPECT_FALSE(w.owner->underlay->isReady());
    ASSERT_TRUE(w.settle());
    w.backdrop->move(-10, 0);
    w.backdrop->resize(210, 150);
    EXPECT_FALSE(w.owner->underlay->isReady());
    ASSERT_TRUE(w.settle());
    const QImage shown = w.onScreen();
    EXPECT_LE(largestDifference(shown, w.fullRepaint()), 1);
}

TEST(Underlay, AGrabKeepsNothing)
{
    Window w;
    w.window.resize(200, 150);
    // Never shown: only grabs paint it, and a widget not on screen keeps nothing.
    const QPixmap grabbed = w.window.grab();
    EXPECT_FALSE(grabbed.isNull());
    QApplication::processEvents();
    EXPECT_FALSE(w.owner->underlay->isReady());
    EXPECT_FALSE(w.owner->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(Underlay, SuspendedKeepsNoPictureUntilResumedAndStillPaintsWhatAFullRepaintShows)
{
    Window w;
    ASSERT_TRUE(w.show());
    const int ownerPaints = w.owner->paints;
    w.owner->underlay->setSuspended(true);
    // Let go at once, without a repaint of its own: nothing on screen changed.
    EXPECT_TRUE(w.owner->underlay->picture().isNull());
    EXPECT_FALSE(w.owner->underlay->isReady());
    EXPECT_FALSE(w.owner->testAttribute(Qt::WA_OpaquePaintEvent));
    ASSERT_TRUE(w.repaintPassDone()) << "the window made no repaint pass";
    EXPECT_EQ(w.owner->paints, ownerPaints);

    // Repainted while suspended, as any translucent widget, and nothing is taken.
    const int backdropPaints = w.backdrop->paints;
    ++w.owner->level;
    w.owner->update(QRect(10, 10, 40, 40));
    QTRY_VERIFY(w.owner->paints > ownerPaints);
    EXPECT_GT(w.backdrop->paints, backdropPaints);
    QVUnderlay::changed();
    ASSERT_TRUE(w.repaintPassDone()) << "the window made no repaint pass";
    EXPECT_TRUE(w.owner->underlay->picture().isNull());
    EXPECT_FALSE(w.owner->underlay->isReady());
    const QImage suspended = w.onScreen();
    w.owner->underlay->setSuspended(false);
    ASSERT_TRUE(w.settle());
    EXPECT_LE(largestDifference(suspended, w.onScreen()), 1);
    EXPECT_LE(largestDifference(w.onScreen(), w.fullRepaint()), 1);
}

// Frames painted straight into the window's backing store: they leave what a full repaint shows, with
// a registered layer laid over them, and they give way to the ordinary repaint whenever what lies
// beneath or above is not known.
#include "design/QVDirectFrame.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A backdrop that paints a gradient, so that a misplaced copy shows.
class Backdrop : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, QColor(20, 40, 90));
        g.setColorAt(1, QColor(200, 120, 30));
        p.fillRect(rect(), g);
    }
};

// A translucent widget with a changing disc in its middle, kept over its backdrop.
class Owner : public QWidget
{
public:
    explicit Owner(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

    QVDirectFrame frame{this};
    int level = 0;
    int paints = 0;
    static QRect area() { return QRect(10, 10, 40, 40); }

    void draw(QPainter &p) const
    {
        p.fillRect(rect(), QColor(255, 255, 255, 40));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 200, 120, 60 + 30 * level));
        p.drawEllipse(QRectF(area()).adjusted(4 - level, 4 - level, level - 4, level - 4));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        QPainter p(this);
        frame.keepBeneath(p, event->region(), area());
        draw(p);
    }
};

// A translucent tint over part of the window.
class Tint : public QWidget
{
public:
    explicit Tint(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }
    void paintTint(QPainter &p) const { p.fillRect(rect(), QColor(10, 0, 40, 90)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintTint(p);
    }
};

struct Window {
    QWidget window;
    Backdrop *backdrop = new Backdrop(&window);
    Owner *owner = new Owner(backdrop);
    Tint *tint = nullptr;

    Window()
    {
        window.resize(200, 150);
        backdrop->setGeometry(0, 0, 200, 150);
        owner->setGeometry(30, 20, 100, 80);
    }
    void addTint(bool asLayer)
    {
        tint = new Tint(&window);
        tint->setGeometry(0, 0, 120, 150);
        if (asLayer)
            QVDirectFrame::setLayer(tint, [t = tint](QPainter &p) { t->paintTint(p); });
        tint->show();
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    QImage onScreen() { return window.screen()->grabWindow(window.winId()).toImage(); }
    // The frame: the owner's disc at its next level, drawn at once.
    bool directFrame()
    {
        ++owner->level;
        const bool painted = owner->frame.paint(Owner::area(), [this](QPainter &p) { owner->draw(p); });
        QVDirectFrame::flushPending();
        return painted;
    }
    QImage repainted()
    {
        window.repaint();
        return onScreen();
    }
};

bool same(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(DirectFrame, LeavesWhatAFullRepaintShowsWithoutRepaintingAnyWidget)
{
    for (const bool tinted : {false, true}) {
        SCOPED_TRACE(tinted ? "under a layer" : "alone");
        Window w;
        if (tinted)
            w.addTint(true);
        ASSERT_TRUE(w.show());
        QTRY_VERIFY(w.owner->paints > 0);
        const QImage before = w.onScreen();
        const int paints = w.owner->paints;
        ASSERT_TRUE(w.directFrame());
        EXPECT_EQ(w.owner->paints, paints) << "no paint event for a direct frame";
        const QImage direct = w.onScreen();
        EXPECT_FALSE(same(direct, before)) << "the frame reached the window";
        EXPECT_TRUE(same(direct, w.repainted()));
    }
}

TEST(DirectFrame, GivesWayWhenBeneathOrAboveIsNotKnown)
{
    {
        SCOPED_TRACE("a widget above that is not a layer");
        Window w;
        w.addTint(false);
        ASSERT_TRUE(w.show());
        QTRY_VERIFY(w.owner->paints > 0);
        EXPECT_FALSE(w.directFrame());
    }
    {
        SCOPED_TRACE("moved since its last paint");
        Window w;
        ASSERT_TRUE(w.show());
        QTRY_VERIFY(w.owner->paints > 0);
        w.owner->move(w.owner->pos() + QPoint(7, 3));
        EXPECT_FALSE(w.directFrame());
        // The ordinary repaint keeps what lies beneath at the new place.
        w.window.repaint();
        EXPECT_TRUE(w.directFrame());
        const QImage direct = w.onScreen();
        EXPECT_TRUE(same(direct, w.repainted()));
    }
    {
        SCOPED_TRACE("nothing of it shows: cut away by its parent");
        Window w;
        ASSERT_TRUE(w.show());
        QTRY_VERIFY(w.owner->paints > 0);
        w.backdrop->resize(20, 20); // the owner now lies outside its parent, at the same place
        EXPECT_FALSE(w.directFrame()) << "the ordinary repaint paints nothing and asks for no next frame";
    }
    {
        SCOPED_TRACE("a part of the area never painted into the window");
        Window w;
        ASSERT_TRUE(w.show());
        QTRY_VERIFY(w.owner->paints > 0);
        w.owner->frame.forget();
        w.owner->repaint(QRect(10, 10, 20, 40)); // half the area
        EXPECT_FALSE(w.directFrame());
    }
    {
        SCOPED_TRACE("painted into a picture, not the window");
        Window w;
        ASSERT_TRUE(w.show());
        QTRY_VERIFY(w.owner->paints > 0);
        w.owner->frame.forget();
        (void)w.owner->grab();
        EXPECT_FALSE(w.owner->frame.holds(Owner::area()));
    }
}

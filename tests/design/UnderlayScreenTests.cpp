// A window sent to a screen of another pixel density: the kept picture of what lies beneath a widget is
// taken anew at the new density and, on the Qt versions where the underlay relies on being told of the
// change before the window's repaint, never drawn at the former one.
#include "design/QVUnderlay.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Two screens side by side, the second at twice the density (read by the offscreen platform when the
// test's main makes the application object).
[[maybe_unused]] const bool twoScreens =
    (qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OMBREVALTE_TWO_SCREENS_CONFIG), true);

class Backdrop : public QWidget {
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

// Notes the density of every picture it draws against its own at that paint.
class Owner : public QWidget {
public:
    explicit Owner(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

    QVUnderlay *underlay = new QVUnderlay(this);
    QList<std::pair<qreal, qreal>> drawn; // (picture's density, the widget's)

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (underlay->keep()) {
            drawn.append({underlay->picture().devicePixelRatio(), devicePixelRatioF()});
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, underlay->picture());
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        p.fillRect(rect(), QColor(255, 255, 255, 40));
    }
};

} // namespace

TEST(UnderlayOnScreens, ThePictureOfTheFormerDensityIsNeverDrawn)
{
    QScreen *single = nullptr;
    QScreen *twice = nullptr;
    for (QScreen *screen : QGuiApplication::screens())
        (screen->devicePixelRatio() == 1 ? single : twice) = screen;
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    ASSERT_TRUE(single && twice && twice->devicePixelRatio() == 2);

    QWidget window;
    auto *backdrop = new Backdrop(&window);
    auto *owner = new Owner(backdrop);
    window.resize(200, 150);
    backdrop->setGeometry(0, 0, 200, 150);
    owner->setGeometry(30, 20, 100, 80);
    window.createWinId();
    window.windowHandle()->setScreen(single);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto ready = [&] {
        return QTest::qWaitFor(
            [&] {
                QApplication::processEvents();
                return owner->underlay->isReady();
            },
            2000);
    };
    ASSERT_TRUE(ready());
    ASSERT_EQ(owner->underlay->picture().devicePixelRatio(), 1);

    const qint64 first = owner->underlay->generation();
    owner->drawn.clear();
    window.windowHandle()->setScreen(twice);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QApplication::processEvents();
            return owner->underlay->isReady() && owner->underlay->generation() != first;
        },
        2000));
    EXPECT_EQ(owner->devicePixelRatioF(), 2);
    EXPECT_EQ(owner->underlay->picture().devicePixelRatio(), 2);
    EXPECT_EQ(owner->underlay->picture().size(), owner->size() * 2);
    if (!QVUnderlay::screenEventMeasuredOn(QLibraryInfo::version()))
        GTEST_SKIP() << "Qt " << qVersion() << " repaints the window once with the former picture, scaled";
    for (const auto &[picture, widget] : std::as_const(owner->drawn))
        EXPECT_EQ(picture, widget) << "a picture of another density was drawn";
}

// What keeps the moving glyphs cheap must not change what they show: a pulse frame drawn from a kept
// picture looks like one drawn directly, a sweep frame repaints every pixel that changed, and a widget
// drawing from its kept layers shows what the whole paint routine shows.
#include "DemoDevices.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/MotionTicker.h"
#include "views/devices/PowerGlyphs.h"
#include "views/devices/RadarScopeLayers.h"
#include "views/devices/RadarScopeView.h"

#include "design/QVClock.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QDateTime frozenAt{QDate(2026, 12, 16), QTime(10, 0), Qt::UTC};

QImage blank(QSize size, double dpr = 1.0)
{
    QImage image((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

// The largest difference of one channel over the pixels of `area` (device pixels).
int largestDifference(const QImage &a, const QImage &b, const QRect &area)
{
    int worst = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

class PaintRecorder : public QWidget {
public:
    PaintRecorder() { resize(100, 100); }
    int paints = 0;
    QRegion lastRegion;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        lastRegion = event->region();
    }
};

// A glyph of 40 × 40 at (10, 10) that asks for a frame on every tick, as a pulse does.
class PulsingRecorder : public PaintRecorder {
public:
    PulseDriver pulse{this};
    static QRect glyph() { return QRect(10, 10, 40, 40); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        PaintRecorder::paintEvent(event);
        pulse.secondsForPaint();
        pulse.scheduleNextFrame(glyph());
    }
};

} // namespace

// A frame that is not due leaves the widget waiting (and the ticker running); once due, the widget
// repaints exactly the region the check gave.
TEST(MotionTicker, RepaintsOnlyOnceAFrameIsDueAndOnlyWhereItSaid)
{
    QVClock::instance().freeze(frozenAt);
    MotionTicker ticker(50);
    PaintRecorder widget;
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::processEvents();
    const int before = widget.paints;

    bool due = false;
    ticker.requestFrame(&widget, [&due]() -> std::optional<QRegion> {
        return due ? std::optional<QRegion>(QRegion(10, 20, 30, 5)) : std::nullopt;
    });
    QVClock::instance().advance(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.paints, before) << "not due: no repaint";

    due = true;
    QVClock::instance().advance(50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.paints > before; }, 2000));
    EXPECT_EQ(widget.lastRegion, QRegion(10, 20, 30, 5));
    QVClock::instance().unfreeze();
}

// The glyph moves in steps of at most half a point of its ring, and a frame drawn from its kept picture
// lands on the pixels a direct drawing covers, also off the pixel grid and at twice the density.
TEST(PowerPulse, FramesStepByHalfAPointAndMatchADirectDrawing)
{
    for (const double size : {40.0, 48.0}) {
        for (const double s : {1.0, 0.55}) {
            SCOPED_TRACE(QStringLiteral("size %1 strength %2").arg(size).arg(s).toStdString());
            const int n = PowerPulseView::frameCount(size, s);
            const double ringSwing = 0.2 * 1.22 * size / 2 * s;
            EXPECT_LE(ringSwing / (n - 1), 0.5);
            EXPECT_EQ(PowerPulseView::frameFor(0.0, size, s), 0);
            EXPECT_EQ(PowerPulseView::frameFor(1.0, size, s), n - 1);
            EXPECT_EQ(PowerPulseView::frameFor(std::nan(""), size, s), 0);
            EXPECT_EQ(PowerPulseView::frameFor(7.0, size, s), n - 1);
        }
    }

    const QSize canvas(120, 120);
    for (const double dpr : {1.0, 2.0}) {
        for (const QPointF centre : {QPointF(60, 60), QPointF(58.3, 61.7)}) {
            SCOPED_TRACE(
                QStringLiteral("dpr %1 at %2,%3").arg(dpr).arg(centre.x()).arg(centre.y()).toStdString());
            const int n = PowerPulseView::frameCount(40, 1);
            const double p = 3.0 / (n - 1); // a frame's own pulse: no rounding between the two
            QImage direct = blank(canvas, dpr);
            QImage kept = blank(canvas, dpr);
            {
                QPainter a(&direct);
                PowerPulseView::paint(a, centre, DeviceCategory::smartTV, 35, 40, p, 1, QVColorScheme::dark);
                QPainter b(&kept);
                PowerPulseView::paintFrame(b, centre, DeviceCategory::smartTV, 35, 40, p, 1,
                                           QVColorScheme::dark);
            }
            // A quarter of a pixel of placement at most: edges move a little, nothing else.
            EXPECT_LE(largestDifference(direct, kept, direct.rect()), 40);
            double total = 0;
            for (int y = 0; y < direct.height(); ++y)
                for (int x = 0; x < direct.width(); ++x)
                    total += std::abs(qAlpha(direct.pixel(x, y)) - qAlpha(kept.pixel(x, y)));
            EXPECT_LT(total / (direct.width() * direct.height()), 1.0);
        }
    }
}

// Between two frames of the sweep, every pixel that changes visibly lies in the region the frame repaints:
// along the wedge and the beam, and along the far edge of the even tint ahead of the beam.
TEST(RadarScope, SweepChangeHoldsEveryChangedPixel)
{
    struct Case {
        double seconds;
        double later;
        bool scanning;
    };
    const Case cases[] = {
        {0.0, 0.05, false}, {2.2, 2.3, false}, {8.9, 9.05, false}, // across 12 o'clock
        {0.6, 0.65, true},  {1.25, 1.4, true}, {2.55, 2.7, true},
    };
    const QSize size(232, 232);
    const RadarScopeView::Geometry g = RadarScopeView::geometryFor(QSizeF(size));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        QImage before = blank(size);
        QImage after = blank(size);
        RadarScopeView::State state;
        state.devices = testdevices::demonstration();
        state.scanning = c.scanning;
        state.seconds = c.seconds;
        {
            QPainter p(&before);
            RadarScopeView::paint(p, QSizeF(size), state, QVColorScheme::dark);
        }
        state.seconds = c.later;
        {
            QPainter p(&after);
            RadarScopeView::paint(p, QSizeF(size), state, QVColorScheme::dark);
        }
        const QRegion repainted = RadarScopeView::sweepChange(
            g, RadarScopeView::sweepAt(c.seconds, c.scanning), RadarScopeView::sweepAt(c.later, c.scanning));
        int changed = 0;
        int outside = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // The even tint is drawn anew at each angle: its edges may round a level up or down.
                if (largestDifference(before, after, QRect(x, y, 1, 1)) <= 2)
                    continue;
                ++changed;
                if (!repainted.contains(QPoint(x, y)))
                    ++outside;
            }
        }
        EXPECT_GT(changed, 50);
        EXPECT_EQ(outside, 0);
        EXPECT_LT(repainted.boundingRect().width() * repainted.boundingRect().height(),
                  size.width() * size.height())
            << "a frame repaints less than the whole scope";
    }
}

// The wedge drawn pixel by pixel looks like the wedge filled along its outline, in both appearances,
// at rest and scanning, at any angle, with the beam across 12 o'clock too.
TEST(RadarScope, WedgeByPixelsLooksLikeTheOutlineFill)
{
    const QSize size(232, 232);
    const RadarScopeView::Geometry g = RadarScopeView::geometryFor(QSizeF(size));
    for (const QVColorScheme scheme : {QVColorScheme::dark, QVColorScheme::light}) {
        for (const bool scanning : {false, true}) {
            for (const double seconds : {0.0, 0.3, 1.7, 2.55, 4.1, 8.95}) {
                SCOPED_TRACE(
                    QStringLiteral("%1 %2 %3").arg(int(scheme)).arg(scanning).arg(seconds).toStdString());
                const RadarScopeView::Sweep sweep = RadarScopeView::sweepAt(seconds, scanning);
                QImage outline(size, QImage::Format_ARGB32_Premultiplied);
                outline.fill(scheme == QVColorScheme::dark ? QColor(8, 12, 22) : QColor(240, 244, 250));
                QImage pixels = outline;
                {
                    QPainter p(&outline);
                    radarscope::fillWedge(p, g.centre, g.maxRadius, sweep, scheme);
                }
                {
                    QPainter p(&pixels);
                    ASSERT_TRUE(
                        radarscope::paintWedgeByPixels(p, g.centre, g.maxRadius, sweep, scheme, QRegion()));
                }
                int apart = 0;
                for (int y = 0; y < size.height(); ++y) {
                    for (int x = 0; x < size.width(); ++x) {
                        // Where every angle meets, within two pixels of the centre, both only approximate.
                        if (QLineF(QPointF(x + 0.5, y + 0.5), g.centre).length() < 2.5)
                            continue;
                        const int d = largestDifference(outline, pixels, QRect(x, y, 1, 1));
                        EXPECT_LE(d, 16) << x << "," << y;
                        apart += d > 3;
                    }
                }
                EXPECT_LT(apart, 40) << "only along the even tint's sharp edge near the centre";
            }
        }
    }
}

// A sweep frame's area follows the sectors it covers: a thin one across a diagonal is a small part of
// its bounding rectangle, yet every point of it, with a margin for soft edges, is inside.
TEST(RadarScope, SectorRegionHugsTheSector)
{
    const RadarScopeView::Geometry g = RadarScopeView::geometryFor(QSizeF(232, 232));
    struct Case {
        double from;
        double to;
        double largestShare; // of the bounding rectangle's area
    };
    const Case cases[] = {{40, 48, 0.4}, {130, 136, 0.4}, {-20, 46, 0.8}, {200, 330, 0.85}, {-3, 3, 0.9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        const QRegion region = RadarScopeView::sectorRegion(g, c.from, c.to);
        const QRect bounds = RadarScopeView::sectorBounds(g, c.from, c.to).toAlignedRect();
        qint64 area = 0;
        for (const QRect &r : region)
            area += qint64(r.width()) * r.height();
        EXPECT_LT(double(area), c.largestShare * bounds.width() * bounds.height());
        for (double angle = c.from; angle <= c.to; angle += 0.25) {
            for (double along = 0; along <= 1.0; along += 0.01) {
                const double radians = qDegreesToRadians(angle);
                const QPointF p =
                    g.centre + QPointF(std::sin(radians), -std::cos(radians)) * g.maxRadius * along;
                for (const QPointF &d : {QPointF(-2, -2), QPointF(2, 2), QPointF(-2, 2), QPointF(2, -2)})
                    ASSERT_TRUE(region.contains((p + d).toPoint())) << angle << " " << along;
            }
        }
    }
}

// While only the sweep turns, the radar draws its dots, label and capsule from a kept picture: the same
// picture the whole paint routine makes.
TEST(RadarScope, KeptLayersDrawLikeTheWholeScope)
{
    QVClock::instance().freeze(frozenAt);
    RadarScopeView radar;
    radar.resize(232, 232);
    const QList<Device> devices = testdevices::demonstration();
    radar.setDevices(devices);
    radar.setSelectedDeviceID(devices.first().id());
    QVClock::instance().advance(2000); // every arrival and selection motion has ended
    QImage widget = blank(radar.size());
    radar.render(&widget, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage whole = blank(radar.size());
    {
        RadarScopeView::State state;
        state.devices = devices;
        state.selectedID = devices.first().id();
        state.seconds = MotionTicker::referenceSeconds();
        QPainter p(&whole);
        RadarScopeView::paint(p, QSizeF(radar.size()), state, QVColorScheme::light);
    }
    EXPECT_LE(largestDifference(widget, whole, widget.rect()), 2);
    QVClock::instance().unfreeze();
}

// A pulse frame of a card repaints only the glyph's square, from the card's layers kept under and over
// the glyph: it shows what drawing the whole card shows there.
TEST(DeviceCard, PulseFrameDrawsLikeTheWholeCard)
{
    QVClock::instance().freeze(frozenAt);
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    DeviceCardView card(tv, 6.36, true);
    card.setShadowPaintedByParent(true); // as in the grid: the card alone, without its shadow
    card.resize(300, 210);
    QImage warm = blank(card.size());
    card.render(&warm, QPoint(), QRegion(), QWidget::DrawChildren);

    const QRectF cardRect = DeviceCardView::cardRect(QRectF(card.rect()), 0);
    const QRect glyph =
        DeviceCardView::layoutFor(cardRect, card.content()).glyphArea.toAlignedRect() & card.rect();
    QImage frame = blank(card.size());
    card.render(&frame, glyph.topLeft(), QRegion(glyph), QWidget::DrawChildren);

    QImage whole = blank(card.size());
    {
        DeviceCardView::State state;
        state.selected = true;
        state.pulse = PowerPulseView::pulse(MotionTicker::referenceSeconds(), tv.power.averageWatts);
        const int n = PowerPulseView::frameCount(40.0, 1); // the card's glyph is 40 points
        state.pulse = double(PowerPulseView::frameFor(state.pulse, 40.0, 1)) / (n - 1);
        QPainter p(&whole);
        DeviceCardView::paint(p, cardRect, card.content(), state, QVColorScheme::light);
    }
    // The glyph's picture lands within a quarter of a pixel: its edges may differ a little, nothing more.
    EXPECT_LE(largestDifference(frame, whole, glyph), 64);
    double total = 0;
    for (int y = glyph.top(); y <= glyph.bottom(); ++y)
        for (int x = glyph.left(); x <= glyph.right(); ++x)
            total += largestDifference(frame, whole, QRect(x, y, 1, 1));
    EXPECT_LT(total / (glyph.width() * glyph.height()), 1.5);
    // Outside the glyph's square nothing was drawn.
    EXPECT_EQ(qAlpha(frame.pixel(glyph.right() + 20, glyph.bottom() + 20)), 0);
    QVClock::instance().unfreeze();
}

// Something opaque over part of the glyph (the open panel): frames repaint what shows of it, and a glyph
// hidden whole stands still until it shows again.
TEST(PowerPulse, FramesLeaveTheHiddenPartAlone)
{
    QVClock::instance().freeze(frozenAt);
    PulsingRecorder widget;
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    auto nextFrame = [&widget]() -> std::optional<QRegion> {
        const int before = widget.paints;
        for (int i = 0; i < 3 && widget.paints == before; ++i) {
            QVClock::instance().advance(50);
            QCoreApplication::processEvents();
        }
        if (widget.paints == before)
            return std::nullopt;
        return widget.lastRegion;
    };
    struct Case {
        const char *what;
        QRegion hidden;
        std::optional<QRegion> repainted;
    };
    const QRect glyph = PulsingRecorder::glyph();
    const Case cases[] = {
        {"nothing hidden", QRegion(), QRegion(glyph)},
        {"its right half hidden", QRegion(30, 0, 70, 100), QRegion(10, 10, 20, 40)},
        {"hidden elsewhere", QRegion(60, 60, 40, 40), QRegion(glyph)},
        {"hidden whole", QRegion(0, 0, 100, 100), std::nullopt},
        {"shown again", QRegion(), QRegion(glyph)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        widget.pulse.setHiddenArea(c.hidden);
        QCoreApplication::processEvents(); // the repaint that a change of cover asks for
        nextFrame();                       // the frame asked for before the change
        EXPECT_EQ(nextFrame(), c.repainted);
    }
    QVClock::instance().unfreeze();
}

// A tick asks for the region the sweep changes up to its own instant; when the clock moves again (or is
// frozen further on) before that paint, the paint draws the later sweep. Every pixel the later sweep
// changed is repainted while the clock stays frozen, not only the region reckoned at the tick.
TEST(RadarScope, SweepDrawnLaterThanItsTickIsRepaintedWhole)
{
    QVClock::instance().freeze(frozenAt);
    RadarScopeView radar;
    radar.resize(232, 232);
    radar.setDevices(testdevices::demonstration());
    radar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&radar));
    QVClock::instance().advance(2000); // every arrival motion has ended
    QCoreApplication::processEvents();

    struct PaintedRegions : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } regions;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::processEvents();
        return !radar.testAttribute(Qt::WA_PendingUpdate);
    }));
    const double before = MotionTicker::referenceSeconds();
    radar.installEventFilter(&regions);

    QVClock::instance().advance(40);  // the tick asks for the change up to here…
    QVClock::instance().advance(900); // …and the paint comes after the clock moved on
    const RadarScopeView::Geometry g = RadarScopeView::geometryFor(QSizeF(radar.size()));
    const QRegion needed =
        RadarScopeView::sweepChange(g, RadarScopeView::sweepAt(before, false),
                                    RadarScopeView::sweepAt(MotionTicker::referenceSeconds(), false)) &
        radar.rect();
    EXPECT_TRUE(QTest::qWaitFor([&] { return (needed - regions.painted).isEmpty(); }, 3000))
        << "left unpainted: " << (needed - regions.painted).boundingRect().width() << "×"
        << (needed - regions.painted).boundingRect().height();
    radar.removeEventFilter(&regions);
    QVClock::instance().unfreeze();
}

#include "DemoDevices.h"
#include "views/devices/RadarScopeView.h"

#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVFonts.h"
#include "design/QVTheme.h"

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

using testdevices::plain;

namespace {

// Distance and angle of a dot from the centre, in units of maxRadius and radians in [0, 2π).
std::pair<double, double> polar(const QPointF &p)
{
    double a = std::atan2(p.y(), p.x());
    if (a < 0)
        a += 2 * M_PI;
    return {std::hypot(p.x(), p.y()), a};
}

} // namespace

TEST(RadarScope, DotsSitAtTheirPlaceFromListIndexAndLastAddressNumber)
{
    struct Case {
        const char *id;
        int index;
        int count;
        double distance; // × maxRadius
        double angle;
    };
    const Case cases[] = {
        {"192.168.1.1", 0, 1, 0.6521, 0.55},                              // k = 37
        {"192.168.1.10", 0, 2, 0.761, 0.55},                              // k = 70
        {"192.168.1.110", 1, 2, 0.8039, M_PI + 0.55},                     // k = 83
        {"192.168.1.24", 2, 10, (0.53 + 0.14 * 0.33), 0.4 * M_PI + 0.55}, // k = (888 + 26) % 100 = 14
        {"192.168.1.abc", 0, 1, 0.6521, 0.55},                            // letters count as 1
        {"", 0, 1, 0.6521, 0.55},                                         // no piece at all
        {"...", 0, 1, 0.6521, 0.55},
        {"42", 0, 1, (0.53 + 0.54 * 0.33), 0.55},        // no dots: read whole; 42 × 37 = 1554 → 54
        {"10.0.0.5.", 0, 1, (0.53 + 0.85 * 0.33), 0.55}, // empty pieces dropped
        {"10.0.0. 5", 0, 1, 0.6521, 0.55},               // not a plain decimal number
        {"10.0.0.-3", 0, 1, (0.53 - 0.11 * 0.33), 0.55}, // remainder keeps the dividend's sign
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const auto [distance, angle] =
            polar(RadarScopeView::dotPosition(QString::fromLatin1(c.id), c.index, c.count, QPointF(), 1.0));
        EXPECT_NEAR(distance, c.distance, 1e-9);
        EXPECT_NEAR(angle, c.angle, 1e-9);
    }
    // Every dot of the demonstration keeps inside the scope's ring band, and the list form finds the same
    // indices as the indexed form.
    const QList<Device> devices = testdevices::demonstration();
    for (const Device &d : devices) {
        const QPointF p = RadarScopeView::dotPosition(devices, d, QPointF(100, 100), 88);
        const double r = QLineF(QPointF(100, 100), p).length() / 88;
        EXPECT_GE(r, 0.53 - 1e-9);
        EXPECT_LE(r, 0.8567 + 1e-9);
    }
    EXPECT_EQ(RadarScopeView::dotPosition(devices, devices[3], QPointF(), 1),
              RadarScopeView::dotPosition(devices[3].id(), 3, 10, QPointF(), 1));
    EXPECT_EQ(RadarScopeView::dotPosition(devices, plain(QStringLiteral("10.9.9.9"), 1), QPointF(), 1),
              RadarScopeView::dotPosition(QStringLiteral("10.9.9.9"), 0, 10, QPointF(), 1));
}

TEST(RadarScope, DemonstrationDotsAsATable)
{
    const QList<Device> devices = testdevices::demonstration();
    ASSERT_EQ(devices.size(), 10);
    // Scope of 232: centre (116, 116), maxRadius 102.08.
    const RadarScopeView::Geometry g = RadarScopeView::geometryFor(QSizeF(232, 232));
    EXPECT_DOUBLE_EQ(g.maxRadius, 0.44 * 232);
    const std::pair<const char *, int> expectedK[] = {
        {"192.168.1.1", 37},
        {"192.168.1.24", 14},
        {"192.168.1.67", 96},
    };
    for (const auto &[id, k] : expectedK) {
        SCOPED_TRACE(id);
        int index = 0;
        while (devices[index].id() != QLatin1String(id))
            ++index;
        const QPointF p = RadarScopeView::dotPosition(devices, devices[index], g.centre, g.maxRadius);
        const auto [distance, angle] = polar(p - g.centre);
        EXPECT_NEAR(distance, (k / 100.0 * 0.33 + 0.53) * g.maxRadius, 1e-9);
        EXPECT_NEAR(angle, std::fmod(index / 10.0 * 2 * M_PI + 0.55, 2 * M_PI), 1e-9);
    }
}

// The beam and the bright end of its wedge turn together (both counted from 12 o'clock), the wedge
// trailing behind the beam.
TEST(RadarScope, BeamLeadsItsWedge)
{
    const std::tuple<double, bool, double> cases[] = {
        {0.0, false, 0.0},  {2.25, false, 90.0}, {4.5, false, 180.0},  {9.0, false, 0.0},
        {0.65, true, 90.0}, {1.3, true, 180.0},  {-0.65, true, 270.0},
    };
    for (const auto &[seconds, scanning, theta] : cases) {
        SCOPED_TRACE(seconds);
        const auto s = RadarScopeView::sweepAt(seconds, scanning);
        EXPECT_NEAR(s.theta, theta, 1e-9);
        EXPECT_DOUBLE_EQ(s.beamAngle, s.theta);
        EXPECT_DOUBLE_EQ(s.wedgeEnd, s.beamAngle);
        EXPECT_DOUBLE_EQ(s.wedgeStart, s.beamAngle - 62);
        EXPECT_DOUBLE_EQ(s.period, scanning ? 2.6 : 9.0);
        EXPECT_DOUBLE_EQ(s.wedgeOpacity, scanning ? 0.2 : 0.1);
        EXPECT_DOUBLE_EQ(s.beamOpacity, scanning ? 0.75 : 0.35);
    }

    // On screen: with θ = 90° (beam at 3 o'clock) the glow is brightest just behind the beam, faint at
    // the wedge's tail, and absent on the far side.
    RadarScopeView::State state;
    state.scanning = true;
    state.seconds = 0.65; // θ = 90°
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        RadarScopeView::paint(p, QSizeF(300, 300), state, QVColorScheme::dark);
    }
    const double r = 0.44 * 300 * 0.8;
    auto at = [&](double clockwiseFromNoon) {
        const double a = (clockwiseFromNoon - 90) * M_PI / 180;
        return qBlue(image.pixel(int(150 + std::cos(a) * r), int(150 + std::sin(a) * r)));
    };
    EXPECT_GT(at(86), at(60)) << "brightest right behind the beam";
    EXPECT_GT(at(60), at(36) - 1);
    EXPECT_GT(at(86), 30);
    EXPECT_LT(at(300), 8) << "nothing on the far side";
}

TEST(RadarScope, CapsuleKeepsInsideTheView)
{
    EXPECT_EQ(RadarScopeView::capsuleCentre(QPointF(100, 100), 232), QPointF(100, 68));
    EXPECT_EQ(RadarScopeView::capsuleCentre(QPointF(20, 40), 232), QPointF(70, 26));
    EXPECT_EQ(RadarScopeView::capsuleCentre(QPointF(220, 10), 232), QPointF(162, 26));
    EXPECT_EQ(RadarScopeView::capsuleCentre(QPointF(60, 100), 120), QPointF(50, 68)) << "narrow: w − 70 wins";
}

// A dot's capsule sits above it, 32 higher and never closer than 26 to the top, where the system's
// tool tip (which opens below the pointer) leaves it in sight; only a long name shifts it sideways.
TEST(RadarScope, CapsuleSitsAboveItsDot)
{
    const QSizeF capsule(150, 20);
    const QSizeF view(232, 232);
    for (const QPointF dot :
         {QPointF(116, 40), QPointF(30, 116), QPointF(170, 130), QPointF(116, 175), QPointF(116, 205)}) {
        SCOPED_TRACE(testing::Message() << dot.x() << "," << dot.y());
        const QRectF box = RadarScopeView::capsuleRect(dot, capsule, view);
        EXPECT_EQ(box.size(), capsule);
        EXPECT_DOUBLE_EQ(box.center().y(), std::max(26.0, dot.y() - 32));
    }

    // Every demonstration device, selected in scopes of several sizes.
    const QList<Device> devices = testdevices::demonstration();
    for (const double side : {232.0, 200.0, 280.0}) {
        const RadarScopeView::Geometry g = RadarScopeView::geometryFor(QSizeF(side, side));
        for (const Device &device : devices) {
            SCOPED_TRACE(testing::Message() << side << " " << device.id().toStdString());
            const QPointF dot = RadarScopeView::dotPosition(devices, device, g.centre, g.maxRadius);
            const QRectF box = RadarScopeView::capsuleRect(dot, RadarScopeView::capsuleSize(device, side),
                                                           QSizeF(side, side));
            EXPECT_DOUBLE_EQ(box.center().y(), std::max(26.0, dot.y() - 32));
            EXPECT_LT(box.center().y(), dot.y());
            EXPECT_GE(box.left(), RadarScopeView::capsuleEdgeInset);
            EXPECT_LE(box.right(), side - RadarScopeView::capsuleEdgeInset);
        }
    }
}

// A long name's capsule at either edge of the scope is shifted inward, not cut off.
TEST(RadarScope, LongNamesCapsuleStaysInsideTheScope)
{
    QVFonts::load();
    const QList<Device> devices = testdevices::demonstration();
    const auto macbook = std::find_if(devices.begin(), devices.end(), [](const Device &d) {
        return d.displayName() == QStringLiteral("MacBook Pro de Orvandel");
    });
    ASSERT_NE(macbook, devices.end());
    const QSizeF view(232, 232);
    const QSizeF capsule = RadarScopeView::capsuleSize(*macbook, 232);
    ASSERT_GT(capsule.width(), 2 * 70.0) << "wider than the room the centre clamp leaves";
    for (const QPointF dot : {QPointF(8, 116), QPointF(224, 116), QPointF(12, 30), QPointF(220, 200)}) {
        SCOPED_TRACE(testing::Message() << dot.x() << "," << dot.y());
        const QRectF box = RadarScopeView::capsuleRect(dot, capsule, view);
        EXPECT_EQ(box.size(), capsule);
        EXPECT_GE(box.left(), RadarScopeView::capsuleEdgeInset);
        EXPECT_LE(box.right(), view.width() - RadarScopeView::capsuleEdgeInset);
    }
    // Wider than the scope: centred in it.
    const QRectF wide = RadarScopeView::capsuleRect(QPointF(10, 100), QSizeF(300, 20), view);
    EXPECT_DOUBLE_EQ(wide.center().x(), view.width() / 2);

    // Where the scope puts its dot, in scopes of two sizes.
    for (const double side : {200.0, 232.0}) {
        const RadarScopeView::Geometry g = RadarScopeView::geometryFor(QSizeF(side, side));
        const QPointF dot = RadarScopeView::dotPosition(devices, *macbook, g.centre, g.maxRadius);
        const QRectF box = RadarScopeView::capsuleRect(dot, capsule, QSizeF(side, side));
        EXPECT_GE(box.left(), RadarScopeView::capsuleEdgeInset);
        EXPECT_LE(box.right(), side - RadarScopeView::capsuleEdgeInset);
    }
}

// As drawn: selecting the television, the Apple TV or the console draws its capsule above its dot,
// and nothing changes below the dot but the dot's own growth.
TEST(RadarScope, ASelectedDotsCapsuleIsDrawnAboveIt)
{
    QVFonts::load();
    const QList<Device> devices = testdevices::demonstration();
    const QSizeF size(232, 232);
    const RadarScopeView::Geometry g = RadarScopeView::geometryFor(size);
    auto render = [&](std::optional<QString> selected) {
        QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        RadarScopeView::State state;
        state.devices = devices;
        state.selectedID = selected;
        state.seconds = 4.5;
        RadarScopeView::paint(painter, size, state, QVColorScheme::dark);
        return image;
    };
    const QImage plainScope = render(std::nullopt);
    for (const char *id : {"192.168.1.24", "192.168.1.25", "192.168.1.28"}) {
        SCOPED_TRACE(id);
        const auto device = std::find_if(devices.begin(), devices.end(),
                                         [id](const Device &d) { return d.id() == QLatin1String(id); });
        ASSERT_NE(device, devices.end());
        const QPointF dot = RadarScopeView::dotPosition(devices, *device, g.centre, g.maxRadius);
        const QImage selectedScope = render(QString::fromLatin1(id));
        int above = 0, below = 0;
        for (int y = 0; y < plainScope.height(); ++y)
            for (int x = 0; x < plainScope.width(); ++x) {
                if (plainScope.pixel(x, y) == selectedScope.pixel(x, y))
                    continue;
                if (y < dot.y() - 16)
                    ++above;
                else if (y > dot.y() + 22)
                    ++below;
            }
        EXPECT_GT(above, 200) << "the capsule above the dot";
        EXPECT_EQ(below, 0) << "nothing below the grown dot";
    }
}

class RadarWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVClock::instance().freeze(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
        view.resize(232, 232);
        view.setDevices(devices);
        view.show();
        QVClock::instance().advance(3000); // let the dots settle
    }
    void TearDown() override { QVClock::instance().unfreeze(); }

    QPoint dot(int i) const { return view.dotCentre(devices[i].id())->toPoint(); }

    QList<Device> devices = testdevices::demonstration();
    RadarScopeView view;
};

TEST_F(RadarWidget, ClickingADotReportsItAndNeverClearsTheSelection)
{
    QSignalSpy clicked(&view, &RadarScopeView::deviceClicked);
    QTest::mouseClick(&view, Qt::LeftButton, {}, dot(2));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toString(), devices[2].id());
    EXPECT_EQ(view.selectedDeviceID(), devices[2].id());

    QTest::mouseClick(&view, Qt::LeftButton, {}, dot(2));
    EXPECT_EQ(view.selectedDeviceID(), devices[2].id()) << "the selected dot stays selected";
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(116, 116));
    EXPECT_EQ(view.selectedDeviceID(), devices[2].id()) << "a click beside the dots changes nothing";
    EXPECT_EQ(clicked.count(), 2);
}

TEST_F(RadarWidget, HoverFollowsThePointerFromDotToDot)
{
    QTest::mouseMove(&view, dot(0));
    EXPECT_EQ(view.hoveredDeviceID(), devices[0].id());
    QTest::mouseMove(&view, dot(5));
    EXPECT_EQ(view.hoveredDeviceID(), devices[5].id());
    QTest::mouseMove(&view, QPoint(116, 116));
    EXPECT_FALSE(view.hoveredDeviceID().has_value());

    // A dot takes the pointer within its 28-point hit circle.
    EXPECT_EQ(view.deviceAt(*view.dotCentre(devices[0].id()) + QPointF(13, 0)), devices[0].id());
    EXPECT_FALSE(view.deviceAt(*view.dotCentre(devices[0].id()) + QPointF(15, 0)).has_value());
}

TEST_F(RadarWidget, ToolTipsAndCapsulesShowNamesLiterally)
{
    Device hostile = plain(QStringLiteral("192.168.1.9"), 9.5);
    hostile.customName = QStringLiteral("<b>%1</b> & <i>x</i>");
    EXPECT_EQ(RadarScopeView::dotToolTip(hostile),
              QStringLiteral("\u2068<b>%1</b> & <i>x</i>\u2069 · 9,5 W"));
}

// A capsule fades out along the hover's ease-out (0.16 s) when the pointer leaves its dot, while the
// next one fades in; the dots of devices that leave the list fade out with its spring.
TEST_F(RadarWidget, CapsulesAndLeavingDotsFadeOutInsteadOfVanishing)
{
    const QString a = devices[0].id(), b = devices[5].id();
    QTest::mouseMove(&view, dot(0));
    QVClock::instance().advance(200);
    EXPECT_DOUBLE_EQ(view.capsuleOpacity(a), 1.0);
    QTest::mouseMove(&view, dot(5));
    const struct {
        qint64 atMs;
        double leaving;
    } frames[] = {{0, 1.0}, {40, 0.5625}, {80, 0.25}, {160, 0.0}};
    qint64 now = 0;
    for (const auto &f : frames) {
        QVClock::instance().advance(f.atMs - now);
        now = f.atMs;
        EXPECT_NEAR(view.capsuleOpacity(a), f.leaving, 1e-9) << f.atMs;
        EXPECT_NEAR(view.capsuleOpacity(b), 1.0 - f.leaving, 1e-9) << f.atMs;
    }

    const QImage before = view.grab().toImage();
    QList<Device> fewer = devices;
    fewer.removeAt(3);
    const QPoint gone = dot(3);
    view.setDevices(fewer);
    EXPECT_EQ(view.fadingDotCount(), 1);
    const QImage leaving = view.grab().toImage();
    EXPECT_EQ(leaving.pixel(gone), before.pixel(gone)) << "the dot still shows where it was";
    QVClock::instance().advance(3000);
    EXPECT_EQ(view.fadingDotCount(), 0);
    const QColor was = before.pixelColor(gone), after = view.grab().toImage().pixelColor(gone);
    EXPECT_GT(std::abs(was.red() - after.red()) + std::abs(was.green() - after.green()) +
                  std::abs(was.blue() - after.blue()),
              60)
        << "and is gone once faded";
    EXPECT_FALSE(view.deviceAt(QPointF(gone)).has_value()) << "a leaving dot takes no clicks";
}

TEST_F(RadarWidget, WithReducedMotionCapsulesShowAndGoAtOnce)
{
    QVClock::instance().setReduceMotion(true);
    QTest::mouseMove(&view, dot(0));
    EXPECT_DOUBLE_EQ(view.capsuleOpacity(devices[0].id()), 1.0);
    QTest::mouseMove(&view, QPoint(116, 116));
    EXPECT_DOUBLE_EQ(view.capsuleOpacity(devices[0].id()), 0.0);
    QVClock::instance().setReduceMotion(false);
}

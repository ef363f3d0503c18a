// Writes every state of the device views, in both appearances, to build/views-gallery/ so a person can
// look at them; checks that each picture came out and follows its appearance.
#include "DemoDevices.h"
#include "ViewsGallery.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/DeviceDetailView.h"
#include "views/devices/RadarScopeView.h"
#include "views/devices/RenameDeviceSheet.h"

#include "design/AuroraBackground.h"
#include "design/QVAppearance.h"
#include "design/QVClock.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using testdevices::plain;

namespace {

int luminance(QRgb p)
{
    return (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000;
}

// A piece of window backdrop with one view on it.
struct Stage {
    QWidget host;
    explicit Stage(QSize size)
    {
        host.resize(size);
        auto *backdrop = new AuroraBackground(&host);
        backdrop->setGeometry(host.rect());
        host.setAttribute(Qt::WA_DontShowOnScreen);
    }
    QImage shoot()
    {
        host.show();
        QCoreApplication::processEvents();
        return host.grab().toImage();
    }
};

class Gallery : public ::testing::TestWithParam<QVColorScheme> {
protected:
    void SetUp() override
    {
        QVClock::instance().freeze(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 1), Qt::UTC));
        QVAppearance::instance().setScheme(GetParam());
    }
    void TearDown() override { QVClock::instance().unfreeze(); }

    void save(const QImage &image, const QString &name)
    {
        ASSERT_FALSE(image.isNull());
        const QString path = viewsgallery::save(image, name, GetParam());
        EXPECT_FALSE(path.isEmpty()) << name.toStdString();
        // The backdrop follows the appearance: dark pictures are dark at their corner.
        const int corner = luminance(image.pixel(2, 2));
        if (GetParam() == QVColorScheme::dark)
            EXPECT_LT(corner, 90) << name.toStdString();
        else
            EXPECT_GT(corner, 150) << name.toStdString();
    }
};

} // namespace

TEST_P(Gallery, Cards)
{
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    Device noMac = testdevices::demo(QStringLiteral("192.168.1.67"));
    noMac.host.macAddress.reset();
    noMac.host.vendor.reset();
    Device unknown = plain(QStringLiteral("192.168.1.90"), 14, DeviceCategory::unknown);
    unknown.power.confidence = NAN;
    unknown.customName = QStringLiteral("<b>Boîtier</b> %1 inconnu au nom vraiment très long");

    struct Shot {
        const char *name;
        Device device;
        bool selected;
        bool hovered;
    };
    const Shot shots[] = {
        {"device-card-plain", tv, false, false},
        {"device-card-selected", tv, true, false},
        {"device-card-hovered", tv, false, true},
        {"device-card-no-mac", noMac, false, false},
        {"device-card-nan-confidence", unknown, false, false},
    };
    for (const Shot &shot : shots) {
        Stage stage(QSize(360, 270));
        auto *card = new DeviceCardView(shot.device, shot.device.power.averageWatts * 0.18, shot.selected,
                                        &stage.host);
        card->setGeometry(30, 24, 300, 204);
        if (shot.hovered) {
            QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
            QApplication::sendEvent(card, &enter);
            QVClock::instance().advance(400);
        }
        save(stage.shoot(), QString::fromLatin1(shot.name));
    }
}

// The panel's shadow, painted beneath it as the panel's host does.
class DetailPanelShadow : public QWidget {
public:
    DetailPanelShadow(const QRect &panel, QWidget *parent) : QWidget(parent), m_panel(panel)
    {
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        DeviceDetailView::paintShadow(painter, QRectF(m_panel), QVAppearance::schemeOf(this));
    }

private:
    QRect m_panel;
};

TEST_P(Gallery, DetailPanels)
{
    for (const char *address : {"192.168.1.24", "192.168.1.67"}) {
        const Device d = testdevices::demo(QString::fromLatin1(address));
        const double w = d.power.averageWatts;
        Stage stage(QSize(460, 900));
        const QRect place(34, 20, DeviceDetailView::panelWidth, 840);
        new DetailPanelShadow(place, &stage.host);
        auto *panel = new DeviceDetailView(d, w * 0.18, w * 2.19, &stage.host);
        panel->setGeometry(place);
        save(stage.shoot(), QStringLiteral("device-detail-") + QString::fromLatin1(address).section('.', 3));
    }
}

TEST_P(Gallery, RenameSheets)
{
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    for (const bool stored : {false, true}) {
        QWidget window;
        window.resize(600, 400);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        auto *sheet = new RenameDeviceSheet(
            tv, stored ? std::optional<QString>(QStringLiteral("Télé du salon")) : std::nullopt, {}, &window);
        sheet->setAttribute(Qt::WA_DontShowOnScreen);
        sheet->open();
        QCoreApplication::processEvents();
        save(sheet->grab().toImage(),
             QString::fromLatin1(stored ? "rename-sheet-stored-name" : "rename-sheet"));
        sheet->reject();
    }
}

TEST_P(Gallery, Radar)
{
    const QList<Device> devices = testdevices::demonstration();
    struct Shot {
        const char *name;
        QList<Device> devices;
        bool scanning;
        std::optional<QString> selected;
    };
    const Shot shots[] = {
        {"radar-idle", {}, false, std::nullopt},
        {"radar-scanning", devices, true, std::nullopt},
        {"radar-selection", devices, false, QStringLiteral("192.168.1.24")},
    };
    for (const Shot &shot : shots) {
        Stage stage(QSize(280, 280));
        auto *radar = new RadarScopeView(&stage.host);
        radar->setGeometry(24, 24, 232, 232);
        radar->setDevices(shot.devices);
        radar->setScanning(shot.scanning);
        radar->setSelectedDeviceID(shot.selected);
        QVClock::instance().advance(3000); // dots settle; the sweep turns on
        save(stage.shoot(), QString::fromLatin1(shot.name));
    }
}

INSTANTIATE_TEST_SUITE_P(Appearances, Gallery, ::testing::Values(QVColorScheme::light, QVColorScheme::dark),
                         [](const auto &info) {
                             return std::string(info.param == QVColorScheme::dark ? "dark" : "light");
                         });

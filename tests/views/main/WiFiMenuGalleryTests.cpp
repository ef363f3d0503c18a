// Pictures of the Wi-Fi menu in each state and both appearances (build/views-gallery/wifi-menu-*).
#include "PendingEvents.h"
#include "ViewsGallery.h"
#include "WiFiRig.h"

#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVTheme.h"
#include "views/main/PopoverFrame.h"
#include "views/main/WiFiMenuView.h"
#include "views/main/WiFiNetworkRow.h"
#include "views/main/WiFiPillView.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QList<WiFiScannedNetwork> nearby{
    scannedNetwork("Maison", -45, true, "5 GHz · canal 36"),
    scannedNetwork("Café Libre", -62, false, "2,4 GHz · canal 6"),
    scannedNetwork("Livebox-7F2A", -70, true, "2,4 GHz · canal 11"),
    scannedNetwork("Un réseau au nom vraiment très long pour la démonstration", -78, true,
                   "5 GHz · canal 100"),
};

int luminance(QRgb p)
{
    return (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000;
}

// Shows a menu in a real popover, brings it to a state, and saves it in both appearances.
void capture(const QString &name, WiFiRig &rig, const std::function<void(WiFiMenuView &)> &toState)
{
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVAppearance::instance().setScheme(scheme);
        QWidget anchor;
        anchor.resize(40, 20);
        anchor.show();
        QPointer<PopoverFrame> frame = new PopoverFrame(new WiFiMenuView(*rig.control), &anchor);
        frame->popUnder(&anchor);
        auto &menu = *static_cast<WiFiMenuView *>(frame->content());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.wifi->isScanning() || rig.backend->holdScans; }, 1000));
        handlePendingEvents();
        toState(menu);
        frame->adjustSize();
        handlePendingEvents();
        const QImage image = frame->grab().toImage();
        EXPECT_EQ(image.width(), WiFiMenuView::menuWidth) << name.toStdString();
        // The body is opaque and follows the appearance.
        const QRgb corner = image.pixel(image.width() / 2, image.height() - 3);
        EXPECT_EQ(qAlpha(corner), 255);
        if (scheme == QVColorScheme::dark)
            EXPECT_LT(luminance(corner), 80) << name.toStdString();
        else
            EXPECT_GT(luminance(corner), 170) << name.toStdString();
        EXPECT_FALSE(viewsgallery::save(image, name, scheme).isEmpty());
        frame->close();
        handlePendingEvents();
    }
    QVAppearance::instance().setScheme(QVColorScheme::light);
}

void clickRow(WiFiMenuView &menu, const QString &ssid)
{
    for (auto *row : menu.findChildren<WiFiNetworkRow *>())
        if (row->network().ssid == ssid)
            QTest::mouseClick(row, Qt::LeftButton);
}

class WiFiMenuGallery : public ::testing::Test {
protected:
    void SetUp() override { QVClock::instance().freeze(QDateTime::fromSecsSinceEpoch(1'800'000'000)); }
    void TearDown() override { QVClock::instance().unfreeze(); }
};

TEST_F(WiFiMenuGallery, EveryState)
{
    {
        WiFiRig rig({true, true, QStringLiteral("Maison"), -45, true}, nearby);
        ASSERT_TRUE(rig.scanned());
        capture("wifi-menu-joined", rig, [](WiFiMenuView &) {});
        capture("wifi-menu-password", rig, [](WiFiMenuView &menu) {
            clickRow(menu, "Livebox-7F2A");
            QTest::keyClicks(menu.findChild<QLineEdit *>("passwordField"), "secret");
        });
        capture("wifi-menu-error", rig, [&rig](WiFiMenuView &menu) {
            clickRow(menu, "Livebox-7F2A");
            rig.wifi->setErrorMessage(
                QStringLiteral("Connexion refusée par le système : mot de passe incorrect ou "
                               "réseau refusé. Utilisez « Réglages Wi-Fi… » pour changer de réseau."));
        });
        rig.wifi->setErrorMessage(std::nullopt);
        rig.backend->holdJoins = true;
        capture("wifi-menu-joining", rig, [&rig](WiFiMenuView &menu) {
            clickRow(menu, "Café Libre");
            menu.findChild<QAbstractButton *>("joinButton")->click();
            EXPECT_TRUE(QTest::qWaitFor([&] { return rig.wifi->isConnecting(); }, 1000));
        });
        rig.backend->release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.wifi->isConnecting(); }, 1000));
    }
    {
        WiFiRig rig({true, true, std::nullopt, 0, false}, hostileNames());
        ASSERT_TRUE(rig.scanned());
        capture("wifi-menu-hostile-names", rig, [](WiFiMenuView &menu) {
            const auto rows = menu.findChildren<WiFiNetworkRow *>();
            for (auto *row : rows)
                if (row->network().ssidBytes.startsWith("\xe2\x80\xae"))
                    QTest::mouseClick(row, Qt::LeftButton);
        });
    }
    {
        WiFiRig rig({true, true, std::nullopt, 0, false}, nearby);
        rig.backend->holdScans = true;
        capture("wifi-menu-scanning", rig, [](WiFiMenuView &) {});
        rig.backend->release();
    }
    {
        WiFiRig rig({true, false, std::nullopt, 0, false}, nearby);
        capture("wifi-menu-off", rig, [](WiFiMenuView &) {});
    }
    {
        WiFiRig rig({false, false, std::nullopt, 0, false}, nearby);
        capture("wifi-menu-no-interface", rig, [](WiFiMenuView &) {});
    }
    {
        WiFiRig rig({true, true, std::nullopt, 0, false}, nearby, LocationAuthorization::notDetermined);
        capture("wifi-menu-location", rig, [](WiFiMenuView &) {});
    }
}

TEST_F(WiFiMenuGallery, Pill)
{
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVAppearance::instance().setScheme(scheme);
        QImage sheet(520, 48, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(scheme == QVColorScheme::dark ? QColor(10, 16, 28) : QColor(236, 242, 250));
        QPainter painter(&sheet);
        double x = 8;
        const WiFiPillView::State states[] = {
            {"wifi", QVTheme::mint, "Maison", false},
            {"wifi.slash", QVTheme::coral, "Wi-Fi désactivé", false},
            {"wifi", QVTheme::textSecondary, "Réseau Wi-Fi", true},
        };
        for (const auto &state : states) {
            const QSizeF size = WiFiPillView::pillSize(state);
            WiFiPillView::paint(painter, QRectF(QPointF(x, 10), size), state, scheme);
            x += size.width() + 10;
        }
        painter.end();
        EXPECT_FALSE(viewsgallery::save(sheet, "wifi-pill", scheme).isEmpty());
    }
    QVAppearance::instance().setScheme(QVColorScheme::light);
}

} // namespace

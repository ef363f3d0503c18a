// The Wi-Fi menu over NetworkManager as python3-dbusmock plays it on a private bus.
#include "NetworkManagerMock.h"

#include "network/wifi/NetworkManagerWiFiBackend.h"
#include "network/wifi/WiFiManager.h"
#include "network/wifi/fakes/FakeSettingsLauncher.h"
#include "state/WiFiManagerControl.h"
#include "views/main/WiFiCallouts.h"
#include "views/main/WiFiMenuView.h"
#include "views/main/WiFiNetworkRow.h"
#include "views/main/WiFiSignalBars.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr uint kWpa2 = 0x188;

QList<WiFiNetworkRow *> rowsInOrder(WiFiMenuView &menu)
{
    QList<WiFiNetworkRow *> rows;
    QLayout *layout = menu.findChild<QScrollArea *>("networkScroll")->widget()->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto *row = qobject_cast<WiFiNetworkRow *>(layout->itemAt(i)->widget()))
            rows << row;
    return rows;
}

class WiFiMenuOverNetworkManager : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mock.isBusRunning()); }

    void TearDown() override
    {
        menu.reset();
        manager.reset();
        QDBusConnection::disconnectFromBus(clientName);
    }

    void addHouse()
    {
        ASSERT_TRUE(mock.startNetworkManager());
        mock.addWiFiDevice();
        mock.addAccessPoint("ap1", "Maison", "AA:AA:AA:AA:AA:01", 5180, 80, kWpa2);
        mock.addAccessPoint("ap2", "Café Libre", "BB:BB:BB:BB:BB:01", 2412, 60, 0);
        mock.addAccessPoint("ap3", "Voisin <b>%1</b>", "CC:CC:CC:CC:CC:01", 2437, 30, kWpa2);
    }

    // The menu over a manager on its own connection, shown as the popover shows it.
    WiFiMenuView &open()
    {
        NetworkManagerTiming timing;
        timing.pollInterval = 20ms;
        WiFiManagerOptions options;
        options.joinSettleDelay = 0ms;
        options.eventCoalescing = 10ms;
        manager = std::make_unique<WiFiManager>(
            std::make_unique<NetworkManagerWiFiBackend>(mock.connectClient(clientName), timing),
            std::make_unique<SystemLocationAuthorization>(), std::make_unique<FakeSettingsLauncher>(),
            options);
        EXPECT_TRUE(QTest::qWaitFor([&] { return manager->lastRefresh().has_value(); }, 5000));
        control = std::make_unique<WiFiManagerControl>(*manager);
        menu = std::make_unique<WiFiMenuView>(*control);
        menu->show();
        return *menu;
    }

    QString text(const char *name) { return menu->findChild<QLabel *>(name)->text(); }

    WiFiNetworkRow *row(const QString &ssid)
    {
        for (auto *r : rowsInOrder(*menu))
            if (r->network().ssid == ssid)
                return r;
        ADD_FAILURE() << "no row " << ssid.toStdString();
        return nullptr;
    }

    NetworkManagerMock mock;
    QString clientName = QStringLiteral("wifi-menu-under-test");
    std::unique_ptr<WiFiManager> manager;
    std::unique_ptr<WiFiManagerControl> control;
    std::unique_ptr<WiFiMenuView> menu;
};

TEST_F(WiFiMenuOverNetworkManager, ListsTheScanAndJoinsWithAVolatileConnectionAndThePasswordAsTyped)
{
    addHouse();
    mock.installJoin(NetworkManagerMock::JoinMode::activate);
    WiFiMenuView &m = open();
    // Nothing was listed: opening the menu scans.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsInOrder(m).size() == 3; }, 5000));
    EXPECT_EQ(mock.callCount(NetworkManagerMock::kDevice, "RequestScan"), 1);
    const auto rows = rowsInOrder(m);
    EXPECT_EQ(rows[0]->network().ssid, "Maison");
    EXPECT_EQ(rows[1]->network().ssid, "Café Libre");
    EXPECT_EQ(rows[2]->network().ssid, "Voisin <b>%1</b>");
    EXPECT_EQ(WiFiNetworkRow::qualityLine(rows[0]->network()), "Bon · -60 dBm · 5 GHz · canal 36");
    EXPECT_EQ(WiFiNetworkRow::qualityLine(rows[1]->network()), "Moyen · -70 dBm · 2,4 GHz · canal 1");
    EXPECT_EQ(wifisignal::level(rows[2]->network().rssi), 1);
    EXPECT_TRUE(rows[0]->network().isSecure);
    EXPECT_FALSE(rows[1]->network().isSecure);
    EXPECT_EQ(text("wifiSubtitle"), "Aucun réseau Wi-Fi associé");

    QTest::mouseClick(row("Maison"), Qt::LeftButton);
    auto *password = m.findChild<QLineEdit *>("passwordField");
    QTest::keyClicks(password, " pass word ");
    m.findChild<QAbstractButton *>("joinButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mock.joinCalls().size() == 1; }, 5000));
    QVariantMap call = mock.joinCalls()[0];
    EXPECT_EQ(call.value("ssid").toByteArray(), QByteArray("Maison"));
    EXPECT_EQ(call.value("psk").toString(), " pass word ");
    EXPECT_EQ(call.value("key-mgmt").toString(), "wpa-psk");
    EXPECT_EQ(call.value("persist").toString(), "volatile");
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("Maison") && row("Maison")->isCurrent(); }, 5000));
    EXPECT_TRUE(text("wifiSubtitle").startsWith("Connecté · signal bon · sécurisé"));

    // An open network: no security block at all.
    QTest::mouseClick(row("Café Libre"), Qt::LeftButton);
    // The first join has ended for the menu too once "Se connecter" can be pressed again.
    auto *join = m.findChild<QAbstractButton *>("joinButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return join->isEnabled(); }, 5000));
    join->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mock.joinCalls().size() == 2; }, 5000));
    call = mock.joinCalls()[1];
    EXPECT_FALSE(call.value("has-security").toBool());
    EXPECT_EQ(call.value("persist").toString(), "volatile");
}

TEST_F(WiFiMenuOverNetworkManager, WiFiSwitchedOff)
{
    addHouse();
    mock.setProperty(NetworkManagerMock::kManager, NetworkManagerMock::kManagerIface, "WirelessEnabled",
                     false);
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isPoweredOn(); }, 5000));
    EXPECT_EQ(text("wifiSubtitle"), "Wi-Fi désactivé");
    auto *status = menu->findChild<WiFiCallout *>("statusCallout");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->title(), "Wi-Fi indisponible");
    EXPECT_EQ(status->message(), manager->statusHint().value_or(QString()));
}

TEST_F(WiFiMenuOverNetworkManager, NoWiFiDeviceAndNoNetworkManagerReadAsNoInterface)
{
    for (bool withNetworkManager : {false, true}) {
        SCOPED_TRACE(withNetworkManager ? "no Wi-Fi device" : "no NetworkManager");
        if (withNetworkManager) {
            ASSERT_TRUE(mock.startNetworkManager());
        }
        open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->hasWiFiInterface(); }, 5000));
        EXPECT_EQ(text("wifiSubtitle"), "Aucune interface Wi-Fi");
        auto *status = menu->findChild<WiFiCallout *>("statusCallout");
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->title(), "Aucune interface Wi-Fi");
        // The opening scan fails at once; its message shows in the error callout.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return menu->findChild<WiFiCallout *>("errorCallout") != nullptr; }, 5000));
        EXPECT_EQ(menu->findChild<WiFiCallout *>("errorCallout")->message(),
                  "Aucune interface Wi-Fi détectée.");
        EXPECT_TRUE(rowsInOrder(*menu).isEmpty());
        TearDown();
    }
}

} // namespace

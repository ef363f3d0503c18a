#include "NetworkManagerMock.h"
#include "PendingEvents.h"
#include "model/SafeText.h"
#include "network/wifi/WiFiNetworkList.h"
#include "network/wifi/fakes/FakeSettingsLauncher.h"

#include "network/wifi/NetworkManagerWiFiBackend.h"
#include "network/wifi/WiFiManager.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr uint kWpa2 = 0x188; // CCMP pairwise and group, PSK key management

// The Wi-Fi manager on its own connection to a private bus with a mocked
// NetworkManager: one Wi-Fi device and a few access points around it.
class NetworkManagerWiFiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mock.isBusRunning());
        ASSERT_TRUE(mock.startNetworkManager());
    }

    void TearDown() override
    {
        manager.reset();
        QDBusConnection::disconnectFromBus(clientName);
    }

    void addHouse()
    {
        mock.addWiFiDevice();
        maisonStrong = mock.addAccessPoint("ap1", "Maison", "AA:AA:AA:AA:AA:01", 5180, 80, kWpa2);
        mock.addAccessPoint("ap2", "Maison", "AA:AA:AA:AA:AA:02", 2437, 40, kWpa2);
        cafe = mock.addAccessPoint("ap3", "Café Libre", "BB:BB:BB:BB:BB:01", 2412, 60, 0);
        mock.addAccessPoint("ap4", "", "CC:CC:CC:CC:CC:01", 5200, 90, kWpa2);
        latin1 = mock.addAccessPoint("ap5", "placeholder", "DD:DD:DD:DD:DD:01", 5955, 50, kWpa2);
        mock.setProperty(latin1, NetworkManagerMock::kAccessPoint, "Ssid", QByteArray("Caf\xe9 \xff"));
    }

    WiFiManager &make(NetworkManagerTiming timing = {})
    {
        timing.pollInterval = 20ms;
        WiFiManagerOptions options;
        options.joinSettleDelay = 0ms;
        options.eventCoalescing = 10ms;
        auto backend = std::make_unique<NetworkManagerWiFiBackend>(mock.connectClient(clientName), timing);
        manager =
            std::make_unique<WiFiManager>(std::move(backend), std::make_unique<SystemLocationAuthorization>(),
                                          std::make_unique<FakeSettingsLauncher>(), options);
        manager->onNetworkChanged = [this] { ++networkChanges; };
        EXPECT_TRUE(QTest::qWaitFor([&] { return manager->lastRefresh().has_value(); }, 5000));
        return *manager;
    }

    // Whether what the service sent the client so far has arrived and been handled: its answer to a
    // call made now comes after all of it on the client's connection.
    bool delivered()
    {
        QDBusPendingCallWatcher ping(
            QDBusConnection(clientName)
                .asyncCall(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.NetworkManager"),
                                                          QString::fromLatin1(NetworkManagerMock::kManager),
                                                          QStringLiteral("org.freedesktop.DBus.Peer"),
                                                          QStringLiteral("Ping"))));
        if (!QTest::qWaitFor([&] { return ping.isFinished(); }, 10000) || ping.isError())
            return false;
        handlePendingEvents();
        return true;
    }

    // One more scan, run to its end (it turns the scanning flag on, then off).
    bool rescanned()
    {
        QSignalSpy scanning(manager.get(), &WiFiManager::isScanningChanged);
        manager->scan();
        return QTest::qWaitFor([&] { return scanning.size() >= 2 && !manager->isScanning(); }, 10000);
    }

    bool scanned()
    {
        manager->scan();
        return QTest::qWaitFor([&] { return !manager->isScanning() && !manager->networks().isEmpty(); },
                               5000);
    }

    WiFiNetwork listed(const QString &ssid)
    {
        for (const auto &n : manager->networks())
            if (text::shownOnOneLine(text::Outside(n.ssid)).text() == ssid)
                return n;
        ADD_FAILURE() << "not listed: " << ssid.toStdString();
        return {};
    }

    // Runs a join to its end: the joined network read back, or a message. The join is seen starting
    // through the signal: a quick refusal can start and end it within one pass of the event loop.
    bool joined(const WiFiNetwork &network, std::optional<QString> password)
    {
        bool began = false;
        const auto watch = QObject::connect(manager.get(), &WiFiManager::isConnectingChanged,
                                            [&] { began = began || manager->isConnecting(); });
        manager->connectTo(network, std::move(password));
        const bool ended = QTest::qWaitFor(
            [&] {
                return began && !manager->isConnecting() &&
                       (manager->errorMessage().has_value() || manager->currentSSID() == network.ssid);
            },
            8000);
        QObject::disconnect(watch);
        return ended;
    }

    NetworkManagerMock mock;
    QString clientName = QStringLiteral("wifi-under-test");
    std::unique_ptr<WiFiManager> manager;
    int networkChanges = 0;
    QString maisonStrong, cafe, latin1;
};

TEST_F(NetworkManagerWiFiTest, ScanListsNamedNetworksStrongestFirstWithChannelLabels)
{
    addHouse();
    auto &m = make();
    ASSERT_TRUE(scanned());
    EXPECT_EQ(mock.callCount(NetworkManagerMock::kDevice, "RequestScan"), 1);
    const QList<WiFiNetwork> expected{
        {"Maison", "AA:AA:AA:AA:AA:01", -60, true, "5 GHz · canal 36", "Maison"},
        {"Café Libre", "BB:BB:BB:BB:BB:01", -70, false, "2,4 GHz · canal 1", "Caf\xc3\xa9 Libre"},
        // Bytes that are not UTF-8 show as replacement characters with their value; the bytes stay
        // the network's key.
        {WiFiNetworkList::ssidText("Caf\xe9 \xff"), "DD:DD:DD:DD:DD:01", -75, true, "6 GHz · canal 1",
         "Caf\xe9 \xff"},
    };
    EXPECT_EQ(m.networks(), expected);
    EXPECT_EQ(m.errorMessage(), std::nullopt);
}

TEST_F(NetworkManagerWiFiTest, JoinedNetworkAndItsChangesArriveThroughSignals)
{
    addHouse();
    mock.setProperty(NetworkManagerMock::kDevice, NetworkManagerMock::kWireless, "ActiveAccessPoint",
                     QVariant::fromValue(QDBusObjectPath(maisonStrong)));
    auto &m = make();
    EXPECT_EQ(m.currentSSID(), QStringLiteral("Maison"));
    EXPECT_EQ(m.currentRSSI(), -60);
    EXPECT_TRUE(m.currentIsSecure());
    EXPECT_TRUE(m.hasWiFiInterface());

    mock.setProperty(NetworkManagerMock::kDevice, NetworkManagerMock::kWireless, "ActiveAccessPoint",
                     QVariant::fromValue(QDBusObjectPath(cafe)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.currentSSID() == QStringLiteral("Café Libre"); }, 3000));
    EXPECT_FALSE(m.currentIsSecure());
    EXPECT_EQ(networkChanges, 1);

    mock.setProperty(NetworkManagerMock::kManager, NetworkManagerMock::kManagerIface, "WirelessEnabled",
                     false);
    mock.setProperty(NetworkManagerMock::kDevice, NetworkManagerMock::kWireless, "ActiveAccessPoint",
                     QVariant::fromValue(QDBusObjectPath("/")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.isPoweredOn() && !m.currentSSID(); }, 3000));
    EXPECT_EQ(m.displayName(), QStringLiteral("Wi-Fi désactivé"));
    EXPECT_EQ(networkChanges, 2);
    m.scan();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.errorMessage().has_value(); }, 3000));
    EXPECT_EQ(m.errorMessage(), QStringLiteral("Activez le Wi-Fi pour afficher les réseaux à proximité."));
}

TEST_F(NetworkManagerWiFiTest, JoinAsksForAVolatileConnectionWithThePasswordAsTyped)
{
    addHouse();
    mock.installJoin(NetworkManagerMock::JoinMode::activate);
    auto &m = make();
    ASSERT_TRUE(scanned());
    const QString password = QStringLiteral("  mot de passe\tà espaces ");
    ASSERT_TRUE(joined(listed("Maison"), password));
    EXPECT_EQ(m.currentSSID(), QStringLiteral("Maison"));
    EXPECT_EQ(m.errorMessage(), std::nullopt);
    ASSERT_TRUE(joined(listed("Café Libre"), std::nullopt));
    ASSERT_TRUE(joined(listed("Caf\uFFFDE9 \uFFFDFF"), QStringLiteral("x")));

    const QList<QVariantMap> calls = mock.joinCalls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].value("ssid").toByteArray(), QByteArray("Maison"));
    EXPECT_EQ(calls[0].value("type").toString(), QStringLiteral("802-11-wireless"));
    EXPECT_EQ(calls[0].value("persist").toString(), QStringLiteral("volatile"));
    EXPECT_EQ(calls[0].value("key-mgmt").toString(), QStringLiteral("wpa-psk"));
    EXPECT_EQ(calls[0].value("psk").toString(), password);
    EXPECT_EQ(qdbus_cast<QDBusObjectPath>(calls[0].value("ap")).path(), maisonStrong);
    EXPECT_EQ(qdbus_cast<QDBusObjectPath>(calls[0].value("device")).path(),
              QString(NetworkManagerMock::kDevice));
    EXPECT_FALSE(calls[1].value("has-security").toBool());
    EXPECT_EQ(calls[1].value("persist").toString(), QStringLiteral("volatile"));
    EXPECT_EQ(calls[2].value("ssid").toByteArray(), QByteArray("Caf\xe9 \xff"));
    EXPECT_EQ(text::shownOnOneLine(text::Outside(m.currentSSID().value_or(QString()))).text(),
              QStringLiteral("Caf\uFFFDE9 \uFFFDFF"));
    // The joined network is known by its bytes.
    EXPECT_EQ(m.currentSSIDBytes(), QByteArray("Caf\xe9 \xff"));
    EXPECT_GE(networkChanges, 2);
}

TEST_F(NetworkManagerWiFiTest, RefusedJoinEndsWithTheRefusalMessage)
{
    addHouse();
    mock.installJoin(NetworkManagerMock::JoinMode::refuse);
    auto &m = make();
    ASSERT_TRUE(scanned());
    ASSERT_TRUE(joined(listed("Maison"), QStringLiteral("secret")));
    EXPECT_EQ(m.errorMessage(),
              QStringLiteral("Connexion refusée par le système : opération non autorisée par le "
                             "système. Utilisez « Réglages Wi-Fi… » pour changer de réseau."));
    EXPECT_EQ(m.connectingSSID(), std::nullopt);
}

TEST_F(NetworkManagerWiFiTest, WrongPasswordEndsAsARefusal)
{
    addHouse();
    mock.installJoin(NetworkManagerMock::JoinMode::stayActivating);
    auto &m = make();
    ASSERT_TRUE(scanned());
    m.connectTo(listed("Maison"), QStringLiteral("mauvais"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mock.joinCalls().size() == 1; }, 3000));
    EXPECT_TRUE(m.isConnecting());
    EXPECT_EQ(m.connectingSSID(), QStringLiteral("Maison"));
    const QString active = QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/J1");
    mock.emitSignal(active, NetworkManagerMock::kActive, "StateChanged", "uu", {4u, 9u});
    mock.setProperty(active, NetworkManagerMock::kActive, "State", 4u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.isConnecting() && m.errorMessage().has_value(); }, 3000));
    EXPECT_EQ(m.errorMessage(),
              QStringLiteral("Connexion refusée par le système : mot de passe incorrect ou réseau "
                             "refusé. Utilisez « Réglages Wi-Fi… » pour changer de réseau."));
}

TEST_F(NetworkManagerWiFiTest, JoinThatNeverCompletesTimesOutAndIsWithdrawn)
{
    addHouse();
    mock.installJoin(NetworkManagerMock::JoinMode::stayActivating);
    mock.addMethod(NetworkManagerMock::kManager, NetworkManagerMock::kManagerIface, "DeactivateConnection",
                   "o", "", "");
    NetworkManagerTiming timing;
    timing.joinTimeout = 300ms;
    auto &m = make(timing);
    ASSERT_TRUE(scanned());
    ASSERT_TRUE(joined(listed("Café Libre"), std::nullopt));
    EXPECT_EQ(m.errorMessage(),
              QStringLiteral("Connexion refusée par le système : délai dépassé. Utilisez « Réglages "
                             "Wi-Fi… » pour changer de réseau."));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return mock.callCount(NetworkManagerMock::kManager, "DeactivateConnection") == 1; }, 2000));
}

TEST_F(NetworkManagerWiFiTest, JoinRequestWithoutAnswerTimesOut)
{
    addHouse();
    mock.addMethod(NetworkManagerMock::kManager, NetworkManagerMock::kManagerIface,
                   "AddAndActivateConnection2", "a{sa{sv}}ooa{sv}", "ooa{sv}",
                   "import time\ntime.sleep(1.0)\nret = ('/', '/', {})");
    NetworkManagerTiming timing;
    timing.callTimeout = 300ms;
    auto &m = make(timing);
    ASSERT_TRUE(scanned());
    m.connectTo(listed("Maison"), QStringLiteral("secret"));
    // The refresh after the join also waits for the busy service.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.errorMessage().has_value(); }, 5000));
    EXPECT_FALSE(m.isConnecting());
    EXPECT_EQ(m.errorMessage(),
              QStringLiteral("Connexion refusée par le système : délai dépassé. Utilisez « Réglages "
                             "Wi-Fi… » pour changer de réseau."));
}

TEST_F(NetworkManagerWiFiTest, ManagerGoneDuringAJoinDropsItsCompletion)
{
    addHouse();
    mock.installJoin(NetworkManagerMock::JoinMode::stayActivating);
    auto &m = make();
    ASSERT_TRUE(scanned());
    m.connectTo(listed("Maison"), QStringLiteral("secret"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mock.joinCalls().size() == 1; }, 3000));
    manager.reset();
    const QString active = QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/J1");
    mock.setProperty(active, NetworkManagerMock::kActive, "State", 2u);
    mock.emitSignal(active, NetworkManagerMock::kActive, "StateChanged", "uu", {2u, 0u});
    ASSERT_TRUE(delivered()) << "the service did not answer a ping";
    EXPECT_EQ(networkChanges, 0);
}

TEST_F(NetworkManagerWiFiTest, JoinAcceptedOntoAnotherNetworkSaysSo)
{
    addHouse();
    mock.installJoin(NetworkManagerMock::JoinMode::activateElsewhere);
    auto &m = make();
    ASSERT_TRUE(scanned());
    ASSERT_TRUE(joined(listed("Maison"), QStringLiteral("secret")));
    EXPECT_EQ(
        m.errorMessage(),
        QStringLiteral("L'association a été acceptée mais le réseau actif reste « \u2068inconnu\u2069 »."));
}

// A dense building: more access points than a system bus lets one connection wait for at once.
// Every one is listed, scan after scan.
TEST_F(NetworkManagerWiFiTest, EveryAccessPointOfADenseBuildingIsListed)
{
    constexpr int count = 300;
    mock.addWiFiDevice();
    mock.addMethod(NetworkManagerMock::kDevice, "org.ombrevalte.Test", "AddNeighbours", "u", "", R"(
for i in range(args[0]):
    self.AddAccessPoint(self.__dbus_object_path__, 'n%d' % i, 'Voisin %03d' % i,
                        '02:00:00:00:%02X:%02X' % (i >> 8, i & 255), 2, 2412 + 5 * (i % 13), 54000, 20 + i % 70, 0)
)");
    mock.call(NetworkManagerMock::kDevice, "org.ombrevalte.Test", "AddNeighbours", {uint(count)});
    auto &m = make();
    for (int scan = 0; scan < 3; ++scan) {
        SCOPED_TRACE(scan);
        ASSERT_TRUE(rescanned());
        EXPECT_EQ(m.errorMessage(), std::nullopt);
        EXPECT_EQ(m.networks().size(), count);
    }
}

// Only an access point that is gone is left out; any other failed read fails the scan, which says
// so and keeps the list it had.
TEST_F(NetworkManagerWiFiTest, AFailedAccessPointReadIsAScanErrorAndAGoneOneIsLeftOut)
{
    addHouse();
    const auto failReadsOf = [&](const QString &accessPoint, const char *error) {
        mock.addMethod(accessPoint, "org.freedesktop.DBus.Properties", "GetAll", "s", "a{sv}",
                       QStringLiteral("raise dbus.exceptions.DBusException('x', name='%1')").arg(error));
    };
    auto &m = make();
    ASSERT_TRUE(scanned());
    const QList<WiFiNetwork> before = m.networks();
    ASSERT_EQ(before.size(), 3);

    failReadsOf(cafe, "org.freedesktop.DBus.Error.LimitsExceeded");
    ASSERT_TRUE(rescanned());
    EXPECT_EQ(m.errorMessage(),
              QStringLiteral("Scan Wi-Fi impossible : trop de demandes en attente auprès de "
                             "NetworkManager"));
    EXPECT_EQ(m.networks(), before);

    for (const char *gone :
         {"org.freedesktop.DBus.Error.UnknownObject", "org.freedesktop.DBus.Error.UnknownMethod"}) {
        SCOPED_TRACE(gone);
        failReadsOf(cafe, gone);
        ASSERT_TRUE(rescanned());
        EXPECT_EQ(m.errorMessage(), std::nullopt);
        QStringList names;
        for (const WiFiNetwork &network : m.networks())
            names << text::shownOnOneLine(text::Outside(network.ssid)).text();
        EXPECT_EQ(names, (QStringList{"Maison", "Caf\uFFFDE9 \uFFFDFF"}));
    }
}

TEST_F(NetworkManagerWiFiTest, ScanWaitsForFreshResults)
{
    addHouse();
    mock.addProperty(NetworkManagerMock::kDevice, NetworkManagerMock::kWireless, "LastScan", qlonglong(1000));
    // The mock's scan finishes 200 ms later with one more access point.
    mock.addMethod(NetworkManagerMock::kDevice, NetworkManagerMock::kWireless, "RequestScan", "a{sv}", "", R"(
from gi.repository import GLib
def _finish(dev=self):
    dev.AddAccessPoint(dev.__dbus_object_path__, 'late', 'Tardif', 'EE:EE:EE:EE:EE:01', 2, 2462, 54000, 100, 0)
    dev.Set('org.freedesktop.NetworkManager.Device.Wireless', 'LastScan', dbus.Int64(2000))
    return False
GLib.timeout_add(200, _finish)
)");
    auto &m = make();
    ASSERT_TRUE(scanned());
    ASSERT_FALSE(m.networks().isEmpty());
    EXPECT_EQ(m.networks().first(),
              (WiFiNetwork{"Tardif", "EE:EE:EE:EE:EE:01", -50, false, "2,4 GHz · canal 11", "Tardif"}));
}

TEST_F(NetworkManagerWiFiTest, NoWiFiDeviceShowsAsNoInterface)
{
    auto &m = make();
    EXPECT_FALSE(m.hasWiFiInterface());
    EXPECT_EQ(m.displayName(), QStringLiteral("Wi-Fi indisponible"));
    m.scan();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.errorMessage().has_value(); }, 3000));
    EXPECT_EQ(m.errorMessage(), QStringLiteral("Aucune interface Wi-Fi détectée."));
}

// Without NetworkManager, or without any bus, everything reads as "no Wi-Fi"
// at once: no wait, and no error text beyond the manager's own.
TEST(NetworkManagerAbsent, ManagerStaysUsableWithoutService)
{
    NetworkManagerMock busOnly;
    ASSERT_TRUE(busOnly.isBusRunning());
    const QDBusConnection connections[] = {
        busOnly.connectClient("no-service"),
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/ombrevalte-bus"), "no-bus"),
    };
    for (const QDBusConnection &bus : connections) {
        SCOPED_TRACE(bus.name().toStdString());
        WiFiManagerOptions options;
        options.joinSettleDelay = 0ms;
        WiFiManager m(std::make_unique<NetworkManagerWiFiBackend>(bus),
                      std::make_unique<SystemLocationAuthorization>(),
                      std::make_unique<FakeSettingsLauncher>(), options);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m.hasWiFiInterface(); }, 3000));
        m.scan();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m.errorMessage().has_value(); }, 3000));
        EXPECT_EQ(m.errorMessage(), QStringLiteral("Aucune interface Wi-Fi détectée."));
        // Each answer comes well before libdbus's 25 s for a call nobody answers: the waits above end
        // long before it.
        m.connectTo(WiFiNetwork{"Maison", "", -50, true, ""}, QStringLiteral("secret"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m.isConnecting(); }, 3000));
        EXPECT_EQ(m.statusHint(), QStringLiteral("Aucune interface Wi-Fi détectée sur cet ordinateur."));
    }
    QDBusConnection::disconnectFromBus("no-service");
    QDBusConnection::disconnectFromBus("no-bus");
}

TEST(NetworkManagerAbsent, InterfaceAppearsWhenNetworkManagerStarts)
{
    NetworkManagerMock mock;
    ASSERT_TRUE(mock.isBusRunning());
    {
        WiFiManagerOptions options;
        options.eventCoalescing = 10ms;
        WiFiManager m(std::make_unique<NetworkManagerWiFiBackend>(mock.connectClient("late-service")),
                      std::make_unique<SystemLocationAuthorization>(),
                      std::make_unique<FakeSettingsLauncher>(), options);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m.hasWiFiInterface(); }, 3000));
        ASSERT_TRUE(mock.startNetworkManager());
        mock.addWiFiDevice();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m.hasWiFiInterface(); }, 3000));
        EXPECT_EQ(m.displayName(), QStringLiteral("Réseau Wi-Fi"));
    }
    QDBusConnection::disconnectFromBus("late-service");
}

} // namespace

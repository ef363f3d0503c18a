#include "network/wifi/WiFiManager.h"
#include "PendingEvents.h"
#include "network/wifi/fakes/FakeLocationAuthorization.h"
#include "network/wifi/fakes/FakeSettingsLauncher.h"
#include "network/wifi/fakes/FakeWiFiBackend.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'800'000'000);

WiFiScannedNetwork scanned(const QString &ssid, int rssi, bool secure)
{
    return {WiFiNetwork{ssid, "02:00:00:00:00:01", rssi, secure, "5 GHz · canal 36"},
            WiFiAccessPoint{"/ap/" + ssid, ssid.toUtf8(), secure ? 1u : 0u, 0, secure ? 0x188u : 0u}};
}

class WiFiManagerTest : public ::testing::Test {
protected:
    WiFiManager &make(int location = LocationAuthorization::authorizedAlways)
    {
        auto backend = std::make_unique<FakeWiFiBackend>();
        auto auth = std::make_unique<FakeLocationAuthorization>(location);
        auto launcher = std::make_unique<FakeSettingsLauncher>();
        fake = backend.get();
        fake->state = initialState;
        fake->scanOutcome.accessPoints = {scanned("Maison", -50, true), scanned("Café", -60, false)};
        fake->onJoined = [this](const WiFiAccessPoint &ap) {
            fake->state.ssid = QString::fromUtf8(ap.ssidBytes);
        };
        m_location = auth.get();
        m_launcher = launcher.get();
        WiFiManagerOptions options;
        options.joinSettleDelay = settleDelay;
        options.eventCoalescing = std::chrono::milliseconds(0);
        options.clock = [] { return kNow; };
        manager =
            std::make_unique<WiFiManager>(std::move(backend), std::move(auth), std::move(launcher), options);
        manager->onNetworkChanged = [this] { changes.append(manager->currentSSID()); };
        return *manager;
    }

    WiFiNetwork listed(const QString &ssid) const
    {
        for (const auto &n : manager->networks())
            if (n.ssid == ssid)
                return n;
        ADD_FAILURE() << "not listed: " << ssid.toStdString();
        return {};
    }

    WiFiInterfaceState initialState{true, true, std::nullopt, 0, false};
    std::chrono::milliseconds settleDelay{0};
    FakeWiFiBackend *fake = nullptr;
    FakeLocationAuthorization *m_location = nullptr;
    FakeSettingsLauncher *m_launcher = nullptr;
    std::unique_ptr<WiFiManager> manager;
    // currentSSID as each network-change callback saw it
    QList<std::optional<QString>> changes;
};

TEST_F(WiFiManagerTest, CreationReadsAuthorisationAndInterface)
{
    initialState = {true, true, QStringLiteral("Maison"), -52, true};
    auto &m = make(LocationAuthorization::denied);
    EXPECT_EQ(m.locationStatus(), LocationAuthorization::denied);
    EXPECT_EQ(m.currentSSID(), QStringLiteral("Maison"));
    EXPECT_EQ(m.currentRSSI(), -52);
    EXPECT_TRUE(m.currentIsSecure());
    EXPECT_EQ(m.lastRefresh(), kNow);
    EXPECT_TRUE(m.networks().isEmpty());
    EXPECT_FALSE(m.isScanning());
    EXPECT_FALSE(m.errorMessage());
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(WiFiManagerTest, DisplayNameAndStatusHintFollowTheirOrderOfRules)
{
    auto &m = make();
    const struct {
        bool hasInterface, poweredOn;
        int location;
        std::optional<QString> ssid;
        const char *displayName;
        const char *hint;
    } cases[] = {
        {true, true, 3, "Maison", "Maison", nullptr},
        {false, true, 3, std::nullopt, "Wi-Fi indisponible",
         "Aucune interface Wi-Fi détectée sur cet ordinateur."},
        {false, false, 0, "", "Wi-Fi indisponible", "Aucune interface Wi-Fi détectée sur cet ordinateur."},
        {true, false, 3, std::nullopt, "Wi-Fi désactivé",
         "Le Wi-Fi est désactivé. Activez-le dans le menu Wi-Fi du système."},
        {true, true, 4, std::nullopt, "Réseau Wi-Fi", nullptr},
        {true, true, 0, std::nullopt, "Wi-Fi · autorisation requise",
         "Le système masque le nom du réseau sans l'autorisation Localisation."},
        {true, true, 2, "", "Wi-Fi · autorisation requise",
         "Le système masque le nom du réseau sans l'autorisation Localisation."},
        {true, true, 1, "Maison", "Maison", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.displayName);
        m.setHasWiFiInterface(c.hasInterface);
        m.setIsPoweredOn(c.poweredOn);
        m.setLocationStatus(c.location);
        m.setCurrentSSID(c.ssid);
        EXPECT_EQ(m.displayName(), QString::fromUtf8(c.displayName));
        EXPECT_EQ(m.statusHint(), c.hint ? std::optional<QString>(QString::fromUtf8(c.hint)) : std::nullopt);
    }
}

TEST_F(WiFiManagerTest, NetworkChangeIsReportedOnlyWhenAKnownNameChangesOrGoes)
{
    auto &m = make();
    const struct {
        bool hasInterface;
        std::optional<QString> ssid;
        QList<std::optional<QString>> changesSoFar;
    } steps[] = {
        {true, "A", {}}, // first name seen: no change
        {true, "A", {}},
        {true, "B", {"A"}},                // the callback still sees the old name
        {true, std::nullopt, {"A", "B"}},  // leaving B
        {true, "A", {"A", "B"}},           // from no name to A: no change
        {false, std::nullopt, {"A", "B"}}, // no interface: nothing reported
        {true, "A", {"A", "B"}},           // back with the same name
        {true, "", {"A", "B", "A"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.ssid.value_or("<none>").toStdString());
        fake->state.hasInterface = step.hasInterface;
        fake->state.ssid = step.ssid;
        m.refreshCurrentNetwork();
        EXPECT_EQ(changes, step.changesSoFar);
        EXPECT_EQ(m.currentSSID(), step.hasInterface ? step.ssid : std::nullopt);
    }
}

TEST_F(WiFiManagerTest, RefreshWithoutInterfaceClearsTheLinkButKeepsPowerState)
{
    initialState = {true, false, std::nullopt, 0, false};
    auto &m = make();
    EXPECT_FALSE(m.isPoweredOn());
    fake->state = {false, true, QStringLiteral("ignoré"), -40, true};
    m.setCurrentRSSI(-60);
    m.setCurrentIsSecure(true);
    m.refreshCurrentNetwork();
    EXPECT_FALSE(m.hasWiFiInterface());
    EXPECT_FALSE(m.isPoweredOn());
    EXPECT_EQ(m.currentSSID(), std::nullopt);
    EXPECT_EQ(m.currentRSSI(), 0);
    EXPECT_FALSE(m.currentIsSecure());
    EXPECT_EQ(m.displayName(), QStringLiteral("Wi-Fi indisponible"));
}

TEST_F(WiFiManagerTest, ABurstOfSystemEventsGivesOneRefresh)
{
    auto &m = make();
    const int before = fake->readCount;
    fake->state.ssid = QStringLiteral("Maison");
    fake->raiseEvent();
    fake->raiseEvent();
    fake->raiseEvent();
    EXPECT_EQ(fake->readCount, before); // deferred to the event loop
    EXPECT_TRUE(QTest::qWaitFor([&] { return m.currentSSID() == QStringLiteral("Maison"); }, 2000));
    handlePendingEvents();
    EXPECT_EQ(fake->readCount, before + 1);
}

TEST_F(WiFiManagerTest, ScanPublishesTheSortedListAndRefreshes)
{
    auto &m = make();
    QSignalSpy scanning(&m, &WiFiManager::isScanningChanged);
    m.setErrorMessage(QStringLiteral("ancienne erreur"));
    m.scan();
    EXPECT_EQ(scanning.count(), 2);
    EXPECT_FALSE(m.isScanning());
    EXPECT_FALSE(m.errorMessage());
    ASSERT_EQ(m.networks().size(), 2);
    EXPECT_EQ(m.networks()[0].ssid, QStringLiteral("Maison"));
    EXPECT_EQ(m.networks()[1].ssid, QStringLiteral("Café"));
}

TEST_F(WiFiManagerTest, ScanStopsEarlyWithoutInterfaceOrPower)
{
    auto &m = make();
    fake->state.poweredOn = false;
    m.scan();
    EXPECT_FALSE(m.isPoweredOn());
    EXPECT_EQ(m.errorMessage(), QStringLiteral("Activez le Wi-Fi pour afficher les réseaux à proximité."));
    fake->state.hasInterface = false;
    m.scan();
    EXPECT_FALSE(m.hasWiFiInterface());
    EXPECT_EQ(m.errorMessage(), QStringLiteral("Aucune interface Wi-Fi détectée."));
    EXPECT_EQ(fake->scanCount, 0);
    EXPECT_FALSE(m.isScanning());
}

TEST_F(WiFiManagerTest, FailedScanKeepsTheListButForgetsTheAccessPoints)
{
    auto &m = make();
    m.scan();
    const auto before = m.networks();
    fake->scanOutcome.error = WiFiError{kNetworkManagerErrorDomain, WiFiError::timedOut, ""};
    m.scan();
    EXPECT_EQ(m.errorMessage(), QStringLiteral("Scan Wi-Fi impossible : délai dépassé"));
    EXPECT_EQ(m.networks(), before);
    m.connectTo(before.first(), QStringLiteral("secret"));
    EXPECT_EQ(m.errorMessage(), QStringLiteral("Ce réseau n'est plus visible. Relancez la recherche."));
    EXPECT_TRUE(fake->joinedAccessPoints.isEmpty());
}

// A service's own words reach the log on one line, without controls, and bounded however long they are.
TEST_F(WiFiManagerTest, AServiceMessageReachesTheLogBoundedAndWithoutControls)
{
    static QStringList logged;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; });
    auto &m = make();
    fake->scanOutcome.error =
        WiFiError{kNetworkManagerErrorDomain, WiFiError::timedOut,
                  QStringLiteral("\x1b[31m") + QString(100000, QLatin1Char('x')) + QStringLiteral("\n")};
    m.scan();
    qInstallMessageHandler(before);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_LT(logged.first().size(), 700);
    EXPECT_FALSE(logged.first().contains(QChar(0x1b)));
    EXPECT_FALSE(logged.first().contains(QLatin1Char('\n')));
    EXPECT_TRUE(logged.first().contains(QStringLiteral("caractères de plus")));
}

TEST_F(WiFiManagerTest, ASecondScanOrJoinWhileOneRunsIsIgnored)
{
    auto &m = make();
    m.scan();
    fake->holdScans = true;
    fake->holdJoins = true;
    // Each request says whether it started.
    EXPECT_TRUE(m.scan());
    EXPECT_FALSE(m.scan());
    EXPECT_TRUE(m.isScanning());
    EXPECT_EQ(fake->scanCount, 2);
    EXPECT_TRUE(m.connectTo(listed("Café"), std::nullopt));
    EXPECT_FALSE(m.connectTo(listed("Maison"), QStringLiteral("x")));
    EXPECT_TRUE(m.isConnecting());
    EXPECT_EQ(m.connectingSSID(), QStringLiteral("Café"));
    EXPECT_EQ(fake->joinedAccessPoints.size(), 1);
    fake->holdJoins = false;
    fake->holdScans = false;
    fake->release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.isScanning() && !m.isConnecting(); }, 2000));
    EXPECT_EQ(m.connectingSSID(), std::nullopt);
}

TEST_F(WiFiManagerTest, DestroyingTheManagerEndsEveryWaitWithoutCallingBack)
{
    // Each stage leaves one coroutine of the manager waiting when it goes: on a held scan or join,
    // in the pause after a join, or with the service's answer already delivered but the
    // coroutine's resumption still queued. The service is destroyed with the manager and ends
    // what it holds then; by that time nothing of the manager may run any more.
    enum class Stage { scanHeld, joinHeld, joinSettling, answerQueued };
    for (const Stage stage : {Stage::scanHeld, Stage::joinHeld, Stage::joinSettling, Stage::answerQueued}) {
        SCOPED_TRACE(int(stage));
        settleDelay = std::chrono::milliseconds(stage == Stage::joinSettling ? 40 : 0);
        auto &m = make();
        m.scan();
        fake->holdScans = stage == Stage::scanHeld || stage == Stage::answerQueued;
        fake->holdJoins = stage == Stage::joinHeld;
        if (stage == Stage::scanHeld || stage == Stage::answerQueued)
            m.scan();
        else
            m.connectTo(listed("Café"), std::nullopt);
        EXPECT_TRUE(m.isScanning() || m.isConnecting());
        EXPECT_EQ(fake->heldCount(),
                  stage == Stage::scanHeld || stage == Stage::joinHeld || stage == Stage::answerQueued);
        if (stage == Stage::answerQueued)
            fake->release();

        int callbacks = 0;
        QObject::connect(&m, &WiFiManager::stateChanged, [&callbacks] { ++callbacks; });
        m.onNetworkChanged = [&callbacks] { ++callbacks; };
        manager.reset();
        // Past the 40 ms the join would have settled in, had anything of it outlived the manager.
        ASSERT_TRUE(timersDueWithinHaveRun(60));
        EXPECT_EQ(callbacks, 0);
    }
}

TEST_F(WiFiManagerTest, JoinChecksInterfaceVisibilityAndPassword)
{
    auto &m = make();
    m.scan();
    const struct {
        bool hasInterface;
        WiFiNetwork network;
        std::optional<QString> password;
        const char *message;
    } cases[] = {
        {false, listed("Maison"), "secret", "Aucune interface Wi-Fi détectée."},
        {true, WiFiNetwork{"Ailleurs", "", -40, false, ""}, std::nullopt,
         "Ce réseau n'est plus visible. Relancez la recherche."},
        // The name inside the sentence is isolated (U+2068 … U+2069): it cannot reorder the sentence.
        {true, listed("Maison"), std::nullopt, "Saisissez le mot de passe du réseau « \u2068Maison\u2069 »."},
        {true, listed("Maison"), QString(""), "Saisissez le mot de passe du réseau « \u2068Maison\u2069 »."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        fake->state.hasInterface = c.hasInterface;
        m.connectTo(c.network, c.password);
        EXPECT_EQ(m.errorMessage(), QString::fromUtf8(c.message));
        EXPECT_FALSE(m.isConnecting());
    }
    EXPECT_TRUE(m.hasWiFiInterface()); // a join does not publish the interface's absence
    EXPECT_TRUE(fake->joinedAccessPoints.isEmpty());
}

TEST_F(WiFiManagerTest, PasswordReachesTheServiceVerbatimAndEmptyMeansNone)
{
    auto &m = make();
    m.scan();
    m.connectTo(listed("Maison"), QStringLiteral("  é secret\t "));
    m.connectTo(listed("Café"), QString(""));
    m.connectTo(listed("Café"), std::nullopt);
    ASSERT_EQ(fake->joinPasswords.size(), 3);
    EXPECT_EQ(fake->joinPasswords[0], QStringLiteral("  é secret\t "));
    EXPECT_EQ(fake->joinPasswords[1], std::nullopt);
    EXPECT_EQ(fake->joinPasswords[2], std::nullopt);
    EXPECT_EQ(fake->joinedAccessPoints[0].handle, QStringLiteral("/ap/Maison"));
}

TEST_F(WiFiManagerTest, SuccessfulJoinRescansAndReportsTheChange)
{
    initialState.ssid = QStringLiteral("Café");
    auto &m = make();
    m.scan();
    const int scans = fake->scanCount;
    m.connectTo(listed("Maison"), QStringLiteral("secret"));
    EXPECT_FALSE(m.isConnecting());
    EXPECT_EQ(m.currentSSID(), QStringLiteral("Maison"));
    EXPECT_EQ(m.errorMessage(), std::nullopt);
    EXPECT_EQ(fake->scanCount, scans + 1);
    // once from the refresh that saw the name change, once for the join
    EXPECT_EQ(changes, (QList<std::optional<QString>>{"Café", "Maison"}));
}

TEST_F(WiFiManagerTest, RefusedOrDivertedJoinsEndWithTheirMessage)
{
    auto &m = make();
    m.scan();
    fake->joinError = WiFiError{kNetworkManagerErrorDomain, WiFiError::refused, ""};
    m.connectTo(listed("Maison"), QStringLiteral("mauvais"));
    EXPECT_EQ(m.errorMessage(),
              QStringLiteral("Connexion refusée par le système : mot de passe incorrect ou réseau "
                             "refusé. Utilisez « Réglages Wi-Fi… » pour changer de réseau."));
    EXPECT_FALSE(m.isConnecting());

    fake->joinError.reset();
    fake->onJoined = nullptr;
    m.connectTo(listed("Café"), std::nullopt);
    EXPECT_EQ(
        m.errorMessage(),
        QStringLiteral("L'association a été acceptée mais le réseau actif reste « \u2068inconnu\u2069 »."));
    fake->state.ssid = QStringLiteral("Voisin");
    m.connectTo(listed("Café"), std::nullopt);
    EXPECT_EQ(
        m.errorMessage(),
        QStringLiteral("L'association a été acceptée mais le réseau actif reste « \u2068Voisin\u2069 »."));
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(WiFiManagerTest, GrantedAuthorisationScansOnlyWhenNoNetworkIsKnown)
{
    auto &m = make(LocationAuthorization::notDetermined);
    m.locationManager()->requestWhenInUseAuthorization();
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake->scanCount == 1; }, 2000));
    EXPECT_EQ(m.locationStatus(), LocationAuthorization::authorizedWhenInUse);
    EXPECT_EQ(m.networks().size(), 2);
    m_location->setStatus(LocationAuthorization::authorizedAlways);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m.locationStatus() == LocationAuthorization::authorizedAlways; }, 2000));
    handlePendingEvents();
    EXPECT_EQ(fake->scanCount, 1);
}

TEST_F(WiFiManagerTest, EveryPublishedValueIsAReadablePropertyWithAChangeSignal)
{
    initialState.ssid = QStringLiteral("Maison");
    auto &m = make();
    const QMetaObject *meta = m.metaObject();
    QStringList names;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        SCOPED_TRACE(property.name());
        names << QString::fromLatin1(property.name());
        EXPECT_TRUE(property.hasNotifySignal());
        EXPECT_TRUE(property.read(&m).isValid());
    }
    EXPECT_EQ(names,
              (QStringList{"currentSSID", "currentRSSI", "currentIsSecure", "networks", "isScanning",
                           "isConnecting", "connectingSSID", "errorMessage", "hasWiFiInterface",
                           "isPoweredOn", "locationStatus", "lastRefresh", "displayName", "statusHint"}));
    EXPECT_EQ(m.property("currentSSID").value<std::optional<QString>>(), QStringLiteral("Maison"));
    QSignalSpy changed(&m, &WiFiManager::stateChanged);
    EXPECT_TRUE(
        m.setProperty("errorMessage", QVariant::fromValue(std::optional<QString>(QStringLiteral("x")))));
    EXPECT_EQ(m.errorMessage(), QStringLiteral("x"));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(WiFiManagerTest, SettingsPagesTryTheSecondCommandOnlyWhenTheFirstFails)
{
    auto &m = make();
    m.openWiFiSettings();
    ASSERT_EQ(m_launcher->launched.size(), 1);
    EXPECT_EQ(m_launcher->launched[0], (QStringList{"gnome-control-center", "wifi"}));
    m_launcher->launched.clear();
    m_launcher->accept = {false, true};
    m.openLocationSettings();
    EXPECT_EQ(m_launcher->launched, (QList<QStringList>{{"gnome-control-center", "location"},
                                                        {"gnome-control-center", "privacy"}}));
    EXPECT_EQ(m.errorMessage(), std::nullopt);
    m_launcher->launched.clear();
    m_launcher->accept = {false, false};
    m.openWiFiSettings();
    EXPECT_EQ(m_launcher->launched.size(), 2);
}

// A settings link whose programs all fail to start says so, instead of doing nothing visible.
TEST_F(WiFiManagerTest, NoSettingsProgramThatStartsIsReported)
{
    auto &m = make();
    m_launcher->accept = {false, false};
    m.openWiFiSettings();
    EXPECT_EQ(m.errorMessage(),
              QStringLiteral("Aucun outil de réglages réseau n'a été trouvé sur cet ordinateur "
                             "(gnome-control-center, nm-connection-editor). Ouvrez les réglages "
                             "réseau de votre bureau."));
    m.setErrorMessage(std::nullopt);
    m_launcher->accept = {false, false};
    m.openLocationSettings();
    EXPECT_EQ(m.errorMessage(),
              QStringLiteral("Aucun outil de réglages de localisation n'a été trouvé sur cet "
                             "ordinateur (gnome-control-center). Ouvrez les réglages de "
                             "confidentialité de votre bureau."));
}

} // namespace

#include "PendingEvents.h"
#include "network/scan/BonjourDiscovery.h"
#include "network/scan/NetworkDiscoveryManager.h"
#include "network/scan/fakes/FakeBonjourBrowser.h"
#include "network/scan/fakes/FakeClock.h"
#include "network/scan/fakes/FakeNetwork.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace ombrevalte;
using namespace std::chrono_literals;

namespace {

const QString gatewayIp = QStringLiteral("192.168.1.1");
const QString ownIp = QStringLiteral("192.168.1.23");

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The gateway only shows in the ARP table after the retry wake-up.
        lan->hosts = {
            {gatewayIp, QStringLiteral("50:C7:BF:00:00:01"), {80, 443}, QStringLiteral("box.lan"), 2},
            {QStringLiteral("192.168.1.40"),
             QStringLiteral("B8:27:EB:00:00:28"),
             {22},
             QStringLiteral("pi"),
             1},
            {QStringLiteral("192.168.1.9"), QStringLiteral("00:11:32:00:00:09"), {5000}, std::nullopt, 1},
        };
        const BonjourInstance salon{QStringLiteral("Salon"), QStringLiteral("_airplay._tcp"),
                                    QStringLiteral("local"), 2, 0};
        bonjour->announced = {salon};
        bonjour->answers.insert(salon.key(), {{QStringLiteral("192.168.1.50")}, 7000});
    }

    NetworkDiscoveryManager &manager()
    {
        if (!m_manager) {
            m_manager = std::make_unique<NetworkDiscoveryManager>(fakeServices(lan, clock, bonjour));
            // Virtual time runs faster than the real publication interval.
            m_manager->bonjour().setPublishInterval(0ms);
        }
        return *m_manager;
    }

    bool waitForPhase(ScanPhase::Kind kind, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return manager().phase().kind() == kind; }, ms);
    }

    const DiscoveredHost *find(const QString &ip)
    {
        for (const auto &host : manager().hosts()) {
            if (host.ipAddress == ip)
                return &host;
        }
        return nullptr;
    }

    std::shared_ptr<FakeNetwork> lan = FakeNetwork::homeLan();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeBonjourBrowser> bonjour = std::make_shared<FakeBonjourBrowser>();
    std::unique_ptr<NetworkDiscoveryManager> m_manager;
};

} // namespace

TEST_F(ManagerTest, InitialState)
{
    EXPECT_TRUE(manager().hosts().isEmpty());
    EXPECT_EQ(manager().phase(), ScanPhase::idle());
    EXPECT_EQ(manager().progress(), 0);
    EXPECT_FALSE(manager().interfaceInfo() || manager().gateway() || manager().lastScanDate() ||
                 manager().lastScanDuration() || manager().errorMessage());
    EXPECT_FALSE(manager().bonjour().isRunning());
}

TEST_F(ManagerTest, FullScanPhasesProgressAndHosts)
{
    QList<double> progress;
    QStringList phases;
    QObject::connect(&manager(), &NetworkDiscoveryManager::progressChanged,
                     [&](double p) { progress.append(p); });
    QObject::connect(&manager(), &NetworkDiscoveryManager::phaseChanged,
                     [&](const ScanPhase &phase) { phases.append(scanPhaseName(phase)); });
    QSignalSpy willChange(&manager(), &NetworkDiscoveryManager::objectWillChange);
    const QDateTime started = clock->now();

    manager().startScan();
    EXPECT_EQ(manager().scanGeneration(), 1);
    ASSERT_TRUE(waitForPhase(ScanPhase::Kind::completed));

    EXPECT_EQ(progress, (QList<double>{0.02, 0.08, 0.34, 0.62, 0.88, 1.0}));
    EXPECT_EQ(phases, (QStringList{QStringLiteral("preparing"), QStringLiteral("probing"),
                                   QStringLiteral("enriching"), QStringLiteral("finishing"),
                                   QStringLiteral("completed")}));
    EXPECT_GT(willChange.size(), progress.size() + phases.size());
    EXPECT_EQ(clock->sleeps(), (std::vector<std::chrono::milliseconds>{900ms, 450ms, 1400ms}));
    EXPECT_EQ(manager().interfaceInfo()->name, QStringLiteral("eth0"));
    EXPECT_EQ(manager().gateway(), gatewayIp);
    EXPECT_EQ(manager().lastScanDate(), started.addMSecs(2750));
    EXPECT_EQ(manager().lastScanDuration(), 2.75);
    EXPECT_FALSE(manager().errorMessage());
    EXPECT_FALSE(manager().bonjour().isRunning());

    ASSERT_EQ(lan->wakeUpCalls.size(), 2);
    EXPECT_EQ(lan->wakeUpCalls[0].size(), 254);
    EXPECT_EQ(lan->wakeUpCalls[1], (QStringList{gatewayIp, QStringLiteral("192.168.1.50")}));
    EXPECT_EQ(lan->arpReads, 3);

    QStringList order;
    for (const auto &host : manager().hosts())
        order.append(host.ipAddress);
    EXPECT_EQ(order, (QStringList{gatewayIp, QStringLiteral("192.168.1.9"), ownIp,
                                  QStringLiteral("192.168.1.40"), QStringLiteral("192.168.1.50")}));

    const DiscoveredHost *gateway = find(gatewayIp);
    EXPECT_TRUE(gateway->isGateway);
    EXPECT_EQ(gateway->macAddress, QStringLiteral("50:C7:BF:00:00:01")) << "from the third ARP read";
    EXPECT_EQ(gateway->vendor, QStringLiteral("TP-Link"));
    EXPECT_EQ(gateway->openPorts, (QSet<int>{80, 443}));
    EXPECT_EQ(gateway->hostname, QStringLiteral("box.lan"));

    const DiscoveredHost *own = find(ownIp);
    EXPECT_TRUE(own->isLocalHost);
    EXPECT_EQ(own->vendor, QStringLiteral("Apple"));

    const DiscoveredHost *pi = find(QStringLiteral("192.168.1.40"));
    EXPECT_EQ(pi->vendor, QStringLiteral("Raspberry Pi"));
    EXPECT_EQ(pi->openPorts, QSet<int>{22});

    const DiscoveredHost *salon = find(QStringLiteral("192.168.1.50"));
    EXPECT_EQ(salon->bonjourNames, QStringList{QStringLiteral("Salon")});
    EXPECT_EQ(salon->services, QSet<QString>{QStringLiteral("_airplay._tcp")});
    EXPECT_FALSE(salon->macAddress);
}

TEST_F(ManagerTest, NoPrivateInterfaceFailsWithoutWaiting)
{
    manager().startScan();
    ASSERT_TRUE(waitForPhase(ScanPhase::Kind::completed));
    const auto previousInterface = manager().interfaceInfo();

    lan->interfaces = {
        {QStringLiteral("lo"), true, true, QStringLiteral("127.0.0.1"), QStringLiteral("255.0.0.0")},
        {QStringLiteral("docker0"), true, false, QStringLiteral("172.17.0.1"),
         QStringLiteral("255.255.0.0")}};
    const auto sleepsBefore = clock->sleeps().size();
    manager().startScan();
    EXPECT_EQ(manager().phase(), ScanPhase::preparing())
        << "the interface is read on a later turn of the loop";
    ASSERT_TRUE(waitForPhase(ScanPhase::Kind::failed));
    EXPECT_EQ(manager().phase(), ScanPhase::failed(NetworkDiscoveryManager::noInterfaceMessage));
    EXPECT_EQ(manager().errorMessage(), NetworkDiscoveryManager::noInterfaceMessage);
    EXPECT_EQ(manager().progress(), 0);
    EXPECT_TRUE(manager().hosts().isEmpty());
    EXPECT_EQ(manager().interfaceInfo(), previousInterface) << "the previous scan's interface stays";
    EXPECT_EQ(clock->sleeps().size(), sleepsBefore);
    EXPECT_FALSE(manager().bonjour().isRunning());
    EXPECT_EQ(manager().phase().failureMessage(),
              QStringLiteral("Aucune interface IPv4 privée active. Connectez cet ordinateur à un réseau "
                             "Wi-Fi ou Ethernet local."));
}

TEST_F(ManagerTest, StartWhileScanningAndStopWhileIdleChangeNothing)
{
    manager().stopScan();
    EXPECT_EQ(manager().phase(), ScanPhase::idle());
    EXPECT_FALSE(manager().errorMessage());
    EXPECT_EQ(manager().scanGeneration(), 0);

    clock->setAutomatic(false);
    manager().startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->pendingSleeps() == 1; }, 1000));
    const auto hostsBefore = manager().hosts();
    manager().startScan();
    EXPECT_EQ(manager().scanGeneration(), 1);
    EXPECT_EQ(manager().phase(), ScanPhase::probing());
    EXPECT_EQ(manager().hosts(), hostsBefore);
}

TEST_F(ManagerTest, StopDuringPortProbesFinishesTheBatchAndChangesNothingAfter)
{
    for (int i = 100; i < 120; ++i)
        lan->hosts.append({QStringLiteral("192.168.1.%1").arg(i),
                           QStringLiteral("02:00:00:00:00:%1").arg(i, 2, 16),
                           {80},
                           std::nullopt,
                           1});
    lan->holdPortProbes(true);
    manager().startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lan->portAttempts > 0; }, 2000));
    EXPECT_EQ(manager().phase(), ScanPhase::enriching());
    EXPECT_EQ(lan->portAttempts, 16 * 11) << "one batch of 16 hosts at a time";
    const auto published = manager().hosts();
    EXPECT_FALSE(published.isEmpty());

    manager().stopScan();
    EXPECT_EQ(manager().phase(), ScanPhase::cancelled());
    EXPECT_EQ(manager().progress(), 0);
    EXPECT_EQ(manager().errorMessage(), QStringLiteral("Scan interrompu."));
    EXPECT_EQ(manager().scanGeneration(), 2);
    EXPECT_FALSE(manager().bonjour().isRunning());

    QSignalSpy anyChange(&manager(), &NetworkDiscoveryManager::objectWillChange);
    lan->releasePortProbes();
    handlePendingEvents();
    EXPECT_EQ(anyChange.size(), 0);
    EXPECT_EQ(lan->portAttempts, 16 * 11) << "no further batch";
    EXPECT_TRUE(lan->lookedUp.isEmpty());
    EXPECT_EQ(manager().hosts(), published);
    for (const auto &host : manager().hosts())
        EXPECT_TRUE(host.openPorts.isEmpty());

    // A Bonjour update after a stop is ignored.
    manager().bonjour().onUpdate({{QStringLiteral("Tard"), QStringLiteral("_hap._tcp"),
                                   QStringLiteral("local"), QStringLiteral("192.168.1.60"), 80}});
    handlePendingEvents();
    EXPECT_EQ(anyChange.size(), 0);
}

TEST_F(ManagerTest, LateResultsOfAStoppedScanNeverReachTheNextOne)
{
    lan->holdLookups(true);
    manager().startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lan->lookedUp.isEmpty(); }, 2000));
    manager().stopScan();
    lan->holdLookups(false);
    manager().startScan();
    EXPECT_TRUE(manager().hosts().isEmpty()) << "a start empties the hosts";
    lan->releaseLookups(); // the stopped scan's look-ups answer now
    ASSERT_TRUE(waitForPhase(ScanPhase::Kind::completed));
    EXPECT_EQ(manager().scanGeneration(), 3);
    EXPECT_EQ(find(gatewayIp)->hostname, QStringLiteral("box.lan"));
    EXPECT_EQ(clock->sleeps().size(), 1u + 3u) << "the stopped scan waited once, the new scan three times";
}

TEST_F(ManagerTest, StartReturnsBeforeThePipelineRunsAndAStopThenLeavesEverythingAlone)
{
    QStringList phases;
    QObject::connect(&manager(), &NetworkDiscoveryManager::phaseChanged,
                     [&](const ScanPhase &phase) { phases.append(scanPhaseName(phase)); });
    manager().startScan();
    EXPECT_EQ(manager().phase(), ScanPhase::preparing());
    EXPECT_EQ(manager().progress(), 0.02);
    EXPECT_FALSE(manager().interfaceInfo());
    EXPECT_EQ(bonjour->startCount(), 0);

    manager().stopScan();
    handlePendingEvents();
    EXPECT_EQ(phases, (QStringList{QStringLiteral("preparing"), QStringLiteral("cancelled")}));
    EXPECT_FALSE(manager().interfaceInfo());
    EXPECT_FALSE(manager().gateway());
    EXPECT_TRUE(manager().hosts().isEmpty());
    EXPECT_EQ(bonjour->startCount(), 0);
    EXPECT_TRUE(lan->wakeUpCalls.isEmpty());
    EXPECT_TRUE(clock->sleeps().empty());
}

TEST_F(ManagerTest, StopDuringTheWakeUpWaitEndsItEarly)
{
    clock->setAutomatic(false);
    manager().startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->pendingSleeps() == 1; }, 1000));
    manager().stopScan();
    EXPECT_EQ(clock->pendingSleeps(), 0);
    handlePendingEvents();
    EXPECT_EQ(lan->arpReads, 0);
    EXPECT_EQ(manager().phase(), ScanPhase::cancelled());
}

TEST_F(ManagerTest, NoRetryWhenEveryHostHasAHardwareAddress)
{
    lan->hosts[0].wakeUpsBeforeArp = 1;
    bonjour->announced.clear();
    manager().startScan();
    ASSERT_TRUE(waitForPhase(ScanPhase::Kind::completed));
    EXPECT_EQ(clock->sleeps(), (std::vector<std::chrono::milliseconds>{900ms, 1400ms}));
    EXPECT_EQ(lan->wakeUpCalls.size(), 1);
    EXPECT_EQ(lan->arpReads, 2);
    EXPECT_FALSE(lan->probedHosts.contains(QStringLiteral("192.168.1.50")));
}

TEST_F(ManagerTest, BonjourUpdatesAfterCompletionStillMerge)
{
    manager().startScan();
    ASSERT_TRUE(waitForPhase(ScanPhase::Kind::completed));
    QSignalSpy published(&manager(), &NetworkDiscoveryManager::hostsChanged);
    manager().bonjour().onUpdate({});
    handlePendingEvents();
    EXPECT_EQ(published.size(), 0) << "an empty update publishes nothing";

    manager().bonjour().onUpdate({{QStringLiteral("Imprimante"), QStringLiteral("_ipp._tcp."),
                                   QStringLiteral("local"), QStringLiteral("192.168.1.70"), 631}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return published.size() == 1; }, 1000));
    EXPECT_EQ(find(QStringLiteral("192.168.1.70"))->services, QSet<QString>{QStringLiteral("_ipp._tcp")});
}

TEST_F(ManagerTest, CompletedScanWithoutHostsSaysSo)
{
    lan->hosts.clear();
    lan->ownHardwareAddresses.clear();
    lan->routeTable.clear();
    bonjour->announced.clear();
    manager().startScan();
    ASSERT_TRUE(waitForPhase(ScanPhase::Kind::completed));
    EXPECT_TRUE(manager().hosts().isEmpty());
    EXPECT_FALSE(manager().gateway());
    EXPECT_EQ(manager().errorMessage(),
              QStringLiteral("Aucun appareil détecté. Vérifiez le Wi-Fi, le sous-réseau ou les réglages « "
                             "Réseau local » du système."));
    EXPECT_EQ(manager().progress(), 1.0);
}

TEST_F(ManagerTest, ManagerDestroyedMidScanIsNeverCalledBack)
{
    lan->holdPortProbes(true);
    manager().startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lan->portAttempts > 0; }, 2000));
    m_manager.reset();
    lan->releasePortProbes();
    handlePendingEvents();
    EXPECT_TRUE(lan->lookedUp.isEmpty());
    EXPECT_FALSE(bonjour->isBrowsing());
}

TEST_F(ManagerTest, DestroyingTheManagerEndsTheScanCoroutineAtOnce)
{
    // The scan coroutine holds a copy of the services: once it has ended, the test's handle on
    // the clock is the only one left. Nothing else may need a turn of the event loop for that.
    // `stoppedThenDestroyed`: the stop has queued the scan's resumption; the manager goes first.
    enum class Stage { wakeUpWait, portProbes, lookups, stoppedThenDestroyed };
    for (const Stage stage :
         {Stage::wakeUpWait, Stage::portProbes, Stage::lookups, Stage::stoppedThenDestroyed}) {
        SCOPED_TRACE(int(stage));
        lan = FakeNetwork::homeLan();
        lan->hosts = {{QStringLiteral("192.168.1.40"),
                       QStringLiteral("B8:27:EB:00:00:28"),
                       {22},
                       QStringLiteral("pi"),
                       1}};
        clock = std::make_shared<FakeClock>();
        clock->setAutomatic(stage != Stage::wakeUpWait && stage != Stage::stoppedThenDestroyed);
        lan->holdPortProbes(stage == Stage::portProbes);
        lan->holdLookups(stage == Stage::lookups);
        manager().startScan();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                switch (stage) {
                case Stage::wakeUpWait:
                case Stage::stoppedThenDestroyed:
                    return clock->pendingSleeps() == 1;
                case Stage::portProbes:
                    return lan->portAttempts > 0;
                case Stage::lookups:
                    return !lan->lookedUp.isEmpty();
                }
                return false;
            },
            2000));
        EXPECT_GT(clock.use_count(), 2);
        if (stage == Stage::stoppedThenDestroyed)
            m_manager->stopScan();
        m_manager.reset();
        EXPECT_EQ(clock.use_count(), 1) << "the scan coroutine is gone";
        EXPECT_EQ(clock->pendingSleeps(), 0);
        // Held probes and look-ups end later, touching nothing of the manager.
        lan->releasePortProbes();
        lan->releaseLookups();
        handlePendingEvents();
    }
}

TEST_F(ManagerTest, AddressesAnnouncedOutsideTheSubnetAreListedButNeverProbed)
{
    // Other private networks reachable through the gateway or a tunnel.
    const QStringList elsewhere = {QStringLiteral("10.8.0.5"), QStringLiteral("172.16.9.9")};
    for (const QString &ip : elsewhere) {
        const BonjourInstance far{QStringLiteral("Loin ") + ip, QStringLiteral("_ssh._tcp"),
                                  QStringLiteral("local"), 2, 0};
        bonjour->announced.append(far);
        bonjour->answers.insert(far.key(), {{ip}, 22});
        lan->hosts.append({ip, QString(), {22}, QStringLiteral("loin.lan"), 1});
    }
    clock->setAutomatic(false);
    manager().startScan();
    // Every announcement is merged before the probes start.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return clock->pendingSleeps() == 1 && find(elsewhere[0]) && find(elsewhere[1]); }, 2000));
    clock->setAutomatic(true);
    clock->advance(900ms);
    ASSERT_TRUE(waitForPhase(ScanPhase::Kind::completed));

    for (const QString &ip : elsewhere) {
        SCOPED_TRACE(ip.toStdString());
        ASSERT_TRUE(find(ip)) << "listed all the same";
        EXPECT_EQ(find(ip)->services, QSet<QString>{QStringLiteral("_ssh._tcp")});
        EXPECT_TRUE(find(ip)->openPorts.isEmpty());
        EXPECT_FALSE(find(ip)->hostname);
        EXPECT_FALSE(lan->probedHosts.contains(ip));
        EXPECT_FALSE(lan->lookedUp.contains(ip));
        for (const QStringList &call : std::as_const(lan->wakeUpCalls))
            EXPECT_FALSE(call.contains(ip));
    }
    // The subnet's own Bonjour host and the gateway still are.
    EXPECT_TRUE(lan->probedHosts.contains(QStringLiteral("192.168.1.50")));
    EXPECT_TRUE(lan->lookedUp.contains(gatewayIp));
    EXPECT_EQ(lan->wakeUpCalls.size(), 2);
    EXPECT_EQ(lan->wakeUpCalls[1], (QStringList{gatewayIp, QStringLiteral("192.168.1.50")}));
}

TEST_F(ManagerTest, ABonjourFloodIsBoundedAndPublishedInFewSteps)
{
    // One device announcing two thousand web pages while the scan waits for ARP answers.
    const int flood = 2000;
    for (int i = 0; i < flood; ++i) {
        const BonjourInstance page{QStringLiteral("Page %1").arg(i), QStringLiteral("_http._tcp"),
                                   QStringLiteral("local"), 2, 0};
        bonjour->announced.append(page);
        bonjour->answers.insert(page.key(), {{QStringLiteral("192.168.1.40")}, 80});
    }
    clock->setAutomatic(false);
    manager().bonjour().setPublishInterval(20ms);
    QSignalSpy published(&manager(), &NetworkDiscoveryManager::hostsChanged);
    manager().startScan();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return clock->pendingSleeps() == 1 &&
                   bonjour->resolveRequests() == BonjourDiscovery::maxInstancesPerScan &&
                   manager().bonjour().resolverCount() == 0 && manager().bonjour().waitingCount() == 0;
        },
        5000));
    handlePendingEvents();
    const qsizetype duringFlood = published.size();
    EXPECT_LE(duringFlood, 20) << "publications are gathered, not one per answer";
    clock->setAutomatic(true);
    clock->advance(900ms);
    ASSERT_TRUE(waitForPhase(ScanPhase::Kind::completed));

    const DiscoveredHost *pi = find(QStringLiteral("192.168.1.40"));
    ASSERT_TRUE(pi);
    EXPECT_EQ(pi->bonjourNames.size(), HostTable::maxBonjourNamesPerHost);
    EXPECT_EQ(pi->services, (QSet<QString>{QStringLiteral("_http._tcp")}));
    EXPECT_EQ(pi->openPorts, QSet<int>{22});
    ASSERT_TRUE(find(QStringLiteral("192.168.1.50"))) << "the other device's service got through";
}

TEST(ManagerWithLinuxSources, ConstructsIdleAndSendsNothing)
{
    // Construction alone must not touch the network: no scan starts by itself.
    NetworkDiscoveryManager manager;
    EXPECT_EQ(manager.phase(), ScanPhase::idle());
    EXPECT_FALSE(manager.bonjour().isRunning());
}

// The view model over the real scan engine (with a fake LAN): devices and the --log table follow a scan.
#include "QtPrinters.h"
#include "state/fakes/Fakes.h"

#include "model/PowerInferenceEngine.h"
#include "network/scan/NetworkDiscoveryManager.h"
#include "network/scan/fakes/FakeBonjourBrowser.h"
#include "network/scan/fakes/FakeClock.h"
#include "network/scan/fakes/FakeNetwork.h"
#include "state/NetworkDiscoveryAdapter.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace ombrevalte;

TEST(EngineWiring, ScanThroughTheViewModel)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath("prefs.ini"), QSettings::IniFormat);
    auto lan = FakeNetwork::homeLan();
    auto engine = std::make_unique<NetworkDiscoveryManager>(
        fakeServices(lan, std::make_shared<FakeClock>(), std::make_shared<FakeBonjourBrowser>()));
    NetworkDiscoveryManager *manager = engine.get();

    QStringList printed;
    RadarViewModel::Dependencies deps;
    deps.discovery = std::make_unique<NetworkDiscoveryAdapter>(std::move(engine));
    deps.wifi = std::make_unique<FakeWiFi>();
    deps.settings = &settings;
    deps.scheduler = std::make_shared<FakeScheduler>();
    deps.infer = [](const DiscoveredHost &host, bool isDemo) {
        return PowerInferenceEngine::infer(host, isDemo);
    };
    deps.arguments = {"ombrevalte", "--log"};
    deps.print = [&](const QString &line) { printed << line; };
    RadarViewModel vm(std::move(deps));
    vm.applyLaunchArguments();

    vm.startScan();
    EXPECT_TRUE(vm.isScanActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.phase() == ScanPhase::completed(); }, 5000));
    ASSERT_FALSE(manager->hosts().isEmpty());
    EXPECT_EQ(vm.devices().size(), manager->hosts().size());
    EXPECT_EQ(vm.interfaceInfo(), manager->interfaceInfo());
    EXPECT_EQ(vm.lastScanDuration(), manager->lastScanDuration());

    // Header, interface, column header, one row per host, footer.
    ASSERT_EQ(printed.size(), manager->hosts().size() + 4);
    // The identities printed tell the objects apart without their addresses.
    EXPECT_TRUE(printed[0].startsWith(QStringLiteral("--- Ombrevalte : scan réel (vm ")))
        << printed[0].toStdString();
    EXPECT_FALSE(printed[0].contains(QString::number(reinterpret_cast<quintptr>(manager))))
        << printed[0].toStdString();
    EXPECT_TRUE(printed[1].startsWith(QStringLiteral("interface eth0 192.168.1.23/24 · passerelle ")));
    for (qsizetype i = 0; i < manager->hosts().size(); ++i)
        EXPECT_TRUE(printed[3 + i].startsWith(manager->hosts()[i].ipAddress));
    EXPECT_TRUE(printed.last().startsWith(QStringLiteral("--- %1 hôtes · ").arg(manager->hosts().size())));

    // Stopping goes straight to the engine and shows its message.
    vm.startScan();
    vm.discovery().stopScan();
    EXPECT_EQ(vm.phase(), ScanPhase::cancelled());
    EXPECT_EQ(vm.scanStatusText(), QStringLiteral("Scan interrompu."));
}

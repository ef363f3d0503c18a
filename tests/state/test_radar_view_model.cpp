// The view model's state, bindings, device rebuild, preferences, re-scan, demonstration and launch options.
#include "QtPrinters.h"
#include "state/fakes/Fakes.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QVariantMap>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

QStringList ids(const QList<Device> &devices)
{
    QStringList out;
    for (const Device &d : devices)
        out << d.id();
    return out;
}

TEST(RadarViewModel, StartsFromTheEngineState)
{
    ViewModelRig fresh;
    RadarViewModel &empty = fresh.make();
    EXPECT_TRUE(empty.devices().isEmpty());
    EXPECT_EQ(empty.phase(), ScanPhase::idle());
    EXPECT_EQ(empty.progress(), 0);
    EXPECT_FALSE(empty.errorMessage());
    EXPECT_EQ(empty.sortOption(), DeviceSort::power);

    ViewModelRig busy;
    RadarViewModel &vm = busy.make({"ombrevalte"}, [](FakeDiscovery &engine) {
        engine.setHosts({makeHost("192.168.1.10"), makeHost("192.168.1.9"), makeHost("10.0.0.2"),
                         makeHost("not-an-address")});
        engine.setPhase(ScanPhase::finishing(), 0.88);
    });
    EXPECT_EQ(ids(vm.devices()), (QStringList{"not-an-address", "10.0.0.2", "192.168.1.9", "192.168.1.10"}));
    EXPECT_EQ(vm.phase(), ScanPhase::finishing());
    EXPECT_DOUBLE_EQ(vm.progress(), 0.88);
}

TEST(RadarViewModel, PreferencesAtLaunch)
{
    struct Case {
        QVariant storedTariff;
        QVariant storedAppearance;
        QStringList arguments;
        double tariff;
        AppAppearance appearance;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {QVariant(), QVariant(), {"ombrevalte"}, 0.25, AppAppearance::system},
        {-1.0, "Dark", {"ombrevalte"}, 0.25, AppAppearance::system},
        {0.0, "dark", {"ombrevalte"}, 0.25, AppAppearance::dark},
        {nan, "light", {"ombrevalte"}, 0.25, AppAppearance::light},
        {0.1952, "light", {"ombrevalte", "--appearance", "Nuit"}, 0.1952, AppAppearance::dark},
        {"abc", "sombre", {"ombrevalte", "--appearance", "night"}, 0.25, AppAppearance::system},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString() + " " + c.storedAppearance.toString().toStdString());
        ViewModelRig rig;
        if (c.storedTariff.isValid())
            rig.settings->setValue(RadarViewModel::tariffKey, c.storedTariff);
        if (c.storedAppearance.isValid())
            rig.settings->setValue(appearance::preferenceKey, c.storedAppearance);
        RadarViewModel &vm = rig.make(c.arguments);
        EXPECT_DOUBLE_EQ(vm.tariffPerKWh(), c.tariff);
        EXPECT_EQ(vm.appearance(), c.appearance);
        // Initial values run no change handler.
        EXPECT_TRUE(rig.appearance->calls.empty());
        EXPECT_EQ(rig.settings->value(appearance::preferenceKey), c.storedAppearance);
    }
}

// Only the prices the settings can set are taken from the preferences: an absurd stored price would show
// "∞ €", a twenty-digit cost or "0,00 €" everywhere.
TEST(RadarViewModel, StoredTariffOutsideTheSettingsRangeReadsAsTheDefault)
{
    const struct {
        QVariant stored;
        double tariff;
    } cases[] = {
        {1e308, 0.25},   {1e20, 0.25},  {1e-300, 0.25},     {0.0499, 0.25},   {0.6001, 0.25},
        {0.75, 0.25},    {0.05, 0.05},  {0.6, 0.6},         {0.1952, 0.1952}, {"0.3", 0.3},
        {"1e308", 0.25}, {"inf", 0.25}, {QVariant(), 0.25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_DOUBLE_EQ(RadarViewModel::tariffFromStored(c.stored), c.tariff);
        ViewModelRig rig;
        if (c.stored.isValid())
            rig.settings->setValue(RadarViewModel::tariffKey, c.stored);
        RadarViewModel &vm = rig.make();
        EXPECT_DOUBLE_EQ(vm.tariffPerKWh(), c.tariff);
        EXPECT_TRUE(std::isfinite(vm.annualCost()));
    }
}

TEST(RadarViewModel, TariffAndAppearanceChangeHandlers)
{
    ViewModelRig rig;
    rig.settings->setValue(RadarViewModel::tariffKey, 0.3);
    RadarViewModel &vm = rig.make();
    // Prices that are not positive numbers are refused: neither published nor stored.
    QSignalSpy published(&vm, &RadarViewModel::changed);
    for (double refused :
         {0.0, -0.0, -2.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        vm.setTariffPerKWh(refused);
        EXPECT_DOUBLE_EQ(vm.tariffPerKWh(), 0.3) << refused;
        EXPECT_DOUBLE_EQ(rig.settings->value(RadarViewModel::tariffKey).toDouble(), 0.3) << refused;
    }
    EXPECT_EQ(published.count(), 0);
    vm.setTariffPerKWh(0.2276);
    EXPECT_EQ(published.count(), 1);
    EXPECT_DOUBLE_EQ(vm.tariffPerKWh(), 0.2276);
    EXPECT_DOUBLE_EQ(rig.settings->value(RadarViewModel::tariffKey).toDouble(), 0.2276);

    vm.setAppearance(AppAppearance::dark);
    ASSERT_EQ(rig.appearance->calls.size(), 1u);
    EXPECT_EQ(rig.appearance->calls[0], std::make_pair(AppAppearance::dark, true));
}

TEST(RadarViewModel, RebuildKeepsOnlyAPresentSelection)
{
    ViewModelRig rig;
    RadarViewModel &vm = rig.make();
    rig.discovery->setHosts({makeHost("192.168.1.2"), makeHost("192.168.1.3")});
    vm.setSelectedDeviceID(QStringLiteral("192.168.1.3"));
    rig.discovery->setHosts({makeHost("192.168.1.3"), makeHost("192.168.1.1")});
    EXPECT_EQ(vm.selectedDeviceID(), QStringLiteral("192.168.1.3"));
    EXPECT_EQ(vm.selectedDevice()->id(), QStringLiteral("192.168.1.3"));
    rig.discovery->setHosts({makeHost("192.168.1.1")});
    EXPECT_FALSE(vm.selectedDeviceID());
    EXPECT_FALSE(vm.selectedDevice());
}

TEST(RadarViewModel, RenameAndMigrationOfCustomNames)
{
    ViewModelRig rig;
    rig.settings->setValue(DeviceNameStore::preferenceKey, QVariantMap{{"ip:192.168.1.5", "Imprimante"}});
    RadarViewModel &vm = rig.make();
    // The hardware address becomes known: the name moves to its key and still shows.
    rig.discovery->setHosts({makeHost("192.168.1.5", "aa-bb-cc-dd-ee-ff"), makeHost("192.168.1.6")});
    EXPECT_EQ(vm.devices()[0].displayName(), QStringLiteral("Imprimante"));
    EXPECT_EQ(rig.settings->value(DeviceNameStore::preferenceKey).toMap(),
              (QVariantMap{{"mac:AABBCCDDEEFF", "Imprimante"}}));

    vm.setSortOption(DeviceSort::name);
    vm.rename(QStringLiteral("192.168.1.6"), QStringLiteral("  Aaa  "));
    EXPECT_EQ(vm.devices()[1].customName, QStringLiteral("Aaa"));
    EXPECT_EQ(ids(vm.devices()), (QStringList{"192.168.1.5", "192.168.1.6"})); // not re-sorted
    vm.rename(QStringLiteral("192.168.1.5"), QStringLiteral("   "));
    EXPECT_FALSE(vm.devices()[0].customName);
    vm.rename(QStringLiteral("10.9.9.9"), QStringLiteral("Personne"));
    EXPECT_EQ(rig.settings->value(DeviceNameStore::preferenceKey).toMap(),
              (QVariantMap{{"ip:192.168.1.6", "Aaa"}}));
}

TEST(RadarViewModel, StartScanClearsSelectionAndDemonstration)
{
    ViewModelRig rig;
    RadarViewModel &vm = rig.make();
    vm.loadDemo();
    vm.setSelectedDeviceID(QStringLiteral("192.168.1.24"));
    vm.startScan();
    EXPECT_FALSE(vm.isDemo());
    EXPECT_FALSE(vm.selectedDeviceID());
    EXPECT_FALSE(vm.demoNetworkName());
    EXPECT_EQ(vm.phase(), ScanPhase::preparing());
    EXPECT_EQ(rig.discovery->startCalls, 1);

    // A second request while scanning reaches the engine, which ignores it.
    vm.setSelectedDeviceID(QStringLiteral("x"));
    vm.startScan();
    EXPECT_FALSE(vm.selectedDeviceID());
    EXPECT_EQ(vm.phase(), ScanPhase::preparing());
}

TEST(RadarViewModel, NetworkChangesGiveOneRescanAfterTheLast)
{
    ViewModelRig rig;
    RadarViewModel &vm = rig.make();
    emit rig.wifi->networkChanged();
    rig.scheduler->advance(1s);
    emit rig.wifi->networkChanged();
    rig.scheduler->advance(2199ms);
    EXPECT_EQ(rig.discovery->startCalls, 0);
    rig.scheduler->advance(1ms);
    EXPECT_EQ(rig.discovery->startCalls, 1);
    rig.scheduler->advance(10s);
    EXPECT_EQ(rig.discovery->startCalls, 1);

    // During the demonstration nothing is scheduled; a re-scan due after it started does nothing.
    vm.loadDemo();
    emit rig.wifi->networkChanged();
    EXPECT_EQ(rig.scheduler->pendingCount(), 0u);
    vm.exitDemo();
    emit rig.wifi->networkChanged();
    vm.loadDemo();
    rig.scheduler->advance(3s);
    EXPECT_EQ(rig.discovery->startCalls, 1);
    EXPECT_TRUE(vm.isDemo());
}

TEST(RadarViewModel, WiFiChangesAreRepublished)
{
    ViewModelRig rig;
    RadarViewModel &vm = rig.make();
    int changes = 0;
    QObject::connect(&vm, &RadarViewModel::changed, [&] { ++changes; });
    emit rig.wifi->changed();
    EXPECT_EQ(changes, 1);
}

TEST(Demonstration, LoadingDuringAScanShowsTheTenDevices)
{
    ViewModelRig rig;
    RadarViewModel &vm = rig.make();
    vm.startScan();
    vm.setSearchText(QStringLiteral("tv"));
    vm.setSelectedFamily(DeviceFamily::screens);
    vm.setSelectedDeviceID(QStringLiteral("10.0.0.1"));
    vm.loadDemo();

    EXPECT_EQ(rig.discovery->phase(), ScanPhase::cancelled());
    EXPECT_TRUE(vm.isDemo());
    EXPECT_EQ(vm.phase(), ScanPhase::completed());
    EXPECT_EQ(vm.progress(), 1.0);
    EXPECT_FALSE(vm.errorMessage());
    EXPECT_FALSE(vm.selectedDeviceID());
    EXPECT_TRUE(vm.searchText().isEmpty());
    EXPECT_FALSE(vm.selectedFamily());
    EXPECT_EQ(vm.lastScanDuration(), 4.2);
    EXPECT_EQ(vm.lastScanDate(), rig.scheduler->now());
    EXPECT_EQ(vm.gateway(), QStringLiteral("192.168.1.1"));
    ASSERT_TRUE(vm.interfaceInfo());
    EXPECT_EQ(vm.interfaceInfo()->address, QStringLiteral("192.168.1.23"));
    EXPECT_EQ(ids(vm.devices()),
              (QStringList{"192.168.1.1", "192.168.1.18", "192.168.1.24", "192.168.1.25", "192.168.1.28",
                           "192.168.1.32", "192.168.1.36", "192.168.1.41", "192.168.1.50", "192.168.1.67"}));
    for (const Device &device : vm.devices())
        EXPECT_TRUE(device.isDemo);

    // Late publications of the engine are ignored.
    rig.discovery->setHosts({makeHost("10.0.0.9")});
    rig.discovery->setPhase(ScanPhase::failed("x"), 0);
    EXPECT_EQ(vm.devices().size(), 10);
    EXPECT_EQ(vm.phase(), ScanPhase::completed());
}

TEST(Demonstration, LeavingRestoresTheRealState)
{
    ViewModelRig rig;
    RadarViewModel &vm = rig.make();
    vm.loadDemo();
    vm.setSearchText(QStringLiteral("prise"));
    vm.exitDemo();
    EXPECT_FALSE(vm.isDemo());
    EXPECT_TRUE(vm.devices().isEmpty());
    EXPECT_EQ(vm.phase(), ScanPhase::idle());
    EXPECT_FALSE(vm.interfaceInfo());
    EXPECT_EQ(vm.searchText(), QStringLiteral("prise"));

    // Outside the demonstration, leaving changes nothing.
    rig.discovery->setHosts({makeHost("192.168.1.2")});
    vm.setSelectedDeviceID(QStringLiteral("192.168.1.2"));
    vm.exitDemo();
    EXPECT_EQ(vm.selectedDeviceID(), QStringLiteral("192.168.1.2"));
}

TEST(Demonstration, NeverWritesPreferences)
{
    ViewModelRig rig;
    const QVariantMap before{{"ip:192.168.1.24", "Télé du salon"}};
    rig.settings->setValue(DeviceNameStore::preferenceKey, before);
    RadarViewModel &vm = rig.make();
    vm.loadDemo();
    // The address-keyed name shows on the demonstration device with that address…
    EXPECT_EQ(vm.devices()[2].displayName(), QStringLiteral("Télé du salon"));
    vm.rename(QStringLiteral("192.168.1.50"), QStringLiteral("Domotique"));
    EXPECT_EQ(vm.devices()[8].displayName(), QStringLiteral("Domotique"));
    // …but nothing reaches the preferences, during or after.
    EXPECT_EQ(rig.settings->value(DeviceNameStore::preferenceKey).toMap(), before);
    vm.exitDemo();
    EXPECT_EQ(rig.settings->value(DeviceNameStore::preferenceKey).toMap(), before);
    vm.loadDemo();
    EXPECT_NE(vm.devices()[8].displayName(), QStringLiteral("Domotique"));
}

TEST(LaunchOptions, DemoSelectAndScan)
{
    struct Case {
        QStringList arguments;
        bool demo;
        std::optional<QString> selection;
        int scans;
    };
    const Case cases[] = {
        {{"ombrevalte", "--demo", "--select=192.168.1.24"}, true, "192.168.1.24", 0},
        {{"ombrevalte", "--demo", "--scan"}, true, std::nullopt, 0},
        {{"ombrevalte", "--demo", "--select="}, true, std::nullopt, 0},
        {{"ombrevalte", "--demo", "--select=192.168.1.24", "--select=192.168.1.1"}, true, "192.168.1.24", 0},
        {{"ombrevalte", "--demo", "--select=10.1.1.1"}, true, "10.1.1.1", 0},
        {{"ombrevalte", "--select=192.168.1.24"}, false, std::nullopt, 0},
        {{"ombrevalte", "--scan"}, false, std::nullopt, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        ViewModelRig rig;
        RadarViewModel &vm = rig.make(c.arguments);
        vm.applyLaunchArguments();
        EXPECT_EQ(vm.isDemo(), c.demo);
        EXPECT_EQ(vm.selectedDeviceID(), c.selection);
        EXPECT_EQ(rig.discovery->startCalls, 0); // --scan waits 0.6 s
        rig.scheduler->advance(600ms);
        EXPECT_EQ(rig.discovery->startCalls, c.scans);
        vm.applyLaunchArguments(); // once per process
        rig.scheduler->advance(1s);
        EXPECT_EQ(rig.discovery->startCalls, c.scans);
    }
}

TEST(LaunchOptions, LogPrintsTheTableAfterEachRealScan)
{
    ViewModelRig rig;
    RadarViewModel &vm = rig.make({"ombrevalte", "--log"});
    vm.applyLaunchArguments();
    EXPECT_TRUE(rig.printed.isEmpty());

    IPv4Interface iface;
    iface.name = "veth-scan";
    iface.address = "10.77.0.2";
    iface.prefixLength = 24;
    rig.discovery->setInterface(iface, QStringLiteral("10.77.0.1"));
    DiscoveredHost printer = makeHost("10.77.0.10", "AA:BB:CC:00:11:22", "imprimante.lab");
    printer.openPorts = {9100, 631};
    printer.services = {"_ipp._tcp"};
    printer.vendor = "HP";
    rig.discovery->setHosts({printer});
    rig.discovery->complete(rig.scheduler->now(), 12.5);

    ASSERT_EQ(rig.printed.size(), 5);
    EXPECT_TRUE(rig.printed[0].startsWith(QStringLiteral("--- Ombrevalte : scan réel (vm ")));
    {
        // The identities tell the two objects apart without saying where they lie in memory.
        const QStringList words = rig.printed[0].split(QRegularExpression(QStringLiteral("[ ,)]+")));
        const qulonglong vm = words.value(words.indexOf(QStringLiteral("(vm")) + 1).toULongLong();
        const qulonglong discovery =
            words.value(words.indexOf(QStringLiteral("découverte")) + 1).toULongLong();
        EXPECT_NE(vm, discovery);
        EXPECT_GT(vm, 0u);
        EXPECT_LT(vm, 1000u) << rig.printed[0].toStdString();
        EXPECT_LT(discovery, 1000u) << rig.printed[0].toStdString();
    }
    EXPECT_EQ(rig.printed[1], QStringLiteral("interface veth-scan 10.77.0.2/24 · passerelle 10.77.0.1"));
    EXPECT_EQ(rig.printed[3].left(16 + 18), QStringLiteral("10.77.0.10      AA:BB:CC:00:11:22 "));
    EXPECT_TRUE(rig.printed[3].endsWith(QStringLiteral("HP                631,9100 _ipp._tcp")));
    EXPECT_EQ(rig.printed[4], QStringLiteral("--- 1 hôtes · 13 s ---"));

    // A scan that ends during the demonstration prints nothing.
    rig.printed.clear();
    vm.loadDemo();
    rig.discovery->complete(rig.scheduler->now(), 3);
    EXPECT_TRUE(rig.printed.isEmpty());
}

TEST(LaunchOptions, WiFiLog)
{
    ViewModelRig rig;
    RadarViewModel &vm = rig.make({"ombrevalte", "--wifi-log"});
    vm.applyLaunchArguments();
    EXPECT_EQ(rig.wifi->refreshCalls, 1);
    // Nothing is said about the joined network before the interface read returns.
    EXPECT_TRUE(rig.printed.isEmpty());
    rig.wifi->finishRead(QStringLiteral("Maison"));
    EXPECT_EQ(rig.printed, (QStringList{"--- Ombrevalte : Wi-Fi ---",
                                        "SSID courant : Maison · autorisation Localisation : true"}));
    // Later reads print nothing more.
    rig.wifi->finishRead(std::nullopt);
    EXPECT_EQ(rig.printed.size(), 2);
    rig.scheduler->advance(1199ms);
    EXPECT_EQ(rig.wifi->scanCalls, 0);
    rig.scheduler->advance(1ms);
    EXPECT_EQ(rig.wifi->scanCalls, 1);

    rig.printed.clear();
    rig.wifi->setNetworks({});
    // A secured name padded with zero-width characters does not pass for the open one; bytes that
    // are not UTF-8 arrive with their value and stay apart.
    rig.wifi->setNetworks({{"Maison\x1b", "aa", -48, true, "36 (5 GHz)"},
                           {"Ho\u200Dme\u200B\u2060Net", "cc", -50, true, "1"},
                           {"HomeNet", "dd", -51, false, "1"},
                           {"Caf\uFFFDE9", "ee", -60, false, "1"},
                           {"Caf\uFFFDE8", "ff", -61, false, "1"},
                           {"Café", "bb", -80, false, "6"}});
    EXPECT_EQ(rig.printed,
              (QStringList{"--- 6 réseaux visibles ---", "Maison? · -48 dBm · 36 (5 GHz) · sécurisé",
                           "Ho?me??Net · -50 dBm · 1 · sécurisé", "HomeNet · -51 dBm · 1 · ouvert",
                           "Caf\uFFFDE9 · -60 dBm · 1 · ouvert", "Caf\uFFFDE8 · -61 dBm · 1 · ouvert",
                           "Café · -80 dBm · 6 · ouvert"}));
}

} // namespace

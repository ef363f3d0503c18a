// Filters, search, sort orders, totals and status texts of the view model.
#include "QtPrinters.h"
#include "state/fakes/Fakes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct DeviceRow {
    const char *ip;
    const char *name;
    DeviceCategory category;
    double watts;
    const char *mac = nullptr;
    QSet<int> ports = {};
    QSet<QString> services = {};
    const char *vendor = nullptr;
};

class DerivedValues : public ::testing::Test {
protected:
    ViewModelRig rig;

    RadarViewModel &withDevices(std::initializer_list<DeviceRow> rows)
    {
        QList<DiscoveredHost> hosts;
        for (const DeviceRow &s : rows) {
            DiscoveredHost host = makeHost(s.ip, s.mac ? std::optional<QString>(s.mac) : std::nullopt);
            host.bonjourNames = {QString::fromUtf8(s.name)};
            host.openPorts = s.ports;
            host.services = s.services;
            if (s.vendor)
                host.vendor = QString::fromUtf8(s.vendor);
            hosts << host;
            rig.estimates->insert(s.ip, FakeEstimate{s.category, s.watts, s.watts * 0.5, s.watts * 2, 0.5});
        }
        return rig.make({"ombrevalte"}, [&](FakeDiscovery &engine) { engine.setHosts(hosts); });
    }

    static QStringList ids(const QList<Device> &devices)
    {
        QStringList out;
        for (const Device &d : devices)
            out << d.id();
        return out;
    }
};

TEST_F(DerivedValues, SearchAndFamilyFilter)
{
    RadarViewModel &vm = withDevices({
        {"192.168.1.10",
         "Salon TV",
         DeviceCategory::smartTV,
         40,
         "8C:77:12:AA:10:01",
         {8009},
         {"_googlecast._tcp"},
         "Samsung"},
        {"192.168.1.11",
         "Bureau",
         DeviceCategory::computer,
         30,
         "3C:22:FB:19:AB:77",
         {22},
         {"_ssh._tcp"},
         "Apple"},
        {"192.168.1.12", "Enceinte", DeviceCategory::speaker, 5},
    });
    struct Case {
        const char *search;
        std::optional<DeviceFamily> family;
        QStringList expected;
    };
    const Case cases[] = {
        {"", std::nullopt, {"192.168.1.10", "192.168.1.11", "192.168.1.12"}},
        {"  TV \n", std::nullopt, {"192.168.1.10"}},
        {"tv", std::nullopt, {"192.168.1.10"}},
        {"téléviseur", std::nullopt, {"192.168.1.10"}},
        {"televiseur", std::nullopt, {}},
        {"8009", std::nullopt, {"192.168.1.10"}},
        {"_ssh", std::nullopt, {"192.168.1.11"}},
        {"apple", std::nullopt, {"192.168.1.11"}},
        {"1.11 3c:22", std::nullopt, {"192.168.1.11"}}, // across the joining space of address and MAC
        {"192.168.1.", DeviceFamily::smartHome, {"192.168.1.12"}},
        {"", DeviceFamily::screens, {"192.168.1.10"}},
        {"bureau", DeviceFamily::screens, {}},
        {"   ", DeviceFamily::computing, {"192.168.1.11"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        vm.setSortOption(DeviceSort::ip);
        vm.setSearchText(QString::fromUtf8(c.search));
        vm.setSelectedFamily(c.family);
        EXPECT_EQ(ids(vm.filteredDevices()), c.expected);
        EXPECT_EQ(vm.hasActiveFilters(),
                  c.family.has_value() || !QString::fromUtf8(c.search).trimmed().isEmpty());
        EXPECT_EQ(vm.count(std::nullopt), 3); // counts ignore the filters
    }
}

TEST_F(DerivedValues, SortOrders)
{
    RadarViewModel &vm = withDevices({
        {"192.168.1.10", "Prise 10", DeviceCategory::homeAutomation, 2},
        {"192.168.1.9", "Prise 2", DeviceCategory::homeAutomation, 2},
        {"192.168.1.20", "caméra", DeviceCategory::camera, 6},
        {"10.0.0.2", "Ordinateur", DeviceCategory::computer, 60},
        {"192.168.1.30", "Télé", DeviceCategory::smartTV, 60},
        {"192.168.1.31", "Prise 2", DeviceCategory::homeAutomation, 1},
    });
    // Devices are kept in numeric address order.
    EXPECT_EQ(ids(vm.devices()), (QStringList{"10.0.0.2", "192.168.1.9", "192.168.1.10", "192.168.1.20",
                                              "192.168.1.30", "192.168.1.31"}));
    const std::pair<DeviceSort, QStringList> cases[] = {
        // Equal power: display name decides ("Ordinateur" before "Télé"; "Prise 2" before "Prise 10").
        {DeviceSort::power,
         {"10.0.0.2", "192.168.1.30", "192.168.1.20", "192.168.1.9", "192.168.1.10", "192.168.1.31"}},
        // Digit runs compare as numbers, case is ignored, equal names keep address order.
        {DeviceSort::name,
         {"192.168.1.20", "10.0.0.2", "192.168.1.9", "192.168.1.31", "192.168.1.10", "192.168.1.30"}},
        // "Caméra" < "Domotique" < "Ordinateur" < "Téléviseur"; equal labels by name.
        {DeviceSort::category,
         {"192.168.1.20", "192.168.1.9", "192.168.1.31", "192.168.1.10", "10.0.0.2", "192.168.1.30"}},
        {DeviceSort::ip,
         {"10.0.0.2", "192.168.1.9", "192.168.1.10", "192.168.1.20", "192.168.1.30", "192.168.1.31"}},
    };
    for (const auto &[sort, expected] : cases) {
        SCOPED_TRACE(devicesort::rawValue(sort).toStdString());
        vm.setSortOption(sort);
        EXPECT_EQ(ids(vm.filteredDevices()), expected);
    }
}

TEST_F(DerivedValues, CategoryLabelOrder)
{
    // The plain code-point order of the French labels, "Appareil inconnu" first, "Téléviseur" last.
    QList<DeviceCategory> categories(DeviceCategory::allCases().cbegin(), DeviceCategory::allCases().cend());
    std::stable_sort(categories.begin(), categories.end(),
                     [](DeviceCategory a, DeviceCategory b) { return a.displayName() < b.displayName(); });
    EXPECT_EQ(categories.first(), DeviceCategory::unknown);
    EXPECT_EQ(categories.last(), DeviceCategory::smartTV);
}

TEST_F(DerivedValues, TotalsEnergyCostAndConfidence)
{
    RadarViewModel &vm = withDevices({
        {"192.168.1.2", "A", DeviceCategory::smartTV, 10},
        {"192.168.1.3", "B", DeviceCategory::router, 2.5},
    });
    EXPECT_DOUBLE_EQ(vm.totalAverageWatts(), 12.5);
    EXPECT_DOUBLE_EQ(vm.totalLowWatts(), 6.25);
    EXPECT_DOUBLE_EQ(vm.totalHighWatts(), 25);
    EXPECT_DOUBLE_EQ(vm.monthlyEnergyKWh(), 12.5 * 24 * 30 / 1000);
    EXPECT_DOUBLE_EQ(vm.annualEnergyKWh(), 12.5 * 24 * 365 / 1000);
    EXPECT_DOUBLE_EQ(vm.annualCost(), 12.5 * 24 * 365 / 1000 * 0.25);
    EXPECT_DOUBLE_EQ(vm.averageConfidence(), 0.5);
    EXPECT_EQ(vm.count(DeviceFamily::screens), 1);
    EXPECT_EQ(vm.count(DeviceFamily::smartHome), 1);
    EXPECT_EQ(vm.count(DeviceFamily::other), 0);
    vm.setTariffPerKWh(0.2);
    EXPECT_DOUBLE_EQ(vm.monthlyCost(), 12.5 * 24 * 30 / 1000 * 0.2);

    ViewModelRig empty;
    RadarViewModel &none = empty.make();
    for (double value : {none.totalAverageWatts(), none.totalLowWatts(), none.totalHighWatts(),
                         none.monthlyEnergyKWh(), none.annualEnergyKWh(), none.averageConfidence()})
        EXPECT_EQ(value, 0.0);
}

TEST_F(DerivedValues, StatusTexts)
{
    RadarViewModel &vm = rig.make();
    FakeDiscovery &engine = *rig.discovery;
    EXPECT_EQ(vm.scanStatusText(), QStringLiteral("Aucun scan effectué"));

    struct Case {
        int hosts;
        const char *expected;
    };
    for (const Case &c :
         {Case{0, "Réveil des hôtes (ARP) · 0 appareil"}, Case{1, "Réveil des hôtes (ARP) · 1 appareil"},
          Case{2, "Réveil des hôtes (ARP) · 2 appareils"}}) {
        QList<DiscoveredHost> hosts;
        for (int i = 0; i < c.hosts; ++i)
            hosts << makeHost(QStringLiteral("10.0.0.%1").arg(i + 2));
        engine.setHosts(hosts);
        engine.setPhase(ScanPhase::probing(), 0.34);
        EXPECT_EQ(vm.scanStatusText(), QString::fromUtf8(c.expected));
    }

    engine.stopScan();
    EXPECT_EQ(vm.scanStatusText(), QStringLiteral("Scan interrompu."));
    engine.setPhase(ScanPhase::failed(QStringLiteral("Aucune interface")), 0);
    engine.setError(QStringLiteral("Aucune interface IPv4 privée active."));
    EXPECT_EQ(vm.scanStatusText(), QStringLiteral("Aucune interface IPv4 privée active."));

    // A completed scan hides its "no host" message and shows its age instead.
    const QDateTime finished = rig.scheduler->now();
    engine.setError(QStringLiteral("Aucun appareil trouvé."));
    engine.complete(finished, 3.0);
    const std::pair<int, const char *> ages[] = {
        {3, "Scan terminé à l'instant"},        {7, "Scan terminé à l'instant"},
        {8, "Dernier scan il y a 8 secondes"},  {61, "Dernier scan il y a 1 minute"},
        {7200, "Dernier scan il y a 2 heures"}, {86400 * 3, "Dernier scan il y a 3 jours"},
    };
    for (const auto &[seconds, expected] : ages) {
        rig.scheduler->setNow(finished.addSecs(seconds));
        EXPECT_EQ(vm.scanStatusText(), QString::fromUtf8(expected));
    }
    rig.scheduler->setNow(finished.addSecs(-30));
    EXPECT_EQ(vm.scanStatusText(), QStringLiteral("Scan terminé à l'instant"));

    vm.loadDemo();
    EXPECT_EQ(vm.scanStatusText(), QStringLiteral("Aperçu de démonstration"));
}

TEST_F(DerivedValues, TopConsumersAndShares)
{
    RadarViewModel &vm = withDevices({
        {"192.168.1.30", "Petit", DeviceCategory::speaker, 0},
        {"192.168.1.4", "Égal bas", DeviceCategory::printer, 20},
        {"192.168.1.12", "Égal haut", DeviceCategory::computer, 20},
        {"192.168.1.20", "Égal troisième", DeviceCategory::nas, 20},
        {"192.168.1.9", "Faible", DeviceCategory::camera, 5},
    });
    // Equal draws keep the list's numeric address order; the third equal one is left out.
    EXPECT_EQ(ids(vm.topConsumers(2)), (QStringList{"192.168.1.4", "192.168.1.12"}));
    EXPECT_EQ(vm.topConsumers(9).size(), 5);
    EXPECT_EQ(ids(vm.topConsumers(9)).last(), QStringLiteral("192.168.1.30"));
    EXPECT_TRUE(vm.topConsumers(0).isEmpty());
    EXPECT_TRUE(vm.topConsumers(-1).isEmpty());
    EXPECT_DOUBLE_EQ(vm.shareOfTotal(vm.topConsumers(1).first()), 20.0 / 65.0);
    EXPECT_EQ(vm.shareOfTotal(vm.topConsumers(9).last()), 0.0);

    // The divisor never drops below 1 W, and what is not a number never becomes a bar.
    struct Case {
        const char *what;
        QList<double> watts;
        double expected; // share of the first device
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"total under 1 W", {0.4, 0.2}, 0.4}, {"one device of 1 W or more", {3}, 1.0},
        {"zero total", {0, 0}, 0.0},          {"negative draw", {-5, 10}, 0.0},
        {"NaN draw", {nan, 10}, 0.0},         {"NaN total", {5, nan}, 0.0},
        {"endless draw", {inf, 10}, 1.0},     {"endless other", {5, inf}, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ViewModelRig local;
        QList<DiscoveredHost> hosts;
        for (qsizetype i = 0; i < c.watts.size(); ++i) {
            const QString ip = QStringLiteral("10.0.0.%1").arg(i + 2);
            hosts << makeHost(ip);
            local.estimates->insert(ip, FakeEstimate{DeviceCategory::unknown, c.watts[i], 0, 0, 0.5});
        }
        RadarViewModel &m =
            local.make({"ombrevalte"}, [&](FakeDiscovery &engine) { engine.setHosts(hosts); });
        EXPECT_DOUBLE_EQ(m.shareOfTotal(m.devices().first()), c.expected);
    }
}

TEST_F(DerivedValues, ProgressPercentTruncates)
{
    RadarViewModel &vm = rig.make();
    const std::pair<double, int> cases[] = {
        {0.02, 2},
        {0.29, 28},
        {0.34, 34},
        {0.999, 99},
        {1.0, 100},
        {1.7, 100},
        {-0.2, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 100},
    };
    for (const auto &[progress, percent] : cases) {
        SCOPED_TRACE(progress);
        rig.discovery->setPhase(ScanPhase::enriching(), progress);
        EXPECT_EQ(vm.progressPercent(), percent);
    }
}

TEST(CountAndDurationTexts, SingularForZeroAndOneAndTwoDurationForms)
{
    EXPECT_EQ(deviceCountText(0), QStringLiteral("0 appareil"));
    EXPECT_EQ(deviceCountText(1), QStringLiteral("1 appareil"));
    EXPECT_EQ(deviceCountText(2), QStringLiteral("2 appareils"));
    EXPECT_EQ(deviceCountText(512), QStringLiteral("512 appareils"));

    const std::pair<double, const char *> durations[] = {
        {4.2, "4,2 s"}, {0.04, "0,0 s"}, {9.96, "10,0 s"}, {10, "10 s"},
        {12.4, "12 s"}, {12.5, "13 s"},  {13.5, "14 s"},   {1e12, "1000000000000 s"},
    };
    for (const auto &[seconds, text] : durations) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(scanDurationText(seconds), std::optional<QString>(QString::fromUtf8(text)));
    }
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(scanDurationText(bad), std::nullopt);
}

TEST(RelativeTime, CalendarUnitsLargestFirst)
{
    auto at = [](int y, int m, int d, int h = 12, int min = 0, int sec = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min, sec));
    };
    struct Case {
        QDateTime date;
        QDateTime now;
        const char *expected;
    };
    const Case cases[] = {
        {at(2026, 3, 10), at(2026, 3, 10, 12, 0, 8), "il y a 8 secondes"},
        {at(2026, 3, 10), at(2026, 3, 10, 12, 1, 59), "il y a 1 minute"},
        {at(2026, 3, 10), at(2026, 3, 10, 14, 30), "il y a 2 heures"},
        {at(2026, 3, 10), at(2026, 3, 11, 11, 59), "il y a 23 heures"},
        {at(2026, 3, 10), at(2026, 3, 13), "il y a 3 jours"},
        {at(2026, 3, 10), at(2026, 3, 23), "il y a 1 semaine"},
        // Months have their calendar lengths: thirty days in January are four weeks, in February a month.
        {at(2026, 1, 1), at(2026, 1, 31), "il y a 4 semaines"},
        {at(2026, 2, 1), at(2026, 3, 3), "il y a 1 mois"},
        {at(2024, 1, 1), at(2024, 12, 31), "il y a 11 mois"},
        {at(2025, 3, 1), at(2026, 3, 1), "il y a 1 an"},
        {at(2020, 6, 1), at(2026, 3, 1), "il y a 5 ans"},
        {at(2026, 3, 10, 12, 1, 30), at(2026, 3, 10), "dans 1 minute"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(relativeTimeText(c.date, c.now), QString::fromUtf8(c.expected));
    }
}

TEST_F(DerivedValues, NetworkLabelAndKind)
{
    RadarViewModel &vm = rig.make();
    struct Case {
        std::optional<QString> ssid;
        bool withInterface;
        const char *label;
        const char *kind;
    };
    const Case cases[] = {
        {std::nullopt, false, "Aucun réseau", "Ethernet / local"},
        {std::nullopt, true, "Réseau local", "Ethernet / local"},
        {QString(""), true, "Réseau local", "Ethernet / local"},
        {QString(""), false, "Aucun réseau", "Ethernet / local"},
        {QString("Maison"), false, "Maison", "Wi-Fi"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        rig.wifi->ssid = c.ssid;
        std::optional<IPv4Interface> iface;
        if (c.withInterface) {
            iface = IPv4Interface();
            iface->name = QStringLiteral("eth0");
        }
        rig.discovery->setInterface(iface, std::nullopt);
        EXPECT_EQ(vm.networkLabel(), QString::fromUtf8(c.label));
        EXPECT_EQ(vm.networkKind(), QString::fromUtf8(c.kind));
        EXPECT_EQ(vm.hasWiFiNetwork(), c.ssid && !c.ssid->isEmpty());
    }
    vm.loadDemo();
    EXPECT_EQ(vm.networkLabel(), QStringLiteral("Maison · démonstration"));
    EXPECT_EQ(vm.networkKind(), QStringLiteral("Aperçu synthétique"));
}

TEST(DeviceSortValues, RawValues)
{
    for (DeviceSort sort : devicesort::allCases())
        EXPECT_EQ(devicesort::fromRawValue(devicesort::rawValue(sort)), sort);
    EXPECT_FALSE(devicesort::fromRawValue("Power"));
    EXPECT_EQ(devicesort::allCases().first(), DeviceSort::power);
}

} // namespace

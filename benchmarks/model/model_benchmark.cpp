// Cost of turning discovered hosts into devices; run by hand: build/benchmarks/model/model_benchmark
#include "model/BrandCatalog.h"
#include "model/PowerInferenceEngine.h"

#include <benchmark/benchmark.h>

#include <QList>

namespace {

// A varied network: each host carries names, services, ports and a maker like a real scan's.
QList<DiscoveredHost> sampleHosts(int count)
{
    const char *hostnames[] = {"Salon-TV",      "MacBook-Pro-de-Lea", "iPhone-de-Lea", "HP-OfficeJet-Pro",
                               "homeassistant", "Freebox-Server",     "Sonos-One",     "DiskStation"};
    const QStringList services[] = {{"_airplay._tcp", "_googlecast._tcp", "_http._tcp"},
                                    {"_companion-link._tcp", "_ssh._tcp", "_smb._tcp"},
                                    {"_companion-link._tcp"},
                                    {"_ipp._tcp", "_printer._tcp"},
                                    {"_http._tcp", "_esphomelib._tcp"},
                                    {"_http._tcp", "_https._tcp"},
                                    {"_sonos._tcp", "_raop._tcp", "_spotify-connect._tcp"},
                                    {"_smb._tcp", "_http._tcp"}};
    const QSet<int> ports[] = {{7000, 8009},     {22, 445, 548}, {62078}, {631, 9100},
                               {80, 1883, 8123}, {80, 443},      {1400},  {5000, 445}};
    const char *vendors[] = {"Samsung", "Apple", "Apple", "HP", "Raspberry Pi", nullptr, "Sonos", "Synology"};

    QList<DiscoveredHost> hosts;
    hosts.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int kind = i % 8;
        DiscoveredHost host;
        host.ipAddress = QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
        host.hostname = QString::fromLatin1(hostnames[kind]) + QString::number(i);
        host.bonjourNames = {QString(*host.hostname).replace(QLatin1Char('-'), QLatin1Char(' '))};
        host.services = QSet<QString>(services[kind].cbegin(), services[kind].cend());
        host.openPorts = ports[kind];
        if (vendors[kind])
            host.vendor = QString::fromLatin1(vendors[kind]);
        host.isGateway = kind == 5;
        hosts.append(host);
    }
    return hosts;
}

void BM_InferTenThousandHosts(benchmark::State &state)
{
    const QList<DiscoveredHost> hosts = sampleHosts(10'000);
    for (auto _ : state) {
        for (const DiscoveredHost &host : hosts)
            benchmark::DoNotOptimize(PowerInferenceEngine::infer(host, false));
    }
    state.SetItemsProcessed(state.iterations() * hosts.size());
}
BENCHMARK(BM_InferTenThousandHosts)->Unit(benchmark::kMillisecond);

void BM_BrandOfDevice(benchmark::State &state)
{
    QList<Device> devices;
    for (const DiscoveredHost &host : sampleHosts(1'000))
        devices.append(PowerInferenceEngine::infer(host, false));
    for (auto _ : state) {
        for (const Device &device : devices)
            benchmark::DoNotOptimize(BrandCatalog::brand(device));
    }
    state.SetItemsProcessed(state.iterations() * devices.size());
}
BENCHMARK(BM_BrandOfDevice)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

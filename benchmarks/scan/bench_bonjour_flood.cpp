// Main-thread CPU time of one scan while a single device announces thousands of Bonjour instances,
// with the engine alone and with the view model attached. In-process fakes only: nothing is sent.
//   bench_bonjour_flood [instances...]   (default: 0 500 1000 2000)

#include "state/fakes/Fakes.h"

#include "model/PowerInferenceEngine.h"
#include "network/scan/BonjourDiscovery.h"
#include "network/scan/NetworkDiscoveryManager.h"
#include "network/scan/fakes/FakeBonjourBrowser.h"
#include "network/scan/fakes/FakeClock.h"
#include "network/scan/fakes/FakeNetwork.h"
#include "state/NetworkDiscoveryAdapter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace ombrevalte;
using namespace std::chrono_literals;

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Runs the event loop (sleeping between events) until `done` or 20 s.
template <typename Done> bool runUntil(Done done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

struct Figures {
    double cpuMs;
    int publications;
    int names;
};

Figures scanOnce(int instances, bool withViewModel)
{
    auto lan = FakeNetwork::homeLan();
    for (int i = 30; i < 80; ++i)
        lan->hosts.append({QStringLiteral("192.168.1.%1").arg(i),
                           QStringLiteral("02:00:00:00:00:%1").arg(i, 2, 16, QLatin1Char('0')),
                           {80},
                           QStringLiteral("hote-%1").arg(i),
                           1});
    auto clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 1, 15), QTime(10, 0), QTimeZone::utc()), false);
    auto bonjour = std::make_shared<FakeBonjourBrowser>();
    for (int i = 0; i < instances; ++i) {
        const BonjourInstance page{QStringLiteral("Page %1").arg(i), QStringLiteral("_http._tcp"),
                                   QStringLiteral("local"), 2, 0};
        bonjour->announced.append(page);
        bonjour->answers.insert(page.key(), {{QStringLiteral("192.168.1.40")}, 80});
    }
    auto engine = std::make_unique<NetworkDiscoveryManager>(fakeServices(lan, clock, bonjour));
    NetworkDiscoveryManager *manager = engine.get();

    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    std::unique_ptr<RadarViewModel> viewModel;
    if (withViewModel) {
        RadarViewModel::Dependencies deps;
        deps.discovery = std::make_unique<NetworkDiscoveryAdapter>(std::move(engine));
        deps.wifi = std::make_unique<FakeWiFi>();
        deps.settings = &settings;
        deps.scheduler = std::make_shared<FakeScheduler>();
        deps.infer = [](const DiscoveredHost &host, bool isDemo) {
            return PowerInferenceEngine::infer(host, isDemo);
        };
        deps.arguments = {QStringLiteral("ombrevalte")};
        deps.print = [](const QString &) {};
        viewModel = std::make_unique<RadarViewModel>(std::move(deps));
    }
    int publications = 0;
    QObject::connect(manager, &NetworkDiscoveryManager::hostsChanged, [&] { ++publications; });

    const double start = threadCpuMs();
    if (viewModel)
        viewModel->startScan();
    else
        manager->startScan();
    // The flood lands while the scan waits for ARP answers; then virtual time runs on.
    runUntil([&] {
        return clock->pendingSleeps() == 1 && manager->bonjour().resolverCount() == 0 &&
               manager->bonjour().waitingCount() == 0 &&
               bonjour->resolveRequests() >= std::min(instances, BonjourDiscovery::maxInstancesPerScan);
    });
    QDeadlineTimer settle(200); // the last publication interval
    runUntil([&] { return settle.hasExpired(); });
    clock->setAutomatic(true);
    clock->advance(900ms);
    runUntil([&] { return manager->phase().kind() == ScanPhase::Kind::completed; });
    const double spent = threadCpuMs() - start;
    int names = 0;
    for (const auto &host : manager->hosts())
        names += int(host.bonjourNames.size());
    return {spent, publications, names};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {0, 500, 1000, 2000};
    std::printf("main-thread CPU time of one scan (fake LAN of 52 hosts), median of 5\n");
    for (const bool withViewModel : {false, true}) {
        for (const int instances : sizes) {
            std::vector<Figures> runs;
            for (int run = 0; run < 5; ++run)
                runs.push_back(scanOnce(instances, withViewModel));
            std::sort(runs.begin(), runs.end(),
                      [](const Figures &a, const Figures &b) { return a.cpuMs < b.cpuMs; });
            const Figures &median = runs[runs.size() / 2];
            std::printf("  %-22s %5d instances: %7.1f ms, %3d publications, %d Bonjour names kept\n",
                        withViewModel ? "engine + view model" : "engine", instances, median.cpuMs,
                        median.publications, median.names);
        }
    }
    return 0;
}

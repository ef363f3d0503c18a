#include "app/ProductionServices.h"

#include "app/QtScheduler.h"
#include "app/RadarViewModel.h"
#include "app/UpdateCheckerAdapter.h"
#include "app/WiFiAdapter.h"
#include "model/PowerInferenceEngine.h"
#include "network/wifi/WiFiManager.h"

namespace production {

namespace {

// Stands in for the scan engine until it is wired: it never touches the network and reports
// that no scan can run.
class UnavailableDiscovery : public DiscoveryService {
public:
    QList<DiscoveredHost> hosts() const override { return {}; }
    ScanPhase phase() const override { return phase_; }
    double progress() const override { return 0; }
    std::optional<IPv4Interface> interfaceInfo() const override { return std::nullopt; }
    std::optional<QString> gateway() const override { return std::nullopt; }
    std::optional<QDateTime> lastScanDate() const override { return std::nullopt; }
    std::optional<double> lastScanDuration() const override { return std::nullopt; }
    std::optional<QString> errorMessage() const override { return error_; }
    void startScan() override
    {
        error_ = QStringLiteral("La découverte du réseau n'est pas disponible.");
        phase_ = ScanPhase::failed(*error_);
        emit phaseChanged();
        emit errorMessageChanged();
    }
    void stopScan() override {}

private:
    ScanPhase phase_;
    std::optional<QString> error_;
};

} // namespace

std::unique_ptr<RadarViewModel> makeViewModel(QSettings &settings, const QStringList &arguments)
{
    RadarViewModel::Dependencies deps;
    deps.discovery = std::make_unique<UnavailableDiscovery>();
    deps.wifi = std::make_unique<WiFiAdapter>(WiFiManager::createForSystem());
    deps.settings = &settings;
    deps.scheduler = std::make_shared<QtScheduler>();
    deps.infer = [](const DiscoveredHost &host, bool isDemo) { return PowerInferenceEngine::infer(host, isDemo); };
    deps.arguments = arguments;
    return std::make_unique<RadarViewModel>(std::move(deps));
}

std::unique_ptr<UpdateService> makeUpdateService()
{
    return std::make_unique<UpdateCheckerAdapter>();
}

} // namespace production

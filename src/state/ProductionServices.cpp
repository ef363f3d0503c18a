#include "state/ProductionServices.h"

#include "state/NetworkDiscoveryAdapter.h"
#include "state/QtScheduler.h"
#include "state/RadarViewModel.h"
#include "state/UpdateCheckerAdapter.h"
#include "state/WiFiAdapter.h"
#include "model/PowerInferenceEngine.h"
#include "network/scan/NetworkDiscoveryManager.h"
#include "network/wifi/WiFiManager.h"

namespace production {

std::unique_ptr<RadarViewModel> makeViewModel(QSettings &settings, const QStringList &arguments)
{
    RadarViewModel::Dependencies deps;
    deps.discovery = std::make_unique<NetworkDiscoveryAdapter>(std::make_unique<ombrevalte::NetworkDiscoveryManager>());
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

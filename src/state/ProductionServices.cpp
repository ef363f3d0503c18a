#include "state/ProductionServices.h"

#include "model/PowerInferenceEngine.h"
#include "network/scan/NetworkDiscoveryManager.h"
#include "network/wifi/SettingsLauncher.h"
#include "network/wifi/WiFiManager.h"
#include "state/NetworkDiscoveryAdapter.h"
#include "state/ProgramLauncher.h"
#include "state/QtScheduler.h"
#include "state/RadarViewModel.h"
#include "state/UpdateCheckerAdapter.h"
#include "state/WiFiAdapter.h"

namespace production {

namespace {

// The Wi-Fi menu's settings pages, started like every other program.
class LaunchedSettings final : public SettingsLauncher {
public:
    explicit LaunchedSettings(std::shared_ptr<ProgramLauncher> launcher) : m_launcher(std::move(launcher)) {}
    bool launch(const QString &program, const QStringList &arguments) override
    {
        return m_launcher->startDetached(program, arguments);
    }

private:
    std::shared_ptr<ProgramLauncher> m_launcher;
};

} // namespace

std::unique_ptr<RadarViewModel> makeViewModel(QSettings &settings, const QStringList &arguments,
                                              std::shared_ptr<ProgramLauncher> launcher)
{
    RadarViewModel::Dependencies deps;
    deps.discovery =
        std::make_unique<NetworkDiscoveryAdapter>(std::make_unique<ombrevalte::NetworkDiscoveryManager>());
    deps.wifi = std::make_unique<WiFiAdapter>(
        WiFiManager::createForSystem(std::make_unique<LaunchedSettings>(std::move(launcher))));
    deps.settings = &settings;
    deps.scheduler = std::make_shared<QtScheduler>();
    deps.infer = [](const DiscoveredHost &host, bool isDemo) {
        return PowerInferenceEngine::infer(host, isDemo);
    };
    deps.arguments = arguments;
    return std::make_unique<RadarViewModel>(std::move(deps));
}

std::unique_ptr<UpdateService> makeUpdateService()
{
    return std::make_unique<UpdateCheckerAdapter>();
}

} // namespace production

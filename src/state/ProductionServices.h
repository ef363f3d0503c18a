#pragma once

#include <QStringList>
#include <memory>

class ProgramLauncher;
class QSettings;
class RadarViewModel;
class UpdateService;

// The real services of this machine, wired for the application.
namespace production {

// The view model over the scan engine and NetworkManager; the Wi-Fi menu's settings pages start
// through `launcher`.
std::unique_ptr<RadarViewModel> makeViewModel(QSettings &settings, const QStringList &arguments,
                                              std::shared_ptr<ProgramLauncher> launcher);
std::unique_ptr<UpdateService> makeUpdateService();

} // namespace production

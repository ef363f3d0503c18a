#pragma once

#include <QStringList>
#include <memory>

class QSettings;
class RadarViewModel;
class UpdateService;

// The real services of this machine, wired for the application.
namespace production {

std::unique_ptr<RadarViewModel> makeViewModel(QSettings &settings, const QStringList &arguments);
std::unique_ptr<UpdateService> makeUpdateService();

} // namespace production

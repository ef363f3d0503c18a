#include "network/wifi/SettingsLauncher.h"

#include <QProcess>

bool ProcessSettingsLauncher::launch(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

// Test helper: one more instance of the application renaming devices in shared preferences, through the
// preferences file as the application opens it.
//   name_store_writer <settings file> <writer number> <renames>
#include "state/DeviceNameStore.h"
#include "state/PreferencesFile.h"

#include <QCoreApplication>
#include <QSettings>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    prefs::File file(args[1]);
    DeviceNameStore names(file.settings());
    const int renames = args[3].toInt();
    for (int i = 0; i < renames; ++i) {
        names.set(QStringLiteral("Appareil %1-%2").arg(args[2]).arg(i),
                  DeviceNameStore::HostKey{QStringLiteral("10.0.%1.%2").arg(args[2]).arg(i), std::nullopt});
    }
    return file.changesKept() ? 0 : 1;
}

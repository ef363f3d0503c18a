// Test helper: opens preferences as the application does, changes one value and says what happened.
//   preferences_probe <file> <key> <value>
// prints "read=<value before> kept=<0|1> saved=<0|1> after=<value after>".
#include "state/PreferencesFile.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    prefs::File file(args[1]);
    const QString before = file.settings().value(args[2]).toString();
    const bool keptAtStart = file.changesKept();
    file.settings().setValue(args[2], args[3]);
    const bool saved = prefs::save(file.settings());
    std::printf("read=%s kept=%d saved=%d after=%s\n", qPrintable(before), int(keptAtStart), int(saved),
                qPrintable(file.settings().value(args[2]).toString()));
    return 0;
}

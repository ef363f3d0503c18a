// Runs the shared update checker as the application does at launch, with this
// process's own arguments, and stays alive until its standard input closes and
// no check is running: the test can then see trace lines arrive while the
// process still runs.
#include "updates/UpdateChecker.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

using ombrevalte::updates::UpdateChecker;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    UpdateChecker &checker = UpdateChecker::shared();
    bool inputClosed = false;
    const auto quitWhenDone = [&] {
        if (inputClosed && !checker.outcome().isChecking())
            QCoreApplication::quit();
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            inputClosed = true;
            quitWhenDone();
        }
    });
    QObject::connect(&checker, &UpdateChecker::outcomeChanged, &app, quitWhenDone);
    checker.checkAtLaunch();
    return app.exec();
}

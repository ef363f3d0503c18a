#include "state/UpdateCheckerAdapter.h"

#include "updates/UpdateChecker.h"

using ombrevalte::updates::UpdateChecker;

UpdateCheckerAdapter::UpdateCheckerAdapter(QObject *parent) : UpdateCheckerAdapter(UpdateChecker::shared(), parent)
{
}

UpdateCheckerAdapter::UpdateCheckerAdapter(UpdateChecker &checker, QObject *parent)
    : UpdateService(parent), checker_(checker)
{
    connect(&checker_, &UpdateChecker::outcomeChanged, this, &UpdateService::outcomeChanged);
}

bool UpdateCheckerAdapter::isChecking() const
{
    return checker_.outcome().isChecking();
}

void UpdateCheckerAdapter::checkManually()
{
    checker_.checkManually();
}

void UpdateCheckerAdapter::checkAtLaunch()
{
    // "--no-update-check" and "--simulate-update" are read by the checker itself.
    checker_.checkAtLaunch();
}

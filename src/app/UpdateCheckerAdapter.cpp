#include "app/UpdateCheckerAdapter.h"

#include "updates/UpdateChecker.h"

using ombrevalte::updates::UpdateChecker;

UpdateCheckerAdapter::UpdateCheckerAdapter(QObject *parent) : UpdateService(parent)
{
    connect(&UpdateChecker::shared(), &UpdateChecker::outcomeChanged, this, &UpdateService::outcomeChanged);
}

bool UpdateCheckerAdapter::isChecking() const
{
    return UpdateChecker::shared().outcome().isChecking();
}

void UpdateCheckerAdapter::checkManually()
{
    UpdateChecker::shared().checkManually();
}

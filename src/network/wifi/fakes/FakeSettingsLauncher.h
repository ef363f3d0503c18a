#pragma once

#include "network/wifi/SettingsLauncher.h"

#include <QList>

// Records what would be started; answers with `accept` for each call in turn
// (true once the list is exhausted).
class FakeSettingsLauncher final : public SettingsLauncher {
public:
    bool launch(const QString &program, const QStringList &arguments) override
    {
        launched.append(QStringList{program} + arguments);
        return accept.isEmpty() ? true : accept.takeFirst();
    }

    QList<QStringList> launched;
    QList<bool> accept;
};

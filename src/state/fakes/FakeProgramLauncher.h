#pragma once

#include "state/ProgramLauncher.h"

#include <QList>

// Records what would be started; a waited program answers with `outcome` at once.
class FakeProgramLauncher final : public ProgramLauncher {
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started.append(QStringList{program} + arguments);
        return outcome == Outcome::succeeded;
    }
    void run(const QString &program, const QStringList &arguments, Done done) override
    {
        started.append(QStringList{program} + arguments);
        done(outcome);
    }

    Outcome outcome = Outcome::succeeded;
    QList<QStringList> started;
};

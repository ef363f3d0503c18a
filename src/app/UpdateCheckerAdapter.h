#pragma once

#include "app/Services.h"

// The process's shared update checker, as the menu and --show use it.
class UpdateCheckerAdapter : public UpdateService {
    Q_OBJECT
public:
    explicit UpdateCheckerAdapter(QObject *parent = nullptr);
    bool isChecking() const override;
    void checkManually() override;
};

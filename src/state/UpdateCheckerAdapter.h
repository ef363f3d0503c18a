#pragma once

#include "state/Services.h"

namespace ombrevalte::updates {
class UpdateChecker;
}

// An update checker (the process's shared one unless given), as the menu, --show and the main
// window use it.
class UpdateCheckerAdapter : public UpdateService {
    Q_OBJECT
public:
    explicit UpdateCheckerAdapter(QObject *parent = nullptr);
    explicit UpdateCheckerAdapter(ombrevalte::updates::UpdateChecker &checker, QObject *parent = nullptr);
    bool isChecking() const override;
    QString statusLine() const override;
    std::optional<QString> feedAddress() const override;
    void checkManually() override;
    void checkAtLaunch() override;
    ombrevalte::updates::UpdateOutcome outcome() const override;
    std::optional<ombrevalte::updates::UpdateOffer> pendingOffer() const override;
    std::optional<ombrevalte::updates::UpdateNotice> pendingNotice() const override;
    void offerDelivered(const ombrevalte::updates::UpdateOffer &offer) override;
    void clearPendingNotice() override;
    void writeTrace(const QString &prefix, const QString &message) const override;

private:
    ombrevalte::updates::UpdateChecker &m_checker;
};

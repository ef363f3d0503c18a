#include "state/UpdateCheckerAdapter.h"

#include "updates/UpdateChecker.h"

#include <QUrl>

using ombrevalte::updates::UpdateChecker;

UpdateCheckerAdapter::UpdateCheckerAdapter(QObject *parent) : UpdateCheckerAdapter(UpdateChecker::shared(), parent)
{
}

UpdateCheckerAdapter::UpdateCheckerAdapter(UpdateChecker &checker, QObject *parent)
    : UpdateService(parent), checker_(checker)
{
    connect(&checker_, &UpdateChecker::outcomeChanged, this, &UpdateService::outcomeChanged);
    connect(&checker_, &UpdateChecker::lastCheckDateChanged, this, &UpdateService::outcomeChanged);
    connect(&checker_, &UpdateChecker::pendingOfferChanged, this, &UpdateService::pendingOfferChanged);
    connect(&checker_, &UpdateChecker::pendingNoticeChanged, this, &UpdateService::pendingNoticeChanged);
}

bool UpdateCheckerAdapter::isChecking() const
{
    return checker_.outcome().isChecking();
}

QString UpdateCheckerAdapter::statusLine() const
{
    return checker_.statusLine();
}

std::optional<QString> UpdateCheckerAdapter::feedAddress() const
{
    const auto url = checker_.channel().activeFeedURL();
    if (!url)
        return std::nullopt;
    return url->toString(QUrl::FullyEncoded);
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

ombrevalte::updates::UpdateOutcome UpdateCheckerAdapter::outcome() const
{
    return checker_.outcome();
}

std::optional<ombrevalte::updates::UpdateOffer> UpdateCheckerAdapter::pendingOffer() const
{
    return checker_.pendingOffer();
}

std::optional<ombrevalte::updates::UpdateNotice> UpdateCheckerAdapter::pendingNotice() const
{
    return checker_.pendingNotice();
}

void UpdateCheckerAdapter::offerDelivered(const ombrevalte::updates::UpdateOffer &offer)
{
    checker_.offerDelivered(offer);
}

void UpdateCheckerAdapter::clearPendingNotice()
{
    checker_.clearPendingNotice();
}

void UpdateCheckerAdapter::writeTrace(const QString &prefix, const QString &message) const
{
    checker_.writeTrace(prefix, message);
}

#include "state/UpdateCheckerAdapter.h"

#include "updates/UpdateChecker.h"

#include <QUrl>

using ombrevalte::updates::UpdateChecker;

UpdateCheckerAdapter::UpdateCheckerAdapter(QObject *parent)
    : UpdateCheckerAdapter(UpdateChecker::shared(), parent)
{}

UpdateCheckerAdapter::UpdateCheckerAdapter(UpdateChecker &checker, QObject *parent)
    : UpdateService(parent), m_checker(checker)
{
    connect(&m_checker, &UpdateChecker::outcomeChanged, this, &UpdateService::outcomeChanged);
    connect(&m_checker, &UpdateChecker::lastCheckDateChanged, this, &UpdateService::outcomeChanged);
    connect(&m_checker, &UpdateChecker::pendingOfferChanged, this, &UpdateService::pendingOfferChanged);
    connect(&m_checker, &UpdateChecker::pendingNoticeChanged, this, &UpdateService::pendingNoticeChanged);
}

bool UpdateCheckerAdapter::isChecking() const
{
    return m_checker.outcome().isChecking();
}

QString UpdateCheckerAdapter::statusLine() const
{
    return m_checker.statusLine();
}

std::optional<QString> UpdateCheckerAdapter::feedAddress() const
{
    const auto url = m_checker.channel().activeFeedURL();
    if (!url)
        return std::nullopt;
    return url->toString(QUrl::FullyEncoded);
}

void UpdateCheckerAdapter::checkManually()
{
    m_checker.checkManually();
}

void UpdateCheckerAdapter::checkAtLaunch()
{
    // "--no-update-check" and "--simulate-update" are read by the checker itself.
    m_checker.checkAtLaunch();
}

ombrevalte::updates::UpdateOutcome UpdateCheckerAdapter::outcome() const
{
    return m_checker.outcome();
}

std::optional<ombrevalte::updates::UpdateOffer> UpdateCheckerAdapter::pendingOffer() const
{
    return m_checker.pendingOffer();
}

std::optional<ombrevalte::updates::UpdateNotice> UpdateCheckerAdapter::pendingNotice() const
{
    return m_checker.pendingNotice();
}

void UpdateCheckerAdapter::offerDelivered(const ombrevalte::updates::UpdateOffer &offer)
{
    m_checker.offerDelivered(offer);
}

void UpdateCheckerAdapter::clearPendingNotice()
{
    m_checker.clearPendingNotice();
}

void UpdateCheckerAdapter::writeTrace(const QString &prefix, const QString &message) const
{
    m_checker.writeTrace(prefix, message);
}

#include "updates/UpdateOutcome.h"

#include "model/SafeText.h"

namespace ombrevalte::updates {

const UpdateOffer *UpdateOutcome::offer() const
{
    const auto *available = std::get_if<Available>(&m_value);
    return available ? &available->offer : nullptr;
}

std::optional<QString> UpdateOutcome::currentVersion() const
{
    if (const auto *upToDate = std::get_if<UpToDate>(&m_value))
        return upToDate->currentVersion;
    return std::nullopt;
}

std::optional<QString> UpdateOutcome::failureReason() const
{
    if (const auto *failed = std::get_if<Failed>(&m_value))
        return failed->reason;
    return std::nullopt;
}

QString UpdateOutcome::shortLabel() const
{
    switch (kind()) {
    case Kind::idle:
        return QStringLiteral("Jamais vérifiée");
    case Kind::checking:
        return QStringLiteral("Vérification en cours…");
    case Kind::upToDate:
        return QStringLiteral("À jour");
    case Kind::available:
        return QStringLiteral("Version ") +
               text::isolatedName(text::Outside(offer()->latestVersionText)).text() +
               QStringLiteral(" disponible");
    case Kind::failed:
        return QStringLiteral("Vérification impossible");
    }
    return QString();
}

} // namespace ombrevalte::updates

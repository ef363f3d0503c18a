#include "updates/UpdateOffer.h"

#include "model/SafeText.h"
#include "updates/SemanticVersion.h"
#include "updates/UpdateUrlPolicy.h"

namespace ombrevalte::updates {

std::optional<UpdateOffer> UpdateOffer::make(const UpdateInfo &info, const QString &currentVersionText,
                                             const QString &fallbackName, const QString &siteURLString)
{
    const auto latest = SemanticVersion::parse(info.latestVersionText);
    if (!latest)
        return std::nullopt;
    const SemanticVersion current =
        SemanticVersion::parse(currentVersionText).value_or(SemanticVersion::zero());
    if (!(current < *latest))
        return std::nullopt;

    bool mandatory = false;
    if (info.minRequiredVersionText) {
        if (const auto minimum = SemanticVersion::parse(*info.minRequiredVersionText))
            mandatory = current < *minimum;
    }

    UpdateOffer offer;
    offer.id = info.appID.value_or(fallbackName) + u'-' + info.latestVersionText;
    // The offer shows the file's name and version in its title and capsules: both stay short.
    offer.displayName = boundedText(info.name.value_or(fallbackName), maximumShownNameLength);
    offer.currentVersionText = currentVersionText;
    offer.latestVersionText = boundedText(info.latestVersionText, maximumShownVersionLength);
    offer.changelog = info.changelog;
    offer.downloadURL = resolveDownloadURL(info.downloadURLString, siteURLString);
    offer.isMandatory = mandatory;
    return offer;
}

std::optional<QUrl> UpdateOffer::resolveDownloadURL(const std::optional<QString> &downloadURLString,
                                                    const QString &siteURLString)
{
    const std::optional<QUrl> site = parseURL(siteURLString);
    const std::optional<QUrl> allowedSite = site && isAllowedBrowserURL(*site) ? site : std::nullopt;

    const QString trimmed = downloadURLString.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return allowedSite;

    std::optional<QUrl> resolved;
    if (const auto url = parseURL(trimmed); url && !url->scheme().isEmpty())
        resolved = url;
    else if (!site)
        resolved = url;
    else if (url)
        resolved = site->resolved(*url);
    // A download text that does not parse gives no address (the download
    // button stays disabled), never the software page.
    if (!resolved)
        return std::nullopt;

    // A link that points anywhere but a secure page is not followed: the
    // software page stands in for it.
    if (isAllowedBrowserURL(*resolved))
        return resolved;
    return allowedSite;
}

QString UpdateOffer::title() const
{
    // A published "v3.4.0" already carries its "v".
    const bool hasOwnV = latestVersionText.startsWith(QLatin1Char('v'), Qt::CaseInsensitive);
    return (isMandatory ? QStringLiteral("Mise à jour requise : ")
                        : QStringLiteral("Mise à jour disponible : ")) +
           text::isolatedName(text::Outside(displayName)).text() +
           (hasOwnV ? QStringLiteral(" ") : QStringLiteral(" v")) +
           text::isolatedName(text::Outside(latestVersionText)).text();
}

} // namespace ombrevalte::updates

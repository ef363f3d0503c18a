#include "model/BonjourService.h"
#include "model/Device.h"
#include "model/DiscoveredHost.h"
#include "model/HashSupport.h"
#include "model/TextMeasure.h"

#include <QStringView>

namespace {

bool isEdgePunctuation(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_');
}

// Replaces hyphens and low lines by spaces and collapses every run of white space into one space.
QString humanizedHostname(const QString &hostname)
{
    QString spaced = hostname;
    spaced.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    return spaced.simplified();
}

} // namespace

size_t qHash(const BonjourService &service, size_t seed)
{
    seed = qHashMulti(seed, service.name, service.type, service.domain);
    seed = hashing::optional(service.ipAddress, seed);
    return hashing::optional(service.port, seed);
}

QString DiscoveredHost::cleanBonjourName(const QString &name)
{
    QString cleaned = name.trimmed();

    const QString lowered = cleaned.toLower();
    for (const char *ending : {".local.", ".local", ".lan", ".home", ".arpa"}) {
        const QLatin1StringView suffix(ending);
        if (lowered.endsWith(suffix)) {
            cleaned.chop(suffix.size());
            break;
        }
    }

    cleaned.replace(QStringLiteral("\\032"), QStringLiteral(" "));
    cleaned.remove(QLatin1Char('\\'));

    qsizetype begin = 0;
    qsizetype end = cleaned.size();
    while (begin < end && isEdgePunctuation(cleaned.at(begin)))
        ++begin;
    while (end > begin && isEdgePunctuation(cleaned.at(end - 1)))
        --end;
    return cleaned.mid(begin, end - begin);
}

std::optional<QString> DiscoveredHost::preferredBonjourName() const
{
    std::optional<QString> best;
    qsizetype bestLength = 0;
    for (const QString &name : bonjourNames) {
        QString cleaned = cleanBonjourName(name);
        if (cleaned.isEmpty())
            continue;
        const qsizetype length = text::characterCount(cleaned);
        if (!best || length < bestLength) {
            best = std::move(cleaned);
            bestLength = length;
        }
    }
    return best;
}

std::optional<QString> DiscoveredHost::cleanedHostname() const
{
    if (!hostname)
        return std::nullopt;
    QString cleaned = cleanBonjourName(*hostname);
    if (cleaned.isEmpty() || cleaned.toLower() == QLatin1StringView("localhost"))
        return std::nullopt;
    return cleaned;
}

size_t qHash(const DiscoveredHost &host, size_t seed)
{
    seed = qHash(host.ipAddress, seed);
    seed = hashing::optional(host.macAddress, seed);
    seed = hashing::optional(host.hostname, seed);
    seed = qHash(host.bonjourNames, seed);
    seed = hashing::unordered(host.services, seed);
    seed = hashing::unordered(host.openPorts, seed);
    seed = hashing::optional(host.vendor, seed);
    return qHashMulti(seed, host.isGateway, host.isLocalHost, host.lastSeen);
}

QString Device::detectedName() const
{
    if (host.isLocalHost)
        return QStringLiteral("Cet ordinateur");
    if (const auto bonjour = host.preferredBonjourName(); bonjour && !text::isAllNumeric(*bonjour))
        return *bonjour;
    if (const auto hostname = host.cleanedHostname())
        return humanizedHostname(*hostname);
    if (host.isGateway)
        return QStringLiteral("Passerelle réseau");

    const QStringList pieces = host.ipAddress.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QString suffix = pieces.isEmpty() ? host.ipAddress : pieces.last();
    return category.displayName() + QStringLiteral(" · ") + suffix;
}

QString Device::displayName() const
{
    if (customName && !customName->isEmpty())
        return *customName;
    return detectedName();
}

size_t qHash(const Device &device, size_t seed)
{
    seed = qHash(device.host, seed);
    seed = qHash(device.category, seed);
    seed = qHash(device.power, seed);
    seed = qHash(device.isDemo, seed);
    return hashing::optional(device.customName, seed);
}

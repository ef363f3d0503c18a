#include "updates/UpdateChannel.h"

#include "updates/UpdateUrlPolicy.h"

#include "BuildInfo.h"

#include <QCoreApplication>

#include <mutex>

namespace ombrevalte::updates {

QStringList UpdateLaunchOptions::arguments()
{
    static std::once_flag once;
    static QStringList captured;
    std::call_once(once, [] {
        if (QCoreApplication::instance())
            captured = QCoreApplication::arguments();
    });
    return captured;
}

UpdateBundleInfo UpdateBundleInfo::fromBuild()
{
    return {QString::fromUtf8(buildinfo::displayName), QString::fromUtf8(buildinfo::version)};
}

UpdateChannel::UpdateChannel(QStringList arguments, UpdateBundleInfo bundle, QString defaultSiteURL)
    : m_arguments(std::move(arguments)), m_bundle(std::move(bundle)),
      m_defaultSiteURL(std::move(defaultSiteURL))
{}

UpdateChannel UpdateChannel::fromProcess()
{
    return UpdateChannel(UpdateLaunchOptions::arguments());
}

QString UpdateChannel::defaultSiteURLString()
{
    return QString::fromUtf8(buildinfo::softwarePageURL);
}

std::optional<QString> UpdateChannel::prefixValue(const QString &prefix) const
{
    // "--option=value" or "--option value", whichever comes first; the program path is no option,
    // and a bare option that ends the list has no value.
    const QString bare = prefix.chopped(1);
    for (qsizetype index = 1; index < m_arguments.size(); ++index) {
        const QString &argument = m_arguments.at(index);
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
        if (argument == bare)
            return index + 1 < m_arguments.size() ? std::optional<QString>(m_arguments.at(index + 1))
                                                  : std::nullopt;
    }
    return std::nullopt;
}

QString UpdateChannel::appName() const
{
    const auto value = prefixValue(QStringLiteral("--app-name="));
    return value && !value->isEmpty() ? *value : QStringLiteral("ombrevalte");
}

QString UpdateChannel::siteURLString() const
{
    const auto value = prefixValue(QStringLiteral("--site-url="));
    QString site = value && !value->isEmpty() ? *value : m_defaultSiteURL;
    if (!site.endsWith(u'/'))
        site.append(u'/');
    return site;
}

QString UpdateChannel::currentVersionText() const
{
    const auto value = prefixValue(QStringLiteral("--current-version="));
    if (value && !value->isEmpty())
        return *value;
    return m_bundle.shortVersion.value_or(QStringLiteral("3.0.0"));
}

QString UpdateChannel::appDisplayName() const
{
    return m_bundle.name.value_or(QStringLiteral("Ombrevalte"));
}

std::optional<QUrl> UpdateChannel::activeFeedURL() const
{
    std::optional<QUrl> url;
    if (const auto option = prefixValue(QStringLiteral("--update-url=")))
        url = parseURL(*option);
    if (!url)
        url = parseURL(siteURLString() + appName() + QStringLiteral("-version.json"));
    // Only https, or http to this machine: anything else is no address at all,
    // never a fall-back to another server.
    if (url && !isAllowedUpdateURL(*url))
        return std::nullopt;
    return url;
}

bool UpdateChannel::hasFlag(const QString &flag) const
{
    return m_arguments.contains(flag);
}

} // namespace ombrevalte::updates

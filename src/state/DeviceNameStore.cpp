#include "state/DeviceNameStore.h"

#include <QSettings>
#include <QVariantMap>

namespace {

QHash<QString, QString> readNames(const QSettings &settings)
{
    const QVariant stored = settings.value(QLatin1String(DeviceNameStore::preferenceKey));
    if (stored.typeId() != QMetaType::QVariantMap && stored.typeId() != QMetaType::QVariantHash)
        return {};
    QHash<QString, QString> names;
    const QVariantMap map = stored.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return {};
        names.insert(it.key(), it.value().toString());
    }
    return names;
}

} // namespace

DeviceNameStore::DeviceNameStore(QSettings &settings) : settings_(settings), names_(readNames(settings)) {}

std::optional<QString> DeviceNameStore::macKey(const HostKey &host)
{
    if (!host.macAddress)
        return std::nullopt;
    QString digits = *host.macAddress;
    digits.remove(QLatin1Char(':'));
    digits.remove(QLatin1Char('-'));
    digits = digits.toUpper();
    if (digits.size() != 12)
        return std::nullopt;
    for (QChar c : digits) {
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
        if (!hex)
            return std::nullopt;
    }
    return QStringLiteral("mac:") + digits;
}

QString DeviceNameStore::ipKey(const HostKey &host)
{
    return QStringLiteral("ip:") + host.ipAddress;
}

std::optional<QString> DeviceNameStore::name(const HostKey &host) const
{
    const auto &all = names();
    if (const auto mac = macKey(host)) {
        if (const auto it = all.constFind(*mac); it != all.cend())
            return *it;
    }
    if (const auto it = all.constFind(ipKey(host)); it != all.cend())
        return *it;
    return std::nullopt;
}

void DeviceNameStore::set(const std::optional<QString> &name, const HostKey &host)
{
    const QString trimmed = name.value_or(QString()).trimmed();
    const auto mac = macKey(host);
    const QString ip = ipKey(host);
    auto &dictionary = working();
    if (!trimmed.isEmpty()) {
        if (mac) {
            dictionary.insert(*mac, trimmed);
            dictionary.remove(ip);
        } else {
            dictionary.insert(ip, trimmed);
        }
    } else {
        if (mac)
            dictionary.remove(*mac);
        dictionary.remove(ip);
    }
    save();
}

void DeviceNameStore::migrateAliases(const QList<HostKey> &hosts)
{
    auto &dictionary = working();
    bool moved = false;
    for (const HostKey &host : hosts) {
        const auto mac = macKey(host);
        if (!mac || dictionary.contains(*mac))
            continue;
        const QString ip = ipKey(host);
        const auto it = dictionary.constFind(ip);
        if (it == dictionary.cend())
            continue;
        const QString value = *it;
        dictionary.remove(ip);
        dictionary.insert(*mac, value);
        moved = true;
    }
    if (moved)
        save();
}

void DeviceNameStore::detach()
{
    if (!detached_)
        scratch_ = names_;
    detached_ = true;
}

void DeviceNameStore::reattach()
{
    detached_ = false;
    scratch_.clear();
}

void DeviceNameStore::save()
{
    if (detached_)
        return;
    QVariantMap map;
    for (auto it = names_.cbegin(); it != names_.cend(); ++it)
        map.insert(it.key(), it.value());
    settings_.setValue(QLatin1String(preferenceKey), map);
    settings_.sync();
}

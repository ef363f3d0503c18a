#include "state/DeviceNameStore.h"

#include "state/PreferencesFile.h"

#include <QSettings>

#include <algorithm>

namespace {

QVariantMap storedDictionary(const QSettings &settings)
{
    const QVariant stored = settings.value(QLatin1String(DeviceNameStore::preferenceKey));
    if (stored.typeId() != QMetaType::QVariantMap && stored.typeId() != QMetaType::QVariantHash)
        return {};
    return stored.toMap();
}

bool isName(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

// The usable entries; an entry that is not text is skipped, never the whole dictionary.
QHash<QString, QString> namesIn(const QVariantMap &dictionary)
{
    QHash<QString, QString> names;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (isName(it.value()))
            names.insert(it.key(), it.value().toString());
    }
    return names;
}

QVariantMap toDictionary(const QHash<QString, QString> &names)
{
    QVariantMap dictionary;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        dictionary.insert(it.key(), it.value());
    return dictionary;
}

bool hasName(const QVariantMap &dictionary, const QString &key)
{
    const auto it = dictionary.constFind(key);
    return it != dictionary.cend() && isName(*it);
}

} // namespace

DeviceNameStore::DeviceNameStore(QSettings &settings)
    : m_settings(settings), m_names(namesIn(storedDictionary(settings)))
{}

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
    commit([&](QVariantMap &dictionary) {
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
        return true;
    });
}

void DeviceNameStore::migrateAliases(const QList<HostKey> &hosts)
{
    // Most calls have nothing to move: decide on what is known before touching the preferences.
    const auto movable = [&hosts](const auto &hasNameAt) {
        return std::any_of(hosts.cbegin(), hosts.cend(), [&](const HostKey &host) {
            const auto mac = macKey(host);
            return mac && !hasNameAt(*mac) && hasNameAt(ipKey(host));
        });
    };
    if (!movable([this](const QString &key) { return names().contains(key); }))
        return;
    commit([&](QVariantMap &dictionary) {
        bool moved = false;
        for (const HostKey &host : hosts) {
            const auto mac = macKey(host);
            const QString ip = ipKey(host);
            if (!mac || hasName(dictionary, *mac) || !hasName(dictionary, ip))
                continue;
            dictionary.insert(*mac, dictionary.take(ip));
            moved = true;
        }
        return moved;
    });
}

void DeviceNameStore::detach()
{
    if (!m_detached)
        m_scratch = m_names;
    m_detached = true;
}

void DeviceNameStore::reattach()
{
    m_detached = false;
    m_scratch.clear();
}

void DeviceNameStore::commit(const Change &change)
{
    if (m_detached) {
        QVariantMap scratch = toDictionary(m_scratch);
        change(scratch);
        m_scratch = namesIn(scratch);
        return;
    }
    // The freshest dictionary is read under the preferences' lock, so that what other instances
    // renamed meanwhile stays. When the file cannot take the result, it still holds for the session.
    QVariantMap dictionary;
    prefs::update(m_settings, [&](QSettings &settings) {
        dictionary = storedDictionary(settings);
        if (change(dictionary))
            settings.setValue(QLatin1String(preferenceKey), dictionary);
    });
    m_names = namesIn(dictionary);
}

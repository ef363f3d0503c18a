#pragma once

#include "model/DiscoveredHost.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QSettings;

// Custom device names, kept in the user's preferences under one dictionary. A name is keyed by the
// host's hardware address when one is known ("mac:" + twelve upper-case hex digits) and by its IPv4
// address otherwise ("ip:" + address), so it follows a device whose address changes.
//
// Several instances of the application may share the preferences: every change re-reads the stored
// dictionary under the preferences' lock and changes only its own entries, so nobody's renames are lost.
// Stored entries that are not text are ignored and left as they are.
//
// While the demonstration runs the store is "detached": renames and re-keying act on a scratch copy
// that is dropped when the demonstration ends, so the demonstration never writes preferences.
class DeviceNameStore {
public:
    // What the store needs to know of a host.
    struct HostKey {
        QString ipAddress;
        std::optional<QString> macAddress;
    };

    static HostKey keyOf(const DiscoveredHost &host) { return HostKey{host.ipAddress, host.macAddress}; }

    static constexpr const char *preferenceKey = "ombrevalte.deviceNames.v1";

    explicit DeviceNameStore(QSettings &settings);

    std::optional<QString> name(const HostKey &host) const;
    void set(const std::optional<QString> &name, const HostKey &host);
    void migrateAliases(const QList<HostKey> &hosts);

    void detach();
    void reattach();
    bool isDetached() const { return m_detached; }

    // The key rules, exposed for the tests and the rename sheet.
    static std::optional<QString> macKey(const HostKey &host);
    static QString ipKey(const HostKey &host);

    // The whole working dictionary (the stored one, or the scratch copy while detached).
    const QHash<QString, QString> &names() const { return m_detached ? m_scratch : m_names; }

private:
    // Applies `change` to the freshest dictionary; it returns whether it changed anything.
    using Change = std::function<bool(QVariantMap &)>;
    void commit(const Change &change);

    QSettings &m_settings;
    QHash<QString, QString> m_names;
    QHash<QString, QString> m_scratch;
    bool m_detached = false;
};

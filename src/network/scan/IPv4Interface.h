#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace ombrevalte {

// The interface a scan covers. Identity is `name`; equality covers every field.
struct IPv4Interface {
    QString name;
    QString address;
    QString netmask;
    QString networkAddress;
    QString broadcastAddress;
    int prefixLength = 0;
    int totalHostCount = 0;
    bool isLimited = false; // more than `maxScannedHosts` usable addresses

    static constexpr int maxScannedHosts = 512;

    // Builds the record from an address and netmask in host order, or nothing when the
    // netmask is zero or leaves no usable host address (/31, /32).
    static std::optional<IPv4Interface> make(const QString &name, quint32 address, quint32 netmask);

    friend bool operator==(const IPv4Interface &, const IPv4Interface &) = default;
};

} // namespace ombrevalte

Q_DECLARE_METATYPE(ombrevalte::IPv4Interface)

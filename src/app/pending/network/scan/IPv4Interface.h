#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace ombrevalte {

// The interface a scan covers. Identity is `name`; equality covers every field.
struct IPv4Interface
{
    QString name;
    QString address;
    QString netmask;
    QString networkAddress;
    QString broadcastAddress;
    int prefixLength = 0;
    int totalHostCount = 0;
    bool isLimited = false; // more than `maxScannedHosts` usable addresses

    static constexpr int maxScannedHosts = 512;


    friend bool operator==(const IPv4Interface &, const IPv4Interface &) = default;
};

} // namespace ombrevalte

Q_DECLARE_METATYPE(ombrevalte::IPv4Interface)

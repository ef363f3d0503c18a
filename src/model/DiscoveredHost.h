#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Everything a scan learned about one IPv4 address.
struct DiscoveredHost {
    QString ipAddress;                 // dotted IPv4; the identity
    std::optional<QString> macAddress; // upper-case pairs joined by ":"
    std::optional<QString> hostname;   // reverse DNS name
    QStringList bonjourNames;          // as received, each once, in merge order
    QSet<QString> services;            // Bonjour service types
    QSet<int> openPorts;               // TCP ports found open
    std::optional<QString> vendor;     // maker from the hardware-address table
    bool isGateway = false;
    bool isLocalHost = false;
    QDateTime lastSeen; // set by whoever merges information; the model never reads a clock

    const QString &id() const { return ipAddress; }

    // Strips white space, one ".local"-style ending, DNS-SD escapes and edge punctuation.
    static QString cleanBonjourName(const QString &name);
    // Shortest non-empty cleaned Bonjour name; the earliest among equals.
    std::optional<QString> preferredBonjourName() const;
    // Cleaned host name, unless empty or "localhost".
    std::optional<QString> cleanedHostname() const;

    bool operator==(const DiscoveredHost &) const = default;
};

size_t qHash(const DiscoveredHost &host, size_t seed = 0);

Q_DECLARE_METATYPE(DiscoveredHost)

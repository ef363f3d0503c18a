#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

#include <optional>

// One Bonjour service instance, resolved or still resolving.
struct BonjourService {
    QString name;
    QString type;
    QString domain;
    std::optional<QString> ipAddress; // private IPv4 address found by resolution
    std::optional<int> port;          // only when resolution gave one greater than 0

    // Identity inside the Bonjour browser: name|type|domain.
    QString key() const { return name + QLatin1Char('|') + type + QLatin1Char('|') + domain; }

    bool operator==(const BonjourService &) const = default;
};

size_t qHash(const BonjourService &service, size_t seed = 0);

Q_DECLARE_METATYPE(BonjourService)

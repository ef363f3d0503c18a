#pragma once

#include "model/DeviceCategory.h"
#include "model/DiscoveredHost.h"
#include "model/PowerEstimate.h"

#include <QMetaType>
#include <QString>

#include <optional>

// A host as the interface shows it: what it is, what it draws, what the user calls it.
struct Device {
    DiscoveredHost host;
    DeviceCategory category;
    PowerEstimate power;
    bool isDemo = false;
    std::optional<QString> customName;

    // Lists and selections identify a device by its address alone.
    const QString &id() const { return host.ipAddress; }

    // Never empty: this computer, a Bonjour name, the host name, the gateway text,
    // or the category label with the last byte of the address.
    QString detectedName() const;
    // The custom name exactly as stored when not empty, else the detected name.
    QString displayName() const;

    bool operator==(const Device &other) const
    {
        return host == other.host && category == other.category && power == other.power &&
               isDemo == other.isDemo && customName == other.customName;
    }
};

size_t qHash(const Device &device, size_t seed = 0);

Q_DECLARE_METATYPE(Device)

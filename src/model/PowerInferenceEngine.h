#pragma once

#include "model/Device.h"
#include "model/DeviceCategory.h"
#include "model/DiscoveredHost.h"
#include "model/PowerEstimate.h"

#include <QHash>
#include <QStringList>

// Turns the signals a scan gathered for one host into a category, a confidence with its
// reasons, and a power estimate. Stateless and pure: no clock, no input or output.
class PowerInferenceEngine {
public:
    struct CategoryResult {
        DeviceCategory category;
        QStringList reasons;   // the winner's reasons, in the order they were added
        double confidence = 0; // 0.18 for the fallback, else 0.22 to 0.95

        bool operator==(const CategoryResult &) const = default;
    };

    // Weighs Bonjour services, names, maker, open ports and the gateway/local flags.
    static CategoryResult inferCategory(const DiscoveredHost &host);

    // The device for a host: category, profile, average with its range, and French rationale.
    // The custom name is left absent for the caller to fill in.
    static Device infer(const DiscoveredHost &host, bool isDemo);

    // Typical draw per category.
    static const QHash<DeviceCategory, PowerProfile> &profiles();
};

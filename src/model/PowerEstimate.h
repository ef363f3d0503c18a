#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QStringList>

// Typical draw of one category of device.
struct PowerProfile {
    double activeWatts = 0;
    double standbyWatts = 0;
    double dutyCycle = 0; // fraction of time in use, 0 to 1

    bool operator==(const PowerProfile &) const = default;
};

// Estimated consumption of one device.
struct PowerEstimate {
    double activeWatts = 0;
    double standbyWatts = 0;
    double dutyCycle = 0;
    double averageWatts = 0;
    double lowWatts = 0;   // never negative
    double highWatts = 0;  // never below the average
    double confidence = 0; // 0 to 0.97
    QStringList rationale; // French sentences, in display order

    bool operator==(const PowerEstimate &) const = default;
};

inline size_t qHash(const PowerProfile &profile, size_t seed = 0)
{
    return qHashMulti(seed, profile.activeWatts, profile.standbyWatts, profile.dutyCycle);
}

inline size_t qHash(const PowerEstimate &estimate, size_t seed = 0)
{
    return qHashMulti(seed, estimate.activeWatts, estimate.standbyWatts, estimate.dutyCycle,
                      estimate.averageWatts, estimate.lowWatts, estimate.highWatts, estimate.confidence,
                      estimate.rationale);
}

Q_DECLARE_METATYPE(PowerProfile)
Q_DECLARE_METATYPE(PowerEstimate)

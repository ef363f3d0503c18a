#pragma once
// The demonstration's devices as the views receive them, and small device builders for edge cases.

#include "model/Device.h"
#include "model/PowerInferenceEngine.h"
#include "state/DemoData.h"

#include <QDateTime>
#include <QList>

namespace testdevices {

inline QList<Device> demonstration()
{
    QList<Device> devices;
    const auto snapshot = DemoData::make(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
    for (const DiscoveredHost &host : snapshot.hosts)
        devices << PowerInferenceEngine::infer(host, true);
    return devices;
}

inline Device demo(const QString &address)
{
    for (const Device &d : demonstration()) {
        if (d.id() == address)
            return d;
    }
    return Device{};
}

// A device with only what a test sets.
inline Device plain(const QString &address, double watts, DeviceCategory category = DeviceCategory::unknown)
{
    Device d;
    d.host.ipAddress = address;
    d.category = category;
    d.power.averageWatts = watts;
    d.power.lowWatts = watts;
    d.power.highWatts = watts;
    d.power.activeWatts = watts;
    d.power.standbyWatts = watts;
    d.power.confidence = 0.5;
    return d;
}

} // namespace testdevices

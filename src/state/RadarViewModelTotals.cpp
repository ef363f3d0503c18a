#include "state/RadarViewModel.h"

// Totals over every published device (filters never change them): counts, power, energy, confidence
// and the largest consumers.

#include <algorithm>
#include <cmath>

int RadarViewModel::count(std::optional<DeviceFamily> family) const
{
    if (!family)
        return int(m_devices.size());
    return int(std::count_if(m_devices.cbegin(), m_devices.cend(),
                             [&](const Device &d) { return d.category.family() == *family; }));
}

namespace {

double sumOfWatts(const QList<Device> &devices, double PowerEstimate::*watts)
{
    double total = 0;
    for (const Device &device : devices)
        total += device.power.*watts;
    return total;
}

} // namespace

double RadarViewModel::totalAverageWatts() const
{
    return sumOfWatts(m_devices, &PowerEstimate::averageWatts);
}

double RadarViewModel::totalLowWatts() const
{
    return sumOfWatts(m_devices, &PowerEstimate::lowWatts);
}

double RadarViewModel::totalHighWatts() const
{
    return sumOfWatts(m_devices, &PowerEstimate::highWatts);
}

double RadarViewModel::monthlyEnergyKWh() const
{
    double total = 0;
    for (const Device &device : m_devices)
        total += device.power.averageWatts * 24 * 30 / 1000;
    return total;
}

double RadarViewModel::annualEnergyKWh() const
{
    double total = 0;
    for (const Device &device : m_devices)
        total += device.power.averageWatts * 24 * 365 / 1000;
    return total;
}

double RadarViewModel::averageConfidence() const
{
    if (m_devices.isEmpty())
        return 0;
    double total = 0;
    for (const Device &device : m_devices)
        total += device.power.confidence;
    return total / double(m_devices.size());
}

QList<Device> RadarViewModel::topConsumers(qsizetype limit) const
{
    QList<Device> sorted = m_devices;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Device &a, const Device &b) {
        return a.power.averageWatts > b.power.averageWatts;
    });
    return sorted.first(std::clamp<qsizetype>(limit, 0, sorted.size()));
}

double RadarViewModel::shareOfTotal(const Device &device) const
{
    const double watts = device.power.averageWatts;
    const double total = totalAverageWatts();
    if (std::isnan(watts) || std::isnan(total))
        return 0;
    const double share = watts / std::max(1.0, total);
    if (std::isnan(share))
        return watts > 0 ? 1.0 : 0.0; // an endless draw over an endless total
    return std::clamp(share, 0.0, 1.0);
}

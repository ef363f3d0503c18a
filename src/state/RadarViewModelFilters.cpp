#include "state/RadarViewModel.h"

// Sort options, the search and family filters, and the sorted, filtered list the grid and the radar show.

#include "model/IPv4Address.h"

#include <QCollator>

#include <algorithm>

namespace devicesort {

QString rawValue(DeviceSort sort)
{
    switch (sort) {
    case DeviceSort::name:
        return QStringLiteral("name");
    case DeviceSort::category:
        return QStringLiteral("category");
    case DeviceSort::ip:
        return QStringLiteral("ip");
    case DeviceSort::power:
        break;
    }
    return QStringLiteral("power");
}

const QList<DeviceSort> &allCases()
{
    static const QList<DeviceSort> cases{DeviceSort::power, DeviceSort::name, DeviceSort::category,
                                         DeviceSort::ip};
    return cases;
}

std::optional<DeviceSort> fromRawValue(const QString &raw)
{
    for (DeviceSort sort : allCases()) {
        if (raw == rawValue(sort))
            return sort;
    }
    return std::nullopt;
}

} // namespace devicesort

namespace {

QString searchTextOf(const Device &device)
{
    QStringList services(device.host.services.cbegin(), device.host.services.cend());
    QStringList ports;
    for (int port : device.host.openPorts)
        ports << QString::number(port);
    const QStringList parts{
        device.displayName(),
        device.host.ipAddress,
        device.host.macAddress.value_or(QString()),
        device.host.hostname.value_or(QString()),
        device.host.vendor.value_or(QString()),
        device.category.displayName(),
        services.join(QLatin1Char(' ')),
        ports.join(QLatin1Char(' ')),
    };
    return parts.join(QLatin1Char(' ')).toLower();
}

const QCollator &nameCollator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::French, QLocale::France));
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

void RadarViewModel::setSearchText(const QString &text)
{
    m_searchText = text;
    publish();
}

void RadarViewModel::setSelectedFamily(std::optional<DeviceFamily> family)
{
    m_selectedFamily = family;
    publish();
}

void RadarViewModel::setSortOption(DeviceSort sort)
{
    m_sortOption = sort;
    publish();
}

bool RadarViewModel::sortsBefore(const Device &a, const Device &b) const
{
    auto byName = [](const Device &x, const Device &y) {
        return nameCollator().compare(x.displayName(), y.displayName()) < 0;
    };
    switch (m_sortOption) {
    case DeviceSort::power:
        if (a.power.averageWatts != b.power.averageWatts)
            return a.power.averageWatts > b.power.averageWatts;
        return byName(a, b);
    case DeviceSort::name:
        return byName(a, b);
    case DeviceSort::category: {
        const QString la = a.category.displayName();
        const QString lb = b.category.displayName();
        if (la == lb)
            return byName(a, b);
        return la.toUcs4() < lb.toUcs4();
    }
    case DeviceSort::ip:
        return ipv4::numericValue(a.host.ipAddress) < ipv4::numericValue(b.host.ipAddress);
    }
    return false;
}

QList<Device> RadarViewModel::filteredDevices() const
{
    const QString query = m_searchText.trimmed().toLower();
    QList<Device> kept;
    for (const Device &device : m_devices) {
        if (m_selectedFamily && device.category.family() != *m_selectedFamily)
            continue;
        if (!query.isEmpty() && !searchTextOf(device).contains(query))
            continue;
        kept << device;
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [this](const Device &a, const Device &b) { return sortsBefore(a, b); });
    return kept;
}

bool RadarViewModel::hasActiveFilters() const
{
    return m_selectedFamily.has_value() || !m_searchText.trimmed().isEmpty();
}

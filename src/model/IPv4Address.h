#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <algorithm>

// Numeric order and the private-range test for dotted IPv4 address texts.
namespace ipv4 {

// The address as a host-order number, first octet most significant; 0 when the text does not parse.
quint32 numericValue(const QString &address);

// 10/8, 172.16/12 and 192.168/16.
bool isPrivate(quint32 address);
// False for text that does not parse as dotted IPv4.
bool isPrivate(const QString &address);

// Stable ascending sort by the numeric value of the address that addressOf gives for each item.
template <typename T, typename AddressOf> void sortByNumericAddress(QList<T> &items, AddressOf addressOf)
{
    std::stable_sort(items.begin(), items.end(), [&addressOf](const T &a, const T &b) {
        return numericValue(addressOf(a)) < numericValue(addressOf(b));
    });
}

} // namespace ipv4

#include "network/scan/IPv4Interface.h"

#include "network/scan/Ipv4.h"

#include <bit>

namespace ombrevalte {

std::optional<IPv4Interface> IPv4Interface::make(const QString &name, quint32 address, quint32 netmask)
{
    if (netmask == 0)
        return std::nullopt;
    const quint32 network = address & netmask;
    const quint32 broadcast = address | ~netmask;
    if (broadcast - network < 2) // /31 and /32 leave no usable host
        return std::nullopt;

    IPv4Interface result;
    result.name = name;
    result.address = ipv4String(address);
    result.netmask = ipv4String(netmask);
    result.networkAddress = ipv4String(network);
    result.broadcastAddress = ipv4String(broadcast);
    result.prefixLength = std::popcount(netmask);
    result.totalHostCount = int(broadcast - network - 1);
    result.isLimited = result.totalHostCount > maxScannedHosts;
    return result;
}

} // namespace ombrevalte

// Feeds arbitrary bytes to every text parser of the scan engine. None may crash, hang or
// return an entry that breaks the forms the engine relies on.
#include "network/scan/ARPCache.h"
#include "network/scan/Ipv4.h"
#include "network/scan/NetworkInterfaceReader.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

using namespace ombrevalte;

namespace {

void checkSnapshot(const ArpSnapshot &snapshot)
{
    static const QRegularExpression hardware(QStringLiteral("^[0-9A-F]{2}(:[0-9A-F]{2}){5}$"));
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        if (!parseIPv4(it.key()) || !hardware.match(it.value()).hasMatch() ||
            it.value() == QLatin1String("FF:FF:FF:FF:FF:FF"))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkSnapshot(ARPCache::parse(QString::fromUtf8(bytes)));
    checkSnapshot(ARPCache::parseProcNetArp(bytes));
    const auto routes = NetworkInterfaceReader::parseRouteTable(bytes);
    for (const auto &route : routes) {
        if (const auto gateway = NetworkInterfaceReader::defaultGateway(routes, route.interfaceName)) {
            if (!parseIPv4(*gateway))
                std::abort();
        }
    }
    NetworkInterfaceReader::normalizeHardwareAddress(QString::fromUtf8(bytes));
    return 0;
}

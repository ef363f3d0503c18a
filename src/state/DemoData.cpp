#include "state/DemoData.h"

namespace DemoData {

namespace {

DiscoveredHost host(const char *ip, const char *mac, const char *hostname, const char *bonjourName,
                    QSet<QString> services, QSet<int> ports, const char *vendor, const QDateTime &now)
{
    DiscoveredHost h;
    h.ipAddress = QString::fromUtf8(ip);
    h.macAddress = QString::fromUtf8(mac);
    if (hostname)
        h.hostname = QString::fromUtf8(hostname);
    if (bonjourName)
        h.bonjourNames = {QString::fromUtf8(bonjourName)};
    h.services = std::move(services);
    h.openPorts = std::move(ports);
    if (vendor)
        h.vendor = QString::fromUtf8(vendor);
    h.lastSeen = now;
    return h;
}

} // namespace

Snapshot make(const QDateTime &now)
{
    Snapshot snapshot;
    snapshot.hosts = {
        host("192.168.1.1", "24:5A:4C:11:22:33", "Freebox-Server", "Freebox Server",
             {"_http._tcp", "_https._tcp"}, {80, 443}, nullptr, now),
        host("192.168.1.18", "3C:D9:2B:7A:11:04", "HP-OfficeJet-Pro", nullptr, {"_ipp._tcp", "_printer._tcp"},
             {631, 9100}, "HP", now),
        host("192.168.1.24", "8C:77:12:AA:10:01", "Salon-TV", "Samsung Smart TV",
             {"_airplay._tcp", "_googlecast._tcp", "_http._tcp"}, {7000, 8009}, "Samsung", now),
        host("192.168.1.25", "3C:22:FB:44:20:9C", "AppleTV-Salon", "Apple TV Salon",
             {"_airplay._tcp", "_companion-link._tcp", "_sleep-proxy._udp"}, {7000}, "Apple", now),
        host("192.168.1.28", "58:BD:A3:91:47:02", "Nintendo-Switch", nullptr, {"_http._tcp"}, {80},
             "Nintendo", now),
        host("192.168.1.32", "3C:22:FB:19:AB:77", "MacBook-Pro-de-Orvandel", "MacBook Pro de Orvandel",
             {"_companion-link._tcp", "_ssh._tcp", "_smb._tcp"}, {22, 445, 548}, "Apple", now),
        host("192.168.1.36", "5C:AA:FD:23:8B:41", "Sonos-One-Cuisine", "Sonos One Cuisine",
             {"_sonos._tcp", "_raop._tcp", "_spotify-connect._tcp"}, {1400}, "Sonos", now),
        host("192.168.1.41", "D0:81:7A:55:0C:BE", "iPhone-de-Orvandel", nullptr, {"_companion-link._tcp"},
             {62078}, "Apple", now),
        host("192.168.1.50", "B8:27:EB:12:34:56", "homeassistant", "Home Assistant",
             {"_http._tcp", "_esphomelib._tcp"}, {80, 1883, 8123}, "Raspberry Pi", now),
        host("192.168.1.67", "24:0A:C4:FE:DC:BA", nullptr, nullptr, {"_http._tcp"}, {80}, "Espressif", now),
    };
    snapshot.hosts.first().isGateway = true;

    auto &iface = snapshot.interface;
    iface.name = QStringLiteral("en0");
    iface.address = QStringLiteral("192.168.1.23");
    iface.netmask = QStringLiteral("255.255.255.0");
    iface.networkAddress = QStringLiteral("192.168.1.0");
    iface.broadcastAddress = QStringLiteral("192.168.1.255");
    iface.prefixLength = 24;
    iface.totalHostCount = 254;
    iface.isLimited = false;

    snapshot.gateway = QStringLiteral("192.168.1.1");
    return snapshot;
}

} // namespace DemoData

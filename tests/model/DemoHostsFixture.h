#pragma once

#include "model/DiscoveredHost.h"

#include <QList>

// The ten hosts of the demonstration home network, as a scan would have merged them.
// All share one lastSeen moment, given by the caller.
inline QList<DiscoveredHost> demoHostsFixture(const QDateTime &seen)
{
    auto host = [&seen](const char *ip, const char *mac, std::optional<QString> hostname, QStringList bonjour,
                        QSet<QString> services, QSet<int> ports, std::optional<QString> vendor) {
        DiscoveredHost h;
        h.ipAddress = QString::fromLatin1(ip);
        h.macAddress = QString::fromLatin1(mac);
        h.hostname = std::move(hostname);
        h.bonjourNames = std::move(bonjour);
        h.services = std::move(services);
        h.openPorts = std::move(ports);
        h.vendor = std::move(vendor);
        h.lastSeen = seen;
        return h;
    };
    QList<DiscoveredHost> hosts{
        host("192.168.1.1", "24:5A:4C:11:22:33", "Freebox-Server", {"Freebox Server"},
             {"_http._tcp", "_https._tcp"}, {80, 443}, std::nullopt),
        host("192.168.1.18", "3C:D9:2B:7A:11:04", "HP-OfficeJet-Pro", {}, {"_ipp._tcp", "_printer._tcp"},
             {631, 9100}, "HP"),
        host("192.168.1.24", "8C:77:12:AA:10:01", "Salon-TV", {"Samsung Smart TV"},
             {"_airplay._tcp", "_googlecast._tcp", "_http._tcp"}, {7000, 8009}, "Samsung"),
        host("192.168.1.25", "3C:22:FB:44:20:9C", "AppleTV-Salon", {"Apple TV Salon"},
             {"_airplay._tcp", "_companion-link._tcp", "_sleep-proxy._udp"}, {7000}, "Apple"),
        host("192.168.1.28", "58:BD:A3:91:47:02", "Nintendo-Switch", {}, {"_http._tcp"}, {80}, "Nintendo"),
        host("192.168.1.32", "3C:22:FB:19:AB:77", "MacBook-Pro-de-Orvandel", {"MacBook Pro de Orvandel"},
             {"_companion-link._tcp", "_ssh._tcp", "_smb._tcp"}, {22, 445, 548}, "Apple"),
        host("192.168.1.36", "5C:AA:FD:23:8B:41", "Sonos-One-Cuisine", {"Sonos One Cuisine"},
             {"_sonos._tcp", "_raop._tcp", "_spotify-connect._tcp"}, {1400}, "Sonos"),
        host("192.168.1.41", "D0:81:7A:55:0C:BE", "iPhone-de-Orvandel", {}, {"_companion-link._tcp"}, {62078},
             "Apple"),
        host("192.168.1.50", "B8:27:EB:12:34:56", "homeassistant", {"Home Assistant"},
             {"_http._tcp", "_esphomelib._tcp"}, {80, 1883, 8123}, "Raspberry Pi"),
        host("192.168.1.67", "24:0A:C4:FE:DC:BA", std::nullopt, {}, {"_http._tcp"}, {80}, "Espressif"),
    };
    hosts.first().isGateway = true;
    return hosts;
}

#pragma once

#include "state/WiFiControl.h"

#include <functional>

// Wi-Fi state set by the test, and the commands the views gave, counted. `publish` announces a change
// the test made; the commands change nothing by themselves, except as the test's `onJoin` says.
class FakeWiFiControl : public WiFiControl {
public:
    bool hasWiFiInterface() const override { return interface; }
    bool isPoweredOn() const override { return poweredOn; }
    WiFiLocationStatus locationStatus() const override { return location; }
    std::optional<QString> currentSSID() const override { return ssid; }
    int currentRSSI() const override { return rssi; }
    bool currentIsSecure() const override { return secure; }
    bool isCurrent(const WiFiNetworkEntry &network) const override
    {
        return ssid && !ssid->isEmpty() && *ssid == network.ssid;
    }
    QList<WiFiNetworkEntry> networks() const override { return list; }
    bool isScanning() const override { return scanning; }
    bool isConnecting() const override { return connecting; }
    std::optional<QString> connectingSSID() const override { return joining; }
    std::optional<QString> errorMessage() const override { return error; }
    QString displayName() const override { return ssid.value_or(name); }
    std::optional<QString> statusHint() const override { return hint; }

    void refreshCurrentNetwork() override { ++refreshes; }
    WiFiRequest scan() override
    {
        ++scans;
        return scanning ? WiFiRequest::alreadyRunning : WiFiRequest::started;
    }
    WiFiRequest join(const WiFiNetworkEntry &network, std::optional<QString> password) override
    {
        joins << network;
        passwords << password;
        if (onJoin)
            return onJoin(network);
        return connecting ? WiFiRequest::alreadyRunning : WiFiRequest::started;
    }
    void dismissError() override
    {
        error.reset();
        emit changed();
    }
    void askForLocation() override { ++locationAsks; }
    void openLocationSettings() override { ++locationSettings; }
    void openWiFiSettings() override { ++wifiSettings; }

    void publish() { emit changed(); }

    bool interface = true;
    bool poweredOn = true;
    WiFiLocationStatus location = WiFiLocationStatus::authorizedAlways;
    std::optional<QString> ssid;
    int rssi = 0;
    bool secure = false;
    QList<WiFiNetworkEntry> list;
    bool scanning = false;
    bool connecting = false;
    std::optional<QString> joining;
    std::optional<QString> error;
    QString name = QStringLiteral("Réseau Wi-Fi"); // said when no network is joined
    std::optional<QString> hint;

    int refreshes = 0;
    int scans = 0;
    int locationAsks = 0;
    int locationSettings = 0;
    int wifiSettings = 0;
    QList<WiFiNetworkEntry> joins;
    QList<std::optional<QString>> passwords;
    std::function<WiFiRequest(const WiFiNetworkEntry &)> onJoin;
};

#pragma once

#include "state/WiFiControl.h"

class WiFiManager;

// The Wi-Fi pill and menu's control over the Wi-Fi manager: its state as plain values, its commands
// with what became of them. The manager outlives it.
class WiFiManagerControl final : public WiFiControl {
    Q_OBJECT
public:
    explicit WiFiManagerControl(WiFiManager &manager, QObject *parent = nullptr);

    bool hasWiFiInterface() const override;
    bool isPoweredOn() const override;
    WiFiLocationStatus locationStatus() const override;
    std::optional<QString> currentSSID() const override;
    int currentRSSI() const override;
    bool currentIsSecure() const override;
    bool isCurrent(const WiFiNetworkEntry &network) const override;
    QList<WiFiNetworkEntry> networks() const override;
    bool isScanning() const override;
    bool isConnecting() const override;
    std::optional<QString> connectingSSID() const override;
    std::optional<QString> errorMessage() const override;
    QString displayName() const override;
    std::optional<QString> statusHint() const override;

    void refreshCurrentNetwork() override;
    WiFiRequest scan() override;
    WiFiRequest join(const WiFiNetworkEntry &network, std::optional<QString> password) override;
    void dismissError() override;
    void askForLocation() override;
    void openLocationSettings() override;
    void openWiFiSettings() override;

private:
    WiFiManager &m_manager;
};

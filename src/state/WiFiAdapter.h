#pragma once

#include "state/Services.h"

#include <memory>

class WiFiManager;

// The Wi-Fi control as the view model sees it.
class WiFiAdapter : public WiFiService {
    Q_OBJECT
public:
    explicit WiFiAdapter(std::unique_ptr<WiFiManager> manager, QObject *parent = nullptr);
    ~WiFiAdapter() override;

    std::optional<QString> currentSSID() const override;
    bool isLocationAuthorized() const override;
    QList<WiFiNetworkEntry> networks() const override;
    void refreshCurrentNetwork() override;
    void scan() override;

    WiFiManager *manager() const override { return m_manager.get(); }

private:
    std::unique_ptr<WiFiManager> m_manager;
};

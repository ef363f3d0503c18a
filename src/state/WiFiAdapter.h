#pragma once

#include "state/Services.h"

#include <memory>

class WiFiManager;
class WiFiManagerControl;

// The Wi-Fi manager as the view model sees it, and as the Wi-Fi pill and menu see it through `control`.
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

    WiFiControl *control() const override;

private:
    std::unique_ptr<WiFiManager> m_manager;
    std::unique_ptr<WiFiManagerControl> m_control;
};

#include "state/WiFiAdapter.h"

#include "network/wifi/WiFiManager.h"

#include <QGuiApplication>
#include <QPointer>

WiFiAdapter::WiFiAdapter(std::unique_ptr<WiFiManager> manager, QObject *parent)
    : WiFiService(parent), manager_(std::move(manager))
{
    connect(manager_.get(), &WiFiManager::stateChanged, this, &WiFiService::changed);
    connect(manager_.get(), &WiFiManager::networksChanged, this, &WiFiService::networksChanged);
    connect(manager_.get(), &WiFiManager::interfaceRead, this, &WiFiService::interfaceRead);
    // The joined network is read again whenever the application becomes active.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, manager_.get(), [manager = manager_.get()](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                manager->handleApplicationActivated();
        });
    }
    manager_->onNetworkChanged = [self = QPointer<WiFiAdapter>(this)] {
        if (self)
            emit self->networkChanged();
    };
}

WiFiAdapter::~WiFiAdapter()
{
    manager_->onNetworkChanged = nullptr;
}

std::optional<QString> WiFiAdapter::currentSSID() const
{
    return manager_->currentSSID();
}

bool WiFiAdapter::isLocationAuthorized() const
{
    return LocationAuthorization::isAuthorized(manager_->locationStatus());
}

QList<WiFiNetworkEntry> WiFiAdapter::networks() const
{
    QList<WiFiNetworkEntry> entries;
    for (const WiFiNetwork &network : manager_->networks())
        entries << WiFiNetworkEntry{network.ssid, network.bssid, network.rssi, network.isSecure, network.channelLabel};
    return entries;
}

void WiFiAdapter::refreshCurrentNetwork()
{
    manager_->refreshCurrentNetwork();
}

void WiFiAdapter::scan()
{
    manager_->scan();
}

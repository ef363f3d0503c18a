#include "state/WiFiAdapter.h"

#include "network/wifi/WiFiManager.h"
#include "state/WiFiManagerControl.h"

#include <QGuiApplication>
#include <QPointer>

WiFiAdapter::WiFiAdapter(std::unique_ptr<WiFiManager> manager, QObject *parent)
    : WiFiService(parent), m_manager(std::move(manager)),
      m_control(std::make_unique<WiFiManagerControl>(*m_manager))
{
    connect(m_manager.get(), &WiFiManager::stateChanged, this, &WiFiService::changed);
    connect(m_manager.get(), &WiFiManager::networksChanged, this, &WiFiService::networksChanged);
    connect(m_manager.get(), &WiFiManager::interfaceRead, this, &WiFiService::interfaceRead);
    // The joined network is read again whenever the application becomes active.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, m_manager.get(),
                [manager = m_manager.get()](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        manager->handleApplicationActivated();
                });
    }
    m_manager->onNetworkChanged = [self = QPointer<WiFiAdapter>(this)] {
        if (self)
            emit self->networkChanged();
    };
}

WiFiAdapter::~WiFiAdapter()
{
    m_manager->onNetworkChanged = nullptr;
}

std::optional<QString> WiFiAdapter::currentSSID() const
{
    return m_manager->currentSSID();
}

bool WiFiAdapter::isLocationAuthorized() const
{
    return LocationAuthorization::isAuthorized(m_manager->locationStatus());
}

QList<WiFiNetworkEntry> WiFiAdapter::networks() const
{
    return m_control->networks();
}

void WiFiAdapter::refreshCurrentNetwork()
{
    m_manager->refreshCurrentNetwork();
}

void WiFiAdapter::scan()
{
    m_manager->scan();
}

WiFiControl *WiFiAdapter::control() const
{
    return m_control.get();
}

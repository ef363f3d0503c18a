#pragma once

#include "network/wifi/NetworkManagerDBus.h"

#include <QDBusMessage>
#include <QHash>
#include <QObject>

namespace NetworkManagerDBus {

// Follows one activation through NetworkManager's state signals, so that a
// quick failure is not missed between the call and the first look.
class ActivationWatch : public QObject {
    Q_OBJECT
public:
    static constexpr uint kDeviceStateFailed = 120;
    static constexpr uint kActiveStateDeactivated = 4;

    ActivationWatch(QDBusConnection bus, QString devicePath)
        : m_bus(std::move(bus)), m_devicePath(std::move(devicePath))
    {
        m_bus.connect(kService, QString(), kActiveIface, QString::fromUtf8("StateChanged"), this,
                      SLOT(onActiveStateChanged(uint, uint, QDBusMessage)));
        m_bus.connect(kService, m_devicePath, kDeviceIface, QString::fromUtf8("StateChanged"), this,
                      SLOT(onDeviceStateChanged(uint, uint, uint)));
    }
    ~ActivationWatch() override
    {
        m_bus.disconnect(kService, QString(), kActiveIface, QString::fromUtf8("StateChanged"), this,
                         SLOT(onActiveStateChanged(uint, uint, QDBusMessage)));
        m_bus.disconnect(kService, m_devicePath, kDeviceIface, QString::fromUtf8("StateChanged"), this,
                         SLOT(onDeviceStateChanged(uint, uint, uint)));
    }

    // Last state seen for each active connection, by object path.
    QHash<QString, uint> activeStates;
    std::optional<uint> deviceFailureReason;
    std::optional<uint> activeFailureReason; // why an active connection went down

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void onActiveStateChanged(uint state, uint reason, const QDBusMessage &message)
    {
        activeStates.insert(message.path(), state);
        if (state == kActiveStateDeactivated && reason != 0)
            activeFailureReason = reason;
        Q_EMIT changed();
    }
    void onDeviceStateChanged(uint newState, uint, uint reason)
    {
        if (newState == kDeviceStateFailed)
            deviceFailureReason = reason;
        Q_EMIT changed();
    }

private:
    QDBusConnection m_bus;
    QString m_devicePath;
};

} // namespace NetworkManagerDBus

#pragma once

#include "network/wifi/WiFiBackend.h"

#include <functional>

// In-process Wi-Fi service for tests and previews. Answers at once with the
// state it holds, or, while `holdScans`/`holdJoins` is set, once `release()`
// is called.
class FakeWiFiBackend final : public WiFiBackend
{
    Q_OBJECT
public:
    using WiFiBackend::WiFiBackend;

    QCoro::Task<WiFiInterfaceState> readInterface() override;
    QCoro::Task<WiFiScanOutcome> scanForNetworks() override;
    QCoro::Task<std::optional<WiFiError>> join(WiFiAccessPoint accessPoint,
                                               std::optional<QString> password) override;

    void release() { Q_EMIT released(); }
    void raiseEvent() { Q_EMIT interfaceEvent(); }

    WiFiInterfaceState state{true, true, std::nullopt, 0, false};
    WiFiScanOutcome scanOutcome;
    std::optional<WiFiError> joinError;
    // Runs when a join succeeds, before it reports; typically moves `state` to
    // the joined network.
    std::function<void(const WiFiAccessPoint &)> onJoined;
    bool holdScans = false;
    bool holdJoins = false;

    int readCount = 0;
    int scanCount = 0;
    QList<WiFiAccessPoint> joinedAccessPoints;
    // Kept only so tests can check what reached the service.
    QList<std::optional<QString>> joinPasswords;

Q_SIGNALS:
    void released();
};

#include "network/wifi/FakeWiFiBackend.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

QCoro::Task<WiFiInterfaceState> FakeWiFiBackend::readInterface()
{
    ++readCount;
    co_return WiFiInterfaceState(state);  // a copy: QCoro 0.8 moves from a returned lvalue
}

QCoro::Task<WiFiScanOutcome> FakeWiFiBackend::scanForNetworks()
{
    ++scanCount;
    QPointer<FakeWiFiBackend> self(this);
    if (holdScans)
        co_await qCoro(this, &FakeWiFiBackend::released);
    if (!self)
        co_return WiFiScanOutcome{};
    co_return WiFiScanOutcome(scanOutcome);
}

QCoro::Task<std::optional<WiFiError>> FakeWiFiBackend::join(WiFiAccessPoint accessPoint,
                                                            std::optional<QString> password)
{
    joinedAccessPoints.append(accessPoint);
    joinPasswords.append(password);
    QPointer<FakeWiFiBackend> self(this);
    if (holdJoins)
        co_await qCoro(this, &FakeWiFiBackend::released);
    if (!self)
        co_return std::nullopt;
    if (!joinError && onJoined)
        onJoined(accessPoint);
    co_return std::optional<WiFiError>(joinError);
}

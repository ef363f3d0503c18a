#include "network/wifi/fakes/FakeWiFiBackend.h"

FakeWiFiBackend::~FakeWiFiBackend()
{
    *m_alive = false;
    release();
}

void FakeWiFiBackend::release()
{
    for (std::coroutine_handle<> held : std::exchange(m_held, {}))
        held.resume();
}

QCoro::Task<WiFiInterfaceState> FakeWiFiBackend::readInterface()
{
    ++readCount;
    co_return WiFiInterfaceState(state); // a copy: QCoro 0.8 moves from a returned lvalue
}

QCoro::Task<WiFiScanOutcome> FakeWiFiBackend::scanForNetworks()
{
    ++scanCount;
    const std::shared_ptr<bool> alive = m_alive;
    if (holdScans)
        co_await Hold{this};
    if (!*alive)
        co_return WiFiScanOutcome{};
    co_return WiFiScanOutcome(scanOutcome);
}

QCoro::Task<std::optional<WiFiError>> FakeWiFiBackend::join(WiFiAccessPoint accessPoint,
                                                            std::optional<QString> password)
{
    joinedAccessPoints.append(accessPoint);
    joinPasswords.append(password);
    const std::shared_ptr<bool> alive = m_alive;
    if (holdJoins)
        co_await Hold{this};
    if (!*alive)
        co_return std::nullopt;
    if (!joinError && onJoined)
        onJoined(accessPoint);
    co_return std::optional<WiFiError>(joinError);
}

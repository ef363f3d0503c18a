#pragma once

#include "network/wifi/WiFiBackend.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

// In-process Wi-Fi service for tests and previews. Answers at once with the
// state it holds, or, while `holdScans`/`holdJoins` is set, once `release()`
// is called. Destroying it ends every held operation at once, with an empty
// answer, so none is left suspended.
class FakeWiFiBackend final : public WiFiBackend {
    Q_OBJECT
public:
    using WiFiBackend::WiFiBackend;
    ~FakeWiFiBackend() override;

    QCoro::Task<WiFiInterfaceState> readInterface() override;
    QCoro::Task<WiFiScanOutcome> scanForNetworks() override;
    QCoro::Task<std::optional<WiFiError>> join(WiFiAccessPoint accessPoint,
                                               std::optional<QString> password) override;

    // Resumes every held operation, inside this call.
    void release();
    void raiseEvent() { Q_EMIT interfaceEvent(); }
    int heldCount() const { return int(m_held.size()); }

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

private:
    struct Hold {
        FakeWiFiBackend *fake;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> handle) { fake->m_held.push_back(handle); }
        void await_resume() const {}
    };

    // False once the destructor has begun: a held operation then answers empty.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<std::coroutine_handle<>> m_held;
};

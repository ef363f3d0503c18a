#pragma once

#include "network/scan/BonjourBrowser.h"

#include <atomic>
#include <memory>

class QThread;

namespace ombrevalte {

class AvahiWorker;

// Bonjour through the Avahi daemon (its client library over the D-Bus system bus). The library
// makes blocking D-Bus calls, so it runs on a thread of its own and every call here returns at
// once: a daemon that is stopped, swapping or flooded delays only what Bonjour finds. No daemon:
// nothing is found and nothing fails. A daemon that goes away ends the current browsing; the
// next start connects again.
class AvahiBonjourBrowser final : public BonjourBrowser {
    Q_OBJECT
public:
    // How long destruction waits for the Avahi thread to end; one that is held longer by a
    // silent daemon is left to end by itself.
    static constexpr int shutDownWaitMs = 3000;

    explicit AvahiBonjourBrowser(QObject *parent = nullptr);
    ~AvahiBonjourBrowser() override;

    void startBrowsing(const QStringList &types) override;
    void stopBrowsing() override;
    void resolve(const BonjourInstance &instance) override;
    void cancelResolve(const QString &key) override;

    // Whether the Avahi thread holds a client of the daemon (as last reported by that thread).
    bool isConnected() const { return m_connected; }

private:
    template <typename Call> void post(Call call);
    void beginSession();

    std::shared_ptr<std::atomic<int>> m_currentSession = std::make_shared<std::atomic<int>>(0);
    QThread *m_thread;
    AvahiWorker *m_worker;
    int m_session = 0;
    bool m_connected = false;
};

} // namespace ombrevalte

#pragma once

#include "model/BonjourService.h"
#include "network/scan/BonjourBrowser.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace ombrevalte {

// Browses the 26 service types while a scan runs, resolves each instance to a private IPv4
// address and port (at most 64 at once) and hands every resolved service to `onUpdate`.
class BonjourDiscovery : public QObject
{
    Q_OBJECT
public:
    static const QStringList serviceTypes;
    static constexpr int maxConcurrentResolvers = 64;
    static constexpr std::chrono::milliseconds resolveTimeout{4000};

    explicit BonjourDiscovery(std::shared_ptr<BonjourBrowser> browser, QObject *parent = nullptr);
    ~BonjourDiscovery() override;

    // Every service that has an address, sorted by address text then name. Main thread.
    std::function<void(QList<BonjourService>)> onUpdate;

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // Tests shorten the 4 s resolution limit.
    void setResolveTimeout(std::chrono::milliseconds timeout) { m_resolveTimeout = timeout; }

    // For tests and diagnostics.
    int resolverCount() const { return int(m_resolvers.size()); }
    int waitingCount() const { return int(m_waiting.size()); }
    QList<BonjourService> knownServices() const { return m_services.values(); }

private:
    void registerInstance(const BonjourInstance &instance);
    void startResolver(const BonjourInstance &instance);
    void handleResolved(const QString &key, const QStringList &addresses, int port);
    void finishResolver(const QString &key);
    void startWaiting();
    void publish();

    std::shared_ptr<BonjourBrowser> m_browser;
    bool m_running = false;
    std::chrono::milliseconds m_resolveTimeout = resolveTimeout;
    QHash<QString, BonjourService> m_services;
    QHash<QString, QTimer *> m_resolvers; // key -> deadline of the resolution in progress
    QList<BonjourInstance> m_waiting;     // refused at the limit; resolved as soon as one finishes
};

} // namespace ombrevalte

#pragma once

#include "model/BonjourService.h"
#include "network/scan/BonjourBrowser.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

class QTimer;

namespace ombrevalte {

// Browses the 26 service types while a scan runs, resolves each instance to a private IPv4
// address and port (at most 64 at once) and hands the newly resolved services to `onUpdate`,
// gathered over a short interval so that a flood of announcements costs a few publications.
// One scan accepts a bounded number of instances; the rest of a flood is ignored.
class BonjourDiscovery : public QObject {
    Q_OBJECT
public:
    static const QStringList serviceTypes;
    static constexpr int maxConcurrentResolvers = 64;
    static constexpr std::chrono::milliseconds resolveTimeout{4000};
    static constexpr int maxInstancesPerScan = 512;
    static constexpr std::chrono::milliseconds publishInterval{100};

    explicit BonjourDiscovery(std::shared_ptr<BonjourBrowser> browser, QObject *parent = nullptr);
    ~BonjourDiscovery() override;

    // The services resolved to an address since the previous call, sorted by address text then
    // name. Main thread. `stop` hands over what is still pending first.
    std::function<void(QList<BonjourService>)> onUpdate;

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // Tests shorten the 4 s resolution limit.
    void setResolveTimeout(std::chrono::milliseconds timeout) { m_resolveTimeout = timeout; }
    // Tests that run on virtual time publish on the next turn of the event loop instead.
    void setPublishInterval(std::chrono::milliseconds interval);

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
    QHash<QString, QTimer *> m_resolvers;  // key -> deadline of the resolution in progress
    std::deque<BonjourInstance> m_waiting; // refused at the limit; resolved as soon as one finishes
    QSet<QString> m_waitingKeys;
    QList<BonjourService> m_unpublished;
    QTimer *m_publishTimer;
};

} // namespace ombrevalte

#pragma once

#include "network/scan/AvahiQtPoll.h"
#include "network/scan/BonjourBrowser.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <atomic>
#include <memory>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>

namespace ombrevalte {

// The Avahi client library driven from one thread of its own: every call into it (most make
// blocking D-Bus calls) runs there. Results carry the session they belong to. A daemon that goes
// away ends the browsing; the next start connects again.
class AvahiWorker final : public QObject {
    Q_OBJECT
public:
    // `currentSession` is the owner's session, read here to skip work that is no longer wanted.
    explicit AvahiWorker(std::shared_ptr<std::atomic<int>> currentSession);
    ~AvahiWorker() override;

    void startBrowsing(int session, const QStringList &types);
    void stopBrowsing();
    void resolve(int session, const BonjourInstance &instance);
    void cancelResolve(const QString &key);
    // Frees every Avahi object and the client.
    void shutDown();

signals:
    void instanceFound(int session, const ombrevalte::BonjourInstance &instance);
    void resolved(int session, const QString &key, const QStringList &addresses, int port);
    void resolveFailed(int session, const QString &key);
    void connectedChanged(bool connected);

private:
    struct Resolution {
        int session;
        AvahiServiceResolver *resolver;
    };

    static void clientCallback(AvahiClient *client, AvahiClientState state, void *userdata);
    static void browseCallback(AvahiServiceBrowser *browser, AvahiIfIndex interface, AvahiProtocol protocol,
                               AvahiBrowserEvent event, const char *name, const char *type,
                               const char *domain, AvahiLookupResultFlags flags, void *userdata);
    static void resolveCallback(AvahiServiceResolver *resolver, AvahiIfIndex interface,
                                AvahiProtocol protocol, AvahiResolverEvent event, const char *name,
                                const char *type, const char *domain, const char *hostName,
                                const AvahiAddress *address, uint16_t port, AvahiStringList *txt,
                                AvahiLookupResultFlags flags, void *userdata);

    bool isCurrent(int session) const { return m_currentSession->load() == session; }
    bool ensureClient();
    void dropClient();
    void freeBrowsing();

    std::shared_ptr<std::atomic<int>> m_currentSession;
    AvahiQtPoll m_poll;
    AvahiClient *m_client = nullptr;
    int m_browsingSession = -1;
    QList<AvahiServiceBrowser *> m_browsers;
    QHash<QString, Resolution> m_resolvers;
};

} // namespace ombrevalte

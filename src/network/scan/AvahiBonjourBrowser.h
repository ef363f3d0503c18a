#pragma once

#include "network/scan/AvahiQtPoll.h"
#include "network/scan/BonjourBrowser.h"

#include <QHash>
#include <QList>

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>

namespace ombrevalte {

// Bonjour through the Avahi daemon (its client library over the D-Bus system bus), driven by
// the Qt event loop. No daemon: nothing is found and nothing fails. A daemon that goes away
// ends the current browsing; the next start connects again.
class AvahiBonjourBrowser final : public BonjourBrowser
{
    Q_OBJECT
public:
    explicit AvahiBonjourBrowser(QObject *parent = nullptr);
    ~AvahiBonjourBrowser() override;

    void startBrowsing(const QStringList &types) override;
    void stopBrowsing() override;
    void resolve(const BonjourInstance &instance) override;
    void cancelResolve(const QString &key) override;

    bool isConnected() const { return m_client != nullptr; }

private:
    static void clientCallback(AvahiClient *client, AvahiClientState state, void *userdata);
    static void browseCallback(AvahiServiceBrowser *browser, AvahiIfIndex interface, AvahiProtocol protocol,
                               AvahiBrowserEvent event, const char *name, const char *type, const char *domain,
                               AvahiLookupResultFlags flags, void *userdata);
    static void resolveCallback(AvahiServiceResolver *resolver, AvahiIfIndex interface, AvahiProtocol protocol,
                                AvahiResolverEvent event, const char *name, const char *type, const char *domain,
                                const char *hostName, const AvahiAddress *address, uint16_t port, AvahiStringList *txt,
                                AvahiLookupResultFlags flags, void *userdata);

    bool ensureClient();
    void dropClient();
    void freeBrowsing();

    AvahiQtPoll m_poll;
    AvahiClient *m_client = nullptr;
    QList<AvahiServiceBrowser *> m_browsers;
    QHash<QString, AvahiServiceResolver *> m_resolvers;
};

} // namespace ombrevalte

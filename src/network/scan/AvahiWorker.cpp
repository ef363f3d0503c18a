#include "network/scan/AvahiWorker.h"

#include <QMetaObject>

#include <avahi-common/address.h>
#include <avahi-common/error.h>

// Avahi calls back from inside its own dispatch: nothing here frees the calling object from
// inside its callback except where Avahi allows it (a resolver that has answered).

namespace ombrevalte {

namespace {

QString fromAvahi(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QByteArray withoutTrailingDots(QString type)
{
    while (type.endsWith(QLatin1Char('.')))
        type.chop(1);
    return type.toUtf8();
}

} // namespace

AvahiWorker::AvahiWorker(std::shared_ptr<std::atomic<int>> currentSession)
    : m_currentSession(std::move(currentSession))
{}

AvahiWorker::~AvahiWorker()
{
    shutDown();
}

bool AvahiWorker::ensureClient()
{
    if (m_client)
        return true;
    int error = 0;
    // Without AVAHI_CLIENT_NO_FAIL: no daemon means no client, at once.
    m_client =
        avahi_client_new(m_poll.api(), AvahiClientFlags(0), &AvahiWorker::clientCallback, this, &error);
    emit connectedChanged(m_client != nullptr);
    return m_client != nullptr;
}

void AvahiWorker::dropClient()
{
    freeBrowsing();
    if (m_client) {
        avahi_client_free(m_client);
        m_client = nullptr;
        emit connectedChanged(false);
    }
}

void AvahiWorker::shutDown()
{
    dropClient();
}

void AvahiWorker::clientCallback(AvahiClient *, AvahiClientState state, void *userdata)
{
    auto *self = static_cast<AvahiWorker *>(userdata);
    if (state == AVAHI_CLIENT_FAILURE) {
        // The daemon went away. Free the client outside its own callback.
        QMetaObject::invokeMethod(
            self, [self] { self->dropClient(); }, Qt::QueuedConnection);
    }
}

void AvahiWorker::startBrowsing(int session, const QStringList &types)
{
    freeBrowsing();
    if (!isCurrent(session) || !ensureClient())
        return;
    m_browsingSession = session;
    for (const QString &type : types) {
        // Each creation waits for the daemon: stop at once when the owner no longer wants these.
        if (!isCurrent(session) || !m_client)
            break;
        const QByteArray avahiType = withoutTrailingDots(type);
        AvahiServiceBrowser *browser =
            avahi_service_browser_new(m_client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, avahiType.constData(),
                                      nullptr, AvahiLookupFlags(0), &AvahiWorker::browseCallback, this);
        if (browser)
            m_browsers.append(browser);
    }
}

void AvahiWorker::freeBrowsing()
{
    for (const Resolution &resolution : std::as_const(m_resolvers))
        avahi_service_resolver_free(resolution.resolver);
    m_resolvers.clear();
    for (AvahiServiceBrowser *browser : std::as_const(m_browsers))
        avahi_service_browser_free(browser);
    m_browsers.clear();
    m_browsingSession = -1;
}

void AvahiWorker::stopBrowsing()
{
    freeBrowsing();
}

void AvahiWorker::browseCallback(AvahiServiceBrowser *, AvahiIfIndex interface, AvahiProtocol protocol,
                                 AvahiBrowserEvent event, const char *name, const char *type,
                                 const char *domain, AvahiLookupResultFlags, void *userdata)
{
    if (event != AVAHI_BROWSER_NEW || !name || !type || !domain)
        return;
    auto *self = static_cast<AvahiWorker *>(userdata);
    emit self->instanceFound(
        self->m_browsingSession,
        BonjourInstance{fromAvahi(name), fromAvahi(type), fromAvahi(domain), interface, protocol});
}

void AvahiWorker::resolve(int session, const BonjourInstance &instance)
{
    const QString key = instance.key();
    cancelResolve(key);
    if (!isCurrent(session))
        return; // the owner has moved on and ignores any answer
    AvahiServiceResolver *resolver = nullptr;
    if (m_client) {
        resolver = avahi_service_resolver_new(
            m_client, AvahiIfIndex(instance.interfaceIndex), AvahiProtocol(instance.protocol),
            instance.name.toUtf8().constData(), instance.type.toUtf8().constData(),
            instance.domain.toUtf8().constData(), AVAHI_PROTO_INET, AvahiLookupFlags(0),
            &AvahiWorker::resolveCallback, this);
    }
    if (!resolver) {
        emit resolveFailed(session, key);
        return;
    }
    m_resolvers.insert(key, Resolution{session, resolver});
}

void AvahiWorker::cancelResolve(const QString &key)
{
    const auto it = m_resolvers.find(key);
    if (it == m_resolvers.end())
        return;
    AvahiServiceResolver *resolver = it->resolver;
    m_resolvers.erase(it);
    avahi_service_resolver_free(resolver);
}

void AvahiWorker::resolveCallback(AvahiServiceResolver *resolver, AvahiIfIndex, AvahiProtocol,
                                  AvahiResolverEvent event, const char *, const char *, const char *,
                                  const char *, const AvahiAddress *address, uint16_t port, AvahiStringList *,
                                  AvahiLookupResultFlags, void *userdata)
{
    auto *self = static_cast<AvahiWorker *>(userdata);
    QString key;
    int session = -1;
    for (auto it = self->m_resolvers.cbegin(); it != self->m_resolvers.cend(); ++it) {
        if (it->resolver == resolver) {
            key = it.key();
            session = it->session;
            break;
        }
    }
    if (key.isEmpty())
        return;
    QStringList addresses;
    if (event == AVAHI_RESOLVER_FOUND && address && address->proto == AVAHI_PROTO_INET) {
        char text[AVAHI_ADDRESS_STR_MAX] = {};
        if (avahi_address_snprint(text, sizeof text, address))
            addresses.append(QString::fromLatin1(text));
    }
    // One answer per request: the resolver is done either way.
    self->m_resolvers.remove(key);
    avahi_service_resolver_free(resolver);
    if (event == AVAHI_RESOLVER_FOUND)
        emit self->resolved(session, key, addresses, port);
    else
        emit self->resolveFailed(session, key);
}

} // namespace ombrevalte

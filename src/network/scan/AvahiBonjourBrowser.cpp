#include "network/scan/AvahiBonjourBrowser.h"

#include <QMetaObject>
#include <QPointer>

#include <avahi-common/address.h>
#include <avahi-common/error.h>

// Avahi calls back from inside its own dispatch; everything reported to the owner is queued so
// that the owner may stop, cancel or start again freely.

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

AvahiBonjourBrowser::AvahiBonjourBrowser(QObject *parent) : BonjourBrowser(parent) {}

AvahiBonjourBrowser::~AvahiBonjourBrowser()
{
    freeBrowsing();
    if (m_client)
        avahi_client_free(m_client);
}

bool AvahiBonjourBrowser::ensureClient()
{
    if (m_client)
        return true;
    int error = 0;
    // Without AVAHI_CLIENT_NO_FAIL: no daemon means no client, at once.
    m_client = avahi_client_new(m_poll.api(), AvahiClientFlags(0),
                                &AvahiBonjourBrowser::clientCallback, this, &error);
    return m_client != nullptr;
}

void AvahiBonjourBrowser::dropClient()
{
    freeBrowsing();
    if (m_client) {
        avahi_client_free(m_client);
        m_client = nullptr;
    }
}

void AvahiBonjourBrowser::clientCallback(AvahiClient *, AvahiClientState state, void *userdata)
{
    auto *self = static_cast<AvahiBonjourBrowser *>(userdata);
    if (state == AVAHI_CLIENT_FAILURE) {
        // The daemon went away. Free the client outside its own callback.
        QMetaObject::invokeMethod(self, [self] { self->dropClient(); }, Qt::QueuedConnection);
    }
}

void AvahiBonjourBrowser::startBrowsing(const QStringList &types)
{
    stopBrowsing();
    if (!ensureClient())
        return;
    for (const QString &type : types) {
        const QByteArray avahiType = withoutTrailingDots(type);
        AvahiServiceBrowser *browser = avahi_service_browser_new(
            m_client, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, avahiType.constData(), nullptr, AvahiLookupFlags(0),
            &AvahiBonjourBrowser::browseCallback, this);
        if (browser)
            m_browsers.append(browser);
    }
}

void AvahiBonjourBrowser::freeBrowsing()
{
    for (AvahiServiceResolver *resolver : std::as_const(m_resolvers))
        avahi_service_resolver_free(resolver);
    m_resolvers.clear();
    for (AvahiServiceBrowser *browser : std::as_const(m_browsers))
        avahi_service_browser_free(browser);
    m_browsers.clear();
}

void AvahiBonjourBrowser::stopBrowsing()
{
    freeBrowsing();
}

void AvahiBonjourBrowser::browseCallback(AvahiServiceBrowser *, AvahiIfIndex interface, AvahiProtocol protocol,
                                         AvahiBrowserEvent event, const char *name, const char *type, const char *domain,
                                         AvahiLookupResultFlags, void *userdata)
{
    if (event != AVAHI_BROWSER_NEW || !name || !type || !domain)
        return;
    auto *self = static_cast<AvahiBonjourBrowser *>(userdata);
    const BonjourInstance instance{fromAvahi(name), fromAvahi(type), fromAvahi(domain), interface, protocol};
    QMetaObject::invokeMethod(self, [self, instance] { emit self->instanceFound(instance); }, Qt::QueuedConnection);
}

void AvahiBonjourBrowser::resolve(const BonjourInstance &instance)
{
    const QString key = instance.key();
    cancelResolve(key);
    AvahiServiceResolver *resolver = nullptr;
    if (m_client) {
        resolver = avahi_service_resolver_new(
            m_client, AvahiIfIndex(instance.interfaceIndex), AvahiProtocol(instance.protocol), instance.name.toUtf8().constData(),
            instance.type.toUtf8().constData(), instance.domain.toUtf8().constData(), AVAHI_PROTO_INET, AvahiLookupFlags(0),
            &AvahiBonjourBrowser::resolveCallback, this);
    }
    if (!resolver) {
        QMetaObject::invokeMethod(this, [this, key] { emit resolveFailed(key); }, Qt::QueuedConnection);
        return;
    }
    m_resolvers.insert(key, resolver);
}

void AvahiBonjourBrowser::cancelResolve(const QString &key)
{
    if (AvahiServiceResolver *resolver = m_resolvers.take(key))
        avahi_service_resolver_free(resolver);
}

void AvahiBonjourBrowser::resolveCallback(AvahiServiceResolver *resolver, AvahiIfIndex, AvahiProtocol,
                                          AvahiResolverEvent event, const char *, const char *, const char *, const char *,
                                          const AvahiAddress *address, uint16_t port, AvahiStringList *,
                                          AvahiLookupResultFlags, void *userdata)
{
    auto *self = static_cast<AvahiBonjourBrowser *>(userdata);
    const QString key = self->m_resolvers.key(resolver);
    if (key.isEmpty())
        return;
    QStringList addresses;
    if (event == AVAHI_RESOLVER_FOUND && address) {
        const AvahiAddress *avahiAddress = address;
        if (avahiAddress->proto == AVAHI_PROTO_INET) {
            char text[AVAHI_ADDRESS_STR_MAX] = {};
            if (avahi_address_snprint(text, sizeof text, avahiAddress))
                addresses.append(QString::fromLatin1(text));
        }
    }
    // One answer per request: the resolver is done either way.
    self->m_resolvers.remove(key);
    avahi_service_resolver_free(resolver);
    const bool found = event == AVAHI_RESOLVER_FOUND;
    const int portNumber = port;
    QMetaObject::invokeMethod(self, [self, key, addresses, portNumber, found] {
        if (found)
            emit self->resolved(key, addresses, portNumber);
        else
            emit self->resolveFailed(key);
    }, Qt::QueuedConnection);
}

} // namespace ombrevalte

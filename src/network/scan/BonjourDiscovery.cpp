#include "network/scan/BonjourDiscovery.h"

#include "model/IPv4Address.h"
#include "network/scan/Ipv4.h"

#include <QTimer>

#include <algorithm>

namespace ombrevalte {

const QStringList BonjourDiscovery::serviceTypes = {
    QStringLiteral("_airplay._tcp."),
    QStringLiteral("_raop._tcp."),
    QStringLiteral("_googlecast._tcp."),
    QStringLiteral("_amzn-wplay._tcp."),
    QStringLiteral("_amzn-alexa._tcp."),
    QStringLiteral("_sonos._tcp."),
    QStringLiteral("_spotify-connect._tcp."),
    QStringLiteral("_companion-link._tcp."),
    QStringLiteral("_sleep-proxy._udp."),
    QStringLiteral("_device-info._tcp."),
    QStringLiteral("_ipp._tcp."),
    QStringLiteral("_ipps._tcp."),
    QStringLiteral("_printer._tcp."),
    QStringLiteral("_pdl-datastream._tcp."),
    QStringLiteral("_smb._tcp."),
    QStringLiteral("_afpovertcp._tcp."),
    QStringLiteral("_ssh._tcp."),
    QStringLiteral("_workstation._tcp."),
    QStringLiteral("_hap._tcp."),
    QStringLiteral("_matter._tcp."),
    QStringLiteral("_matterc._udp."),
    QStringLiteral("_nanoleafapi._tcp."),
    QStringLiteral("_hue._tcp."),
    QStringLiteral("_shelly._tcp."),
    QStringLiteral("_esphomelib._tcp."),
    QStringLiteral("_http._tcp."),
};

BonjourDiscovery::BonjourDiscovery(std::shared_ptr<BonjourBrowser> browser, QObject *parent)
    : QObject(parent), m_browser(std::move(browser)), m_publishTimer(new QTimer(this))
{
    m_publishTimer->setSingleShot(true);
    m_publishTimer->setInterval(publishInterval);
    connect(m_publishTimer, &QTimer::timeout, this, &BonjourDiscovery::publish);
    connect(m_browser.get(), &BonjourBrowser::instanceFound, this, [this](const BonjourInstance &instance) {
        if (m_running)
            registerInstance(instance);
    });
    connect(m_browser.get(), &BonjourBrowser::resolved, this, &BonjourDiscovery::handleResolved);
    connect(m_browser.get(), &BonjourBrowser::resolveFailed, this, [this](const QString &key) {
        if (m_resolvers.contains(key))
            finishResolver(key);
    });
}

BonjourDiscovery::~BonjourDiscovery()
{
    onUpdate = nullptr;
    stop();
    disconnect(m_browser.get(), nullptr, this, nullptr);
}

void BonjourDiscovery::setPublishInterval(std::chrono::milliseconds interval)
{
    m_publishTimer->setInterval(interval);
}

void BonjourDiscovery::start()
{
    if (m_running)
        return;
    m_running = true;
    m_services.clear();
    m_waiting.clear();
    m_waitingKeys.clear();
    m_unpublished.clear();
    m_browser->startBrowsing(serviceTypes);
}

void BonjourDiscovery::stop()
{
    if (!m_unpublished.isEmpty())
        publish();
    m_running = false;
    m_browser->stopBrowsing();
    for (QTimer *deadline : std::as_const(m_resolvers)) {
        deadline->stop();
        deadline->deleteLater();
    }
    m_resolvers.clear();
    m_services.clear();
    m_waiting.clear();
    m_waitingKeys.clear();
}

void BonjourDiscovery::registerInstance(const BonjourInstance &instance)
{
    const QString key = instance.key();
    if (m_services.contains(key) || m_waitingKeys.contains(key))
        return;
    if (m_services.size() + m_waitingKeys.size() >= maxInstancesPerScan)
        return;
    if (m_resolvers.size() >= maxConcurrentResolvers) {
        // Browsers here report an instance once, so a refused one waits for a free resolver.
        m_waiting.push_back(instance);
        m_waitingKeys.insert(key);
        return;
    }
    startResolver(instance);
}

void BonjourDiscovery::startResolver(const BonjourInstance &instance)
{
    const QString key = instance.key();
    m_services.insert(
        key, BonjourService{instance.name, instance.type, instance.domain, std::nullopt, std::nullopt});
    auto *deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, key] { finishResolver(key); });
    m_resolvers.insert(key, deadline);
    deadline->start(m_resolveTimeout);
    m_browser->resolve(instance);
}

void BonjourDiscovery::handleResolved(const QString &key, const QStringList &addresses, int port)
{
    if (!m_resolvers.contains(key) || !m_services.contains(key))
        return;
    std::optional<QString> chosen;
    for (const QString &address : addresses) {
        const auto parsed = parseIPv4(address);
        if (parsed && ipv4::isPrivate(*parsed)) {
            chosen = ipv4String(*parsed);
            break;
        }
    }
    BonjourService &service = m_services[key];
    service.ipAddress = chosen;
    service.port = port >= 1 ? std::optional<int>(port) : std::nullopt;
    if (chosen) {
        m_unpublished.append(service);
        if (!m_publishTimer->isActive())
            m_publishTimer->start();
    }
    finishResolver(key);
}

void BonjourDiscovery::finishResolver(const QString &key)
{
    QTimer *deadline = m_resolvers.take(key);
    if (!deadline)
        return;
    deadline->stop();
    deadline->deleteLater();
    m_browser->cancelResolve(key);
    startWaiting();
}

void BonjourDiscovery::startWaiting()
{
    while (m_running && !m_waiting.empty() && m_resolvers.size() < maxConcurrentResolvers) {
        const BonjourInstance next = m_waiting.front();
        m_waiting.pop_front();
        m_waitingKeys.remove(next.key());
        if (!m_services.contains(next.key()))
            startResolver(next);
    }
}

void BonjourDiscovery::publish()
{
    m_publishTimer->stop();
    QList<BonjourService> resolved = std::exchange(m_unpublished, {});
    if (resolved.isEmpty())
        return;
    std::stable_sort(resolved.begin(), resolved.end(), [](const BonjourService &a, const BonjourService &b) {
        const QString addressA = a.ipAddress.value_or(QString());
        const QString addressB = b.ipAddress.value_or(QString());
        if (addressA != addressB)
            return addressA < addressB;
        return a.name < b.name;
    });
    if (onUpdate)
        onUpdate(resolved);
}

} // namespace ombrevalte

#include "network/scan/LANProbe.h"

#include <vector>

namespace ombrevalte::LANProbe {

namespace {

QCoro::Task<QSet<int>> probeHost(std::shared_ptr<PortProbe> probe, QString host, QList<quint16> ports)
{
    std::vector<QCoro::Task<bool>> attempts;
    attempts.reserve(ports.size());
    for (quint16 port : ports)
        attempts.push_back(probe->isPortOpen(host, port, portTimeout));
    QSet<int> open;
    for (qsizetype i = 0; i < ports.size(); ++i) {
        if (co_await attempts[size_t(i)])
            open.insert(ports[i]);
    }
    co_return open;
}

} // namespace

QList<quint16> commonPortList()
{
    return QList<quint16>(commonPorts.begin(), commonPorts.end());
}

QCoro::Task<QMap<QString, QSet<int>>> scanPorts(std::shared_ptr<PortProbe> probe, QStringList hosts,
                                                QList<quint16> ports)
{
    std::vector<QCoro::Task<QSet<int>>> perHost;
    perHost.reserve(hosts.size());
    for (const QString &host : hosts)
        perHost.push_back(probeHost(probe, host, ports));
    QMap<QString, QSet<int>> result;
    for (qsizetype i = 0; i < hosts.size(); ++i)
        result.insert(hosts[i], co_await perHost[size_t(i)]);
    co_return result;
}

QCoro::Task<QMap<QString, QString>> resolveHostnames(std::shared_ptr<NameResolver> resolver,
                                                     QStringList hosts, std::chrono::milliseconds timeout)
{
    QMap<QString, QString> names;
    if (hosts.isEmpty())
        co_return names;
    std::vector<QCoro::Task<std::optional<QString>>> lookups;
    lookups.reserve(hosts.size());
    for (const QString &host : hosts)
        lookups.push_back(resolver->hostname(host, timeout));
    for (qsizetype i = 0; i < hosts.size(); ++i) {
        const auto name = co_await lookups[size_t(i)];
        if (name && !name->isEmpty())
            names.insert(hosts[i], *name);
    }
    co_return names;
}

std::optional<QString> cleanReverseAnswer(const QString &answer, const QString &address)
{
    QString name = answer;
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    const QString lower = name.toLower();
    if (name.isEmpty() || lower == QLatin1String("localhost") || lower == QLatin1String("localdomain") ||
        name == address)
        return std::nullopt;
    return name;
}

} // namespace ombrevalte::LANProbe

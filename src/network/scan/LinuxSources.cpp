#include "network/scan/LinuxSources.h"

#include "network/scan/BlockingWork.h"
#include "network/scan/Ipv4.h"
#include "network/scan/LANProbe.h"
#include "network/scan/LinuxNetworkSystem.h"

#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ombrevalte {

// ---- ARP table

ProcArpSource::ProcArpSource(QString path) : m_path(std::move(path)) {}

QCoro::Task<ArpSnapshot> ProcArpSource::snapshot()
{
    // Arguments are built outside the co_await expression (see runBlocking).
    auto read = [path = m_path] { return ARPCache::parseProcNetArp(readSmallFile(path, ARPCache::maxTableBytes)); };
    auto reading = runBlocking(blockingPool(), std::move(read));
    co_return co_await reading;
}

// ---- Wake-up datagrams

UdpWakeUpSender::UdpWakeUpSender(quint16 port) : m_port(port) {}

int UdpWakeUpSender::sendAll(const QStringList &hosts, quint16 port)
{
    if (hosts.isEmpty())
        return 0;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    const char payload = 0;
    int sent = 0;
    for (const QString &host : hosts) {
        const auto address = parseIPv4(host);
        if (!address)
            continue;
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_port = htons(port);
        destination.sin_addr.s_addr = htonl(*address);
        // Never wait for buffer space: a datagram that does not fit is simply not sent.
        if (::sendto(fd, &payload, 1, MSG_DONTWAIT, reinterpret_cast<const sockaddr *>(&destination), sizeof destination) == 1)
            ++sent;
    }
    ::close(fd);
    return sent;
}

QCoro::Task<> UdpWakeUpSender::wakeUp(QStringList hosts)
{
    auto send = [hosts, port = m_port] { sendAll(hosts, port); };
    auto sending = runBlocking(blockingPool(), std::move(send));
    co_await sending;
}

// ---- TCP probe

QCoro::Task<bool> TcpPortProbe::isPortOpen(QString host, quint16 port, std::chrono::milliseconds timeout)
{
    const auto address = parseIPv4(host);
    if (!address || port == 0)
        co_return false;
    // A bare non-blocking socket: far lighter than a QTcpSocket when a batch starts 176 at once.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        co_return false;
    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(port);
    destination.sin_addr.s_addr = htonl(*address);
    const int started = ::connect(fd, reinterpret_cast<const sockaddr *>(&destination), sizeof destination);
    if (started == 0 || errno != EINPROGRESS) {
        ::close(fd);
        co_return started == 0;
    }
    Completion<bool> done;
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Write);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [done, fd] {
        int error = 0;
        socklen_t length = sizeof error;
        const bool connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        done.report(connected);
    });
    QTimer::singleShot(timeout, notifier, [done] { done.report(false); });
    const bool open = co_await done.wait();
    // Resumed from the event loop, never from inside the notifier: it can go at once.
    notifier->setEnabled(false);
    delete notifier;
    ::close(fd);
    co_return open;
}

// ---- Reverse look-up

ReverseResolver::ReverseResolver() : ReverseResolver(&ReverseResolver::systemLookup, lookupPool()) {}

ReverseResolver::ReverseResolver(Lookup lookup, QThreadPool *pool) : m_lookup(std::move(lookup)), m_pool(pool) {}

std::optional<QString> ReverseResolver::systemLookup(quint32 address)
{
    sockaddr_in query{};
    query.sin_family = AF_INET;
    query.sin_addr.s_addr = htonl(address);
    char buffer[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr *>(&query), sizeof query, buffer, sizeof buffer, nullptr, 0, NI_NAMEREQD) != 0)
        return std::nullopt;
    return QString::fromUtf8(buffer);
}

QCoro::Task<std::optional<QString>> ReverseResolver::hostname(QString host, std::chrono::milliseconds timeout)
{
    const auto address = parseIPv4(host);
    if (!address)
        co_return std::nullopt;
    Completion<std::optional<QString>> done;
    m_pool->start([done, lookup = m_lookup, host, address = *address] {
        if (done.isReported()) // abandoned before a thread was free
            return;
        const auto answer = lookup(address);
        done.report(answer ? LANProbe::cleanReverseAnswer(*answer, host) : std::nullopt);
    });
    QTimer::singleShot(timeout, QCoreApplication::instance(), [done] { done.report(std::nullopt); });
    co_return co_await done.wait();
}

// ---- Clock

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

QCoro::Task<> SystemClock::sleep(std::chrono::milliseconds duration, CancelToken cancel)
{
    Completion<std::monostate> done;
    cancel.onCancel([done] { done.report(std::monostate{}); });
    QTimer::singleShot(duration, QCoreApplication::instance(), [done] { done.report(std::monostate{}); });
    co_await done.wait();
}

} // namespace ombrevalte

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
    auto read = [path = m_path] {
        return ARPCache::parseProcNetArp(readSmallFile(path, ARPCache::maxTableBytes));
    };
    auto reading = runBlocking(blockingPool(), std::move(read));
    co_return co_await reading;
}

// ---- Wake-up datagrams

UdpWakeUpSender::UdpWakeUpSender(quint16 port) : m_port(port) {}

UdpWakeUpSender::SocketCalls UdpWakeUpSender::SocketCalls::system()
{
    SocketCalls calls;
    calls.open = [] { return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); };
    calls.send = [](int socket, quint32 address, quint16 port) {
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_port = htons(port);
        destination.sin_addr.s_addr = htonl(address);
        const char payload = 0;
        // Never wait for buffer space: a full socket is replaced instead.
        const ssize_t sent = ::sendto(socket, &payload, 1, MSG_DONTWAIT,
                                      reinterpret_cast<const sockaddr *>(&destination), sizeof destination);
        return sent == 1 ? 0 : (errno != 0 ? errno : EIO);
    };
    calls.close = [](int socket) { ::close(socket); };
    return calls;
}

UdpWakeUpSender::Outcome UdpWakeUpSender::sendAll(const QStringList &hosts, quint16 port,
                                                  const SocketCalls &calls)
{
    Outcome outcome;
    if (hosts.isEmpty())
        return outcome;
    // Sockets stay open until the end: their queued datagrams still go out once resolved.
    std::vector<int> sockets;
    const auto openSocket = [&] {
        if (int(sockets.size()) >= maxSockets)
            return false;
        const int socket = calls.open();
        if (socket < 0)
            return false;
        sockets.push_back(socket);
        return true;
    };
    if (openSocket()) {
        for (const QString &host : hosts) {
            const auto address = parseIPv4(host);
            if (!address)
                continue;
            for (;;) {
                const int error = calls.send(sockets.back(), *address, port);
                if (error == 0) {
                    ++outcome.sent;
                    break;
                }
                if (error == EINTR)
                    continue;
                const bool full = error == EAGAIN || error == EWOULDBLOCK || error == ENOBUFS;
                if (!full || !openSocket())
                    break; // this address is not woken; the others still are
            }
        }
    }
    outcome.sockets = int(sockets.size());
    for (const int socket : sockets)
        calls.close(socket);
    return outcome;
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

ReverseResolver::ReverseResolver(Lookup lookup, QThreadPool *pool) : m_lookup(std::move(lookup)), m_pool(pool)
{}

std::optional<QString> ReverseResolver::systemLookup(quint32 address)
{
    sockaddr_in query{};
    query.sin_family = AF_INET;
    query.sin_addr.s_addr = htonl(address);
    char buffer[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr *>(&query), sizeof query, buffer, sizeof buffer, nullptr,
                    0, NI_NAMEREQD) != 0)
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
    cancel.onCancel([done] { done.reportNow(std::monostate{}); });
    QTimer::singleShot(duration, QCoreApplication::instance(), [done] { done.report(std::monostate{}); });
    co_await done.wait();
}

} // namespace ombrevalte

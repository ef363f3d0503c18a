#pragma once

#include "network/scan/ScanServices.h"

#include <functional>

class QThreadPool;

namespace ombrevalte {

// The kernel's neighbour table, read off the main thread and bounded in size.
class ProcArpSource final : public ArpSource {
public:
    explicit ProcArpSource(QString path = QStringLiteral("/proc/net/arp"));
    QCoro::Task<ArpSnapshot> snapshot() override;

private:
    QString m_path;
};

// One-byte datagrams to UDP port 9, never waiting. A datagram to an address not yet resolved is
// held by the kernel against its socket's send buffer for up to seconds; when a socket is full
// the sender goes on with a fresh one, so every address is woken.
class UdpWakeUpSender final : public WakeUpSender {
public:
    // The socket calls the sender makes; tests stand in for the kernel.
    struct SocketCalls {
        std::function<int()> open;                                          // a datagram socket, or -1
        std::function<int(int socket, quint32 address, quint16 port)> send; // 0, or the errno
        std::function<void(int socket)> close;

        static SocketCalls system();
    };
    struct Outcome {
        int sent = 0;
        int sockets = 0;
    };
    // Two or three sockets cover a /23; the cap keeps a kernel that refuses everything cheap.
    static constexpr int maxSockets = 8;

    explicit UdpWakeUpSender(quint16 port = 9);
    QCoro::Task<> wakeUp(QStringList hosts) override;

    // The blocking part, run on a worker thread.
    static Outcome sendAll(const QStringList &hosts, quint16 port,
                           const SocketCalls &calls = SocketCalls::system());

private:
    quint16 m_port;
};

// Non-blocking TCP connect watched from the main thread; closed at once whatever the outcome.
class TcpPortProbe final : public PortProbe {
public:
    QCoro::Task<bool> isPortOpen(QString host, quint16 port, std::chrono::milliseconds timeout) override;
};

// getnameinfo on a dedicated, capped pool. A look-up still blocked at its time-out keeps its
// thread until the resolver returns; one that had not started by then never runs.
class ReverseResolver final : public NameResolver {
public:
    using Lookup = std::function<std::optional<QString>(quint32 address)>;

    ReverseResolver();
    ReverseResolver(Lookup lookup, QThreadPool *pool);
    QCoro::Task<std::optional<QString>> hostname(QString host, std::chrono::milliseconds timeout) override;

    // getnameinfo with NI_NAMEREQD: the raw answer, or none.
    static std::optional<QString> systemLookup(quint32 address);

private:
    Lookup m_lookup;
    QThreadPool *m_pool;
};

// The machine's clock and real timers.
class SystemClock final : public ScanClock {
public:
    QDateTime now() const override;
    QCoro::Task<> sleep(std::chrono::milliseconds duration, CancelToken cancel) override;
};

} // namespace ombrevalte

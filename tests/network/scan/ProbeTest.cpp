#include "network/scan/BlockingWork.h"
#include "network/scan/Completion.h"
#include "network/scan/Ipv4.h"
#include "network/scan/LANProbe.h"
#include "network/scan/LinuxSources.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSemaphore>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ombrevalte;
using namespace std::chrono_literals;

// Every address used below is on the loopback interface.

namespace {

quint16 closedLoopbackPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

TEST(Completion, OnlyTheFirstOfManyThreadsReports)
{
    for (int round = 0; round < 20; ++round) {
        Completion<int> done;
        std::atomic<int> winners = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, i] { winners += done.report(i) ? 1 : 0; });
        for (auto &thread : threads)
            thread.join();
        EXPECT_EQ(winners, 1);
        const int value =
            QCoro::waitFor([](Completion<int> c) -> QCoro::Task<int> { co_return co_await c.wait(); }(done));
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 8);
    }
}

TEST(Completion, ResumesOnTheMainThreadWhenReportedFromAWorker)
{
    const auto mainThread = QThread::currentThread();
    QThread *worker = nullptr;
    const auto resumedOn = QCoro::waitFor([](QThread **ranOn) -> QCoro::Task<QThread *> {
        *ranOn = co_await runBlocking(blockingPool(), [] { return QThread::currentThread(); });
        co_return QThread::currentThread();
    }(&worker));
    EXPECT_NE(worker, mainThread);
    EXPECT_EQ(resumedOn, mainThread);
}

TEST(TcpProbe, OpenClosedAndInvalid)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 open = server.serverPort();
    const quint16 closed = closedLoopbackPort();
    TcpPortProbe probe;
    EXPECT_TRUE(QCoro::waitFor(probe.isPortOpen(QStringLiteral("127.0.0.1"), open, 350ms)));
    EXPECT_FALSE(QCoro::waitFor(probe.isPortOpen(QStringLiteral("127.0.0.1"), closed, 350ms)));
    EXPECT_FALSE(QCoro::waitFor(probe.isPortOpen(QStringLiteral("localhost"), open, 350ms)));
    EXPECT_FALSE(QCoro::waitFor(probe.isPortOpen(QStringLiteral("127.0.0.1"), 0, 350ms)));
}

TEST(TcpProbe, ConnectionNotReadyBeforeTheTimeOutCountsClosed)
{
    // A listener that never accepts and whose queue is full drops further connection requests,
    // so the attempt stays pending until the probe's time-out.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    ASSERT_EQ(::listen(listener, 0), 0);
    const quint16 port = ntohs(address.sin_port);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        fillers.push_back(filler);
    }
    // A listener's queue is full once it holds more connections than its backlog; the kernel then
    // drops further requests (a listening socket's TCP_INFO gives the queue's length and backlog).
    const auto queueFull = [listener] {
        tcp_info info{};
        socklen_t size = sizeof info;
        return ::getsockopt(listener, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
               info.tcpi_unacked > info.tcpi_sacked;
    };
    ASSERT_TRUE(QTest::qWaitFor(queueFull, 10000)) << "the listener's queue never filled";

    TcpPortProbe probe;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(QCoro::waitFor(probe.isPortOpen(QStringLiteral("127.0.0.1"), port, 200ms)));
    // What is checked is the duration itself: the probe gave the port its whole time (a timer never
    // ends early, so a busy machine cannot fail this; how much later it answered is no fault).
    EXPECT_GE(elapsed.elapsed(), 190);
    for (int fd : fillers)
        ::close(fd);
    ::close(listener);
}

TEST(PortScan, EveryHostGetsAnEntry)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 open = server.serverPort();
    const quint16 closed = closedLoopbackPort();
    auto probe = std::make_shared<TcpPortProbe>();
    const auto result = QCoro::waitFor(LANProbe::scanPorts(
        probe, {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"), QStringLiteral("not-an-address")},
        {closed, open}));
    ASSERT_EQ(result.size(), 3);
    EXPECT_EQ(result.value(QStringLiteral("127.0.0.1")), QSet<int>{open});
    EXPECT_TRUE(result.value(QStringLiteral("127.0.0.2")).isEmpty());
    EXPECT_TRUE(result.contains(QStringLiteral("not-an-address")));
    EXPECT_TRUE(QCoro::waitFor(LANProbe::scanPorts(probe, {}, LANProbe::commonPortList())).isEmpty());
    EXPECT_EQ(LANProbe::commonPortList(),
              (QList<quint16>{22, 80, 443, 445, 548, 631, 5000, 7000, 62078, 8009, 9100}));
}

TEST(WakeUp, OneByteDatagramPerValidAddress)
{
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    const auto outcome = UdpWakeUpSender::sendAll(
        {QStringLiteral("127.0.0.1"), QStringLiteral("bogus"), QStringLiteral("127.0.0.1")},
        receiver.localPort());
    EXPECT_EQ(outcome.sent, 2);
    EXPECT_EQ(outcome.sockets, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.hasPendingDatagrams(); }, 2000));
    const QByteArray datagram = receiver.receiveDatagram().data();
    EXPECT_EQ(datagram, QByteArray(1, '\0'));
    EXPECT_EQ(UdpWakeUpSender::sendAll({}, receiver.localPort()).sent, 0);

    UdpWakeUpSender sender(receiver.localPort());
    QCoro::waitFor(sender.wakeUp({QStringLiteral("127.0.0.1")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return receiver.hasPendingDatagrams(); }, 2000));
}

namespace {

// A kernel stand-in: each socket holds `capacity` datagrams waiting for address resolution, then
// answers EAGAIN; some addresses fail outright.
struct FakeKernel {
    int capacity = 0;
    int openLimit = 1000;      // sockets it agrees to open
    QSet<quint32> unreachable; // answered EHOSTUNREACH
    int nextSocket = 100;
    QMap<int, int> queued; // open socket -> datagrams held
    QSet<int> closed;
    QList<quint32> delivered;
    int interrupted = 0; // EINTR answers still to give

    UdpWakeUpSender::SocketCalls calls()
    {
        UdpWakeUpSender::SocketCalls c;
        c.open = [this] {
            if (openLimit-- <= 0)
                return -1;
            queued.insert(nextSocket, 0);
            return nextSocket++;
        };
        c.send = [this](int socket, quint32 address, quint16) {
            EXPECT_TRUE(queued.contains(socket) && !closed.contains(socket));
            if (interrupted > 0) {
                --interrupted;
                return EINTR;
            }
            if (unreachable.contains(address))
                return EHOSTUNREACH;
            if (queued[socket] >= capacity)
                return EAGAIN;
            ++queued[socket];
            delivered.append(address);
            return 0;
        };
        c.close = [this](int socket) {
            EXPECT_FALSE(closed.contains(socket)) << "closed twice";
            closed.insert(socket);
        };
        return c;
    }
};

QStringList subnetAddresses(int count)
{
    QStringList addresses;
    for (int i = 1; i <= count; ++i)
        addresses.append(QStringLiteral("10.77.%1.%2").arg(i / 256).arg(i % 256));
    return addresses;
}

} // namespace

TEST(WakeUp, AFullSocketIsReplacedSoEveryAddressIsWoken)
{
    struct Case {
        const char *what;
        int hosts;
        int capacity;
        int openLimit;
        int interrupted;
        int expectedSent;
        int expectedSockets;
    };
    const Case cases[] = {
        {"a calm /24 fits one socket", 254, 1000, 1000, 0, 254, 1},
        {"a sparse /23 needs a second socket", 510, 271, 1000, 0, 510, 2},
        {"small buffers: one socket per 100", 510, 100, 1000, 0, 510, 6},
        {"the cap on sockets ends the sending, without waiting", 510, 10, 1000, 0,
         10 * UdpWakeUpSender::maxSockets, UdpWakeUpSender::maxSockets},
        {"no fresh socket to be had", 510, 271, 1, 0, 271, 1},
        {"no socket at all", 10, 10, 0, 0, 0, 0},
        {"interrupted calls are repeated", 20, 1000, 1000, 3, 20, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeKernel kernel;
        kernel.capacity = c.capacity;
        kernel.openLimit = c.openLimit;
        kernel.interrupted = c.interrupted;
        const QStringList hosts = subnetAddresses(c.hosts);
        const auto outcome = UdpWakeUpSender::sendAll(hosts, 9, kernel.calls());
        EXPECT_EQ(outcome.sent, c.expectedSent);
        EXPECT_EQ(outcome.sockets, c.expectedSockets);
        EXPECT_EQ(kernel.delivered.size(), c.expectedSent);
        EXPECT_EQ(QSet<quint32>(kernel.delivered.cbegin(), kernel.delivered.cend()).size(), c.expectedSent)
            << "each address once";
        EXPECT_EQ(kernel.closed.size(), c.expectedSockets) << "every socket closed";
    }
}

TEST(WakeUp, AnUnreachableAddressCostsNeitherASocketNorTheOthers)
{
    FakeKernel kernel;
    kernel.capacity = 1000;
    const QStringList hosts = subnetAddresses(50);
    for (int i : {3, 4, 40})
        kernel.unreachable.insert(*parseIPv4(hosts[i]));
    const auto outcome =
        UdpWakeUpSender::sendAll(hosts + QStringList{QStringLiteral("pas une adresse")}, 9, kernel.calls());
    EXPECT_EQ(outcome.sent, 47);
    EXPECT_EQ(outcome.sockets, 1);
}

TEST(ReverseName, AnswersAreCleaned)
{
    struct Case {
        const char *answer;
        const char *expected; // nullptr: no name
    };
    const Case cases[] = {
        {"nas.home.arpa.", "nas.home.arpa"},
        {"printer...", "printer"},
        {"LocalHost.", nullptr},
        {"LOCALDOMAIN", nullptr},
        {"mylocalhost-box", "mylocalhost-box"},
        {"10.0.0.5", nullptr},
        {"...", nullptr},
        {"", nullptr},
        {"Salon-TV", "Salon-TV"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        const auto name =
            LANProbe::cleanReverseAnswer(QString::fromLatin1(c.answer), QStringLiteral("10.0.0.5"));
        if (c.expected)
            EXPECT_EQ(name, QString::fromLatin1(c.expected));
        else
            EXPECT_FALSE(name);
    }
}

TEST(ReverseName, LookupsRunOffTheMainThreadAndAreCleaned)
{
    const auto mainThread = QThread::currentThread();
    std::atomic<bool> ranOnMain = false;
    QThreadPool pool;
    ReverseResolver resolver(
        [&](quint32 address) -> std::optional<QString> {
            ranOnMain = QThread::currentThread() == mainThread;
            if (address == 0x7F000002)
                return QStringLiteral("box.lan.");
            return std::nullopt;
        },
        &pool);
    EXPECT_EQ(QCoro::waitFor(resolver.hostname(QStringLiteral("127.0.0.2"), 1200ms)),
              QStringLiteral("box.lan"));
    EXPECT_FALSE(QCoro::waitFor(resolver.hostname(QStringLiteral("127.0.0.3"), 1200ms)));
    EXPECT_FALSE(QCoro::waitFor(resolver.hostname(QStringLiteral("not an address"), 1200ms)));
    EXPECT_FALSE(ranOnMain);

    auto shared = std::make_shared<ReverseResolver>(resolver);
    EXPECT_TRUE(QCoro::waitFor(LANProbe::resolveHostnames(shared, {}, 1200ms)).isEmpty());
    const auto names = QCoro::waitFor(LANProbe::resolveHostnames(
        shared, {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")}, 1200ms));
    EXPECT_EQ(names, (QMap<QString, QString>{{QStringLiteral("127.0.0.2"), QStringLiteral("box.lan")}}));
}

TEST(ReverseName, StalledResolverTimesOutAndQueuedLookupsAreAbandoned)
{
    QSemaphore release;
    std::atomic<int> calls = 0;
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    ReverseResolver resolver(
        [&](quint32) -> std::optional<QString> {
            ++calls;
            release.acquire();
            return QStringLiteral("late-name");
        },
        &pool);

    // The first look-up takes the only thread and stalls until released below; the second waits for
    // it. Both answer at their deadline all the same: had either waited for the look-up, it would
    // never answer.
    auto first = resolver.hostname(QStringLiteral("127.0.0.2"), 100ms);
    auto second = resolver.hostname(QStringLiteral("127.0.0.3"), 100ms);
    EXPECT_FALSE(QCoro::waitFor(first));
    EXPECT_FALSE(QCoro::waitFor(second));

    release.release(2);
    pool.waitForDone();
    EXPECT_EQ(calls, 1); // the abandoned look-up never reached the resolver
}

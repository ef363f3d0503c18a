#include "network/scan/AvahiBonjourBrowser.h"

#include "network/scan/AvahiWorker.h"

#include <QMetaObject>
#include <QThread>

// Calls are handed to the Avahi thread in order; its answers come back as queued signals, and
// answers of an earlier session (before a stop or a new start) are dropped here.

namespace ombrevalte {

template <typename Call> void AvahiBonjourBrowser::post(Call call)
{
    QMetaObject::invokeMethod(m_worker, std::move(call), Qt::QueuedConnection);
}

AvahiBonjourBrowser::AvahiBonjourBrowser(QObject *parent)
    : BonjourBrowser(parent), m_thread(new QThread), m_worker(new AvahiWorker(m_currentSession))
{
    m_thread->setObjectName(QStringLiteral("avahi"));
    m_worker->moveToThread(m_thread);
    connect(
        m_worker, &AvahiWorker::instanceFound, this,
        [this](int session, const BonjourInstance &instance) {
            if (session == m_session)
                emit instanceFound(instance);
        },
        Qt::QueuedConnection);
    connect(
        m_worker, &AvahiWorker::resolved, this,
        [this](int session, const QString &key, const QStringList &addresses, int port) {
            if (session == m_session)
                emit resolved(key, addresses, port);
        },
        Qt::QueuedConnection);
    connect(
        m_worker, &AvahiWorker::resolveFailed, this,
        [this](int session, const QString &key) {
            if (session == m_session)
                emit resolveFailed(key);
        },
        Qt::QueuedConnection);
    connect(
        m_worker, &AvahiWorker::connectedChanged, this, [this](bool connected) { m_connected = connected; },
        Qt::QueuedConnection);
    m_thread->start();
}

AvahiBonjourBrowser::~AvahiBonjourBrowser()
{
    m_currentSession->store(-1);
    disconnect(m_worker, nullptr, this, nullptr);
    // After whatever the thread is doing now, in order: free everything there, then end.
    post([worker = m_worker] {
        worker->shutDown();
        QThread::currentThread()->quit();
    });
    if (m_thread->wait(shutDownWaitMs)) {
        delete m_worker;
        delete m_thread;
        return;
    }
    // Held in a D-Bus call that only the call's own time-out ends. Waiting longer would freeze
    // the caller; the thread ends by itself and frees its objects when it does.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
}

void AvahiBonjourBrowser::beginSession()
{
    ++m_session;
    m_currentSession->store(m_session);
}

void AvahiBonjourBrowser::startBrowsing(const QStringList &types)
{
    beginSession();
    post([worker = m_worker, session = m_session, types] { worker->startBrowsing(session, types); });
}

void AvahiBonjourBrowser::stopBrowsing()
{
    beginSession();
    post([worker = m_worker] { worker->stopBrowsing(); });
}

void AvahiBonjourBrowser::resolve(const BonjourInstance &instance)
{
    post([worker = m_worker, session = m_session, instance] { worker->resolve(session, instance); });
}

void AvahiBonjourBrowser::cancelResolve(const QString &key)
{
    post([worker = m_worker, key] { worker->cancelResolve(key); });
}

} // namespace ombrevalte

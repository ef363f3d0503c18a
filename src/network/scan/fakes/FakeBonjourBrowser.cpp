#include "network/scan/fakes/FakeBonjourBrowser.h"

#include <QMetaObject>

namespace ombrevalte {

void FakeBonjourBrowser::startBrowsing(const QStringList &types)
{
    m_browsing = true;
    m_types = types;
    ++m_starts;
    for (const auto &instance : std::as_const(announced))
        announce(instance);
}

void FakeBonjourBrowser::stopBrowsing()
{
    m_browsing = false;
    m_pending.clear();
}

void FakeBonjourBrowser::resolve(const BonjourInstance &instance)
{
    ++m_resolveRequests;
    const QString key = instance.key();
    m_pending.insert(key);
    if (answerAutomatically && answers.contains(key)) {
        const Answer reply = answers.value(key);
        QMetaObject::invokeMethod(
            this, [this, key, reply] { answer(key, reply.addresses, reply.port); }, Qt::QueuedConnection);
    }
}

void FakeBonjourBrowser::cancelResolve(const QString &key)
{
    m_pending.remove(key);
}

void FakeBonjourBrowser::announce(const BonjourInstance &instance)
{
    QMetaObject::invokeMethod(
        this,
        [this, instance] {
            if (m_browsing)
                emit instanceFound(instance);
        },
        Qt::QueuedConnection);
}

void FakeBonjourBrowser::answer(const QString &key, const QStringList &addresses, int port)
{
    if (m_pending.remove(key))
        emit resolved(key, addresses, port);
}

void FakeBonjourBrowser::fail(const QString &key)
{
    if (m_pending.remove(key))
        emit resolveFailed(key);
}

} // namespace ombrevalte

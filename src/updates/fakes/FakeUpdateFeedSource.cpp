#include "updates/fakes/FakeUpdateFeedSource.h"

#include <qcoro/qcorosignal.h>

namespace ombrevalte::updates {

QCoro::Task<UpdateLoadResult> FakeUpdateFeedSource::load(QUrl url, std::chrono::milliseconds timeout)
{
    m_requested.append(url);
    m_lastTimeout = timeout;
    if (m_held)
        co_await qCoro(this, &FakeUpdateFeedSource::released);
    UpdateLoadResult result = m_result; // co_return of a member would move from it
    co_return result;
}

} // namespace ombrevalte::updates

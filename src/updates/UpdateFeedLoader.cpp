#include "updates/UpdateFeedLoader.h"

#include "updates/UpdateUrlPolicy.h"
#include "updates/VersionFileTransfer.h"

#include <QFuture>
#include <QNetworkInformation>
#include <QPromise>
#include <QThread>

#include <qcoro/qcorofuture.h>

#include <atomic>
#include <memory>

namespace ombrevalte::updates {

namespace {

// Asked only after a failure: the resolver fails first when the machine is offline, and only the
// system can tell that apart. Without a reachability backend the answer is "not offline".
bool systemReportsOffline()
{
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return false;
    return QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected;
}

struct Evaluated {
    FinishedTransfer transfer;
    UpdateLoadResult result;
};

// Ends the worker's transfer when the check is abandoned (the coroutine destroyed while it waits).
struct CancelOnExit {
    std::shared_ptr<std::atomic<bool>> cancelled;
    ~CancelOnExit() { cancelled->store(true); }
};

} // namespace

NetworkUpdateFeedSource::NetworkUpdateFeedSource(QString certificateAuthorityFile)
    : m_certificateAuthorityFile(std::move(certificateAuthorityFile))
{}

QCoro::Task<UpdateLoadResult> NetworkUpdateFeedSource::load(QUrl url, std::chrono::milliseconds timeout)
{
    if (!isAllowedUpdateURL(url))
        co_return UpdateFeedError::other(QStringLiteral("adresse non sécurisée refusée"));

    VersionFileTransferSettings settings;
    settings.maximumBodyBytes = maximumBodyBytes;
    settings.maximumRedirections = maximumRedirections;
    settings.certificateAuthorityFile = m_certificateAuthorityFile;
    // The transfer blocks, so it runs on a thread of its own and hands back its one result through
    // a future (which also holds a result that arrives before anyone waits). The thread keeps what
    // it uses alive even if the check is abandoned meanwhile.
    auto promise = std::make_shared<QPromise<Evaluated>>();
    QFuture<Evaluated> finished = promise->future();
    promise->start();
    const CancelOnExit guard{std::make_shared<std::atomic<bool>>(false)};
    QThread *worker = QThread::create([url, timeout, settings, promise, cancelled = guard.cancelled] {
        // The file is decoded here too, off the caller's thread, whatever its size.
        FinishedTransfer transfer = fetchVersionFile(url, timeout, settings, *cancelled);
        UpdateLoadResult result = evaluateTransfer(transfer);
        promise->addResult(Evaluated{std::move(transfer), std::move(result)});
        promise->finish();
    });
    worker->setObjectName(QStringLiteral("ombrevalte-update-transfer"));
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    Evaluated evaluated = co_await finished;

    // Only the main thread may ask the system whether it is offline; the answer only changes how a
    // failure to connect reads, which is decided without the body.
    if (failsWhenOffline(evaluated.transfer.error) && !isLoopbackHost(url.host())) {
        evaluated.transfer.systemOffline = systemReportsOffline();
        co_return evaluateTransfer(evaluated.transfer);
    }
    co_return evaluated.result;
}

} // namespace ombrevalte::updates

#include "updates/UpdateFeedLoader.h"

#include "updates/SemanticVersion.h"
#include "updates/UpdateUrlPolicy.h"
#include "updates/VersionFileTransfer.h"

#include <QNetworkInformation>
#include <QFuture>
#include <QPromise>
#include <QThread>

#include <qcoro/qcorofuture.h>

#include <atomic>
#include <memory>

namespace ombrevalte::updates {

namespace {

// Errors raised before, instead of or in the middle of an HTTP answer. An error that only restates
// a 4xx/5xx status is left to the status test; a broken framing is the transfer's own failure.
bool isTransportError(QNetworkReply::NetworkError error, bool hasHttpStatus)
{
    if (error == QNetworkReply::NoError)
        return false;
    const bool statusError =
        (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    return !(hasHttpStatus && statusError);
}

// Errors that, with the machine offline, mean "no connection" rather than a missing server.
bool failsWhenOffline(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::HostNotFoundError || error == QNetworkReply::UnknownNetworkError;
}

// Asked only after a failure: the resolver fails first when the machine is offline, and only the
// system can tell that apart. Without a reachability backend the answer is "not offline".
bool systemReportsOffline()
{
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return false;
    return QNetworkInformation::instance()->reachability() == QNetworkInformation::Reachability::Disconnected;
}

UpdateFeedError transportError(const FinishedTransfer &transfer)
{
    if (transfer.systemOffline && failsWhenOffline(transfer.error))
        return UpdateFeedError::notConnected();
    switch (transfer.error) {
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return UpdateFeedError::notConnected();
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
        return UpdateFeedError::hostNotFound();
    case QNetworkReply::TimeoutError:
        return UpdateFeedError::timedOut();
    default:
        return UpdateFeedError::other(transfer.errorText);
    }
}

} // namespace

UpdateLoadResult evaluateTransfer(const FinishedTransfer &transfer)
{
    if (transfer.timedOut)
        return UpdateFeedError::timedOut();
    if (transfer.redirectRefused)
        return UpdateFeedError::other(QStringLiteral("redirection vers une adresse non sécurisée refusée"));
    if (!transfer.bodyTooLarge && isTransportError(transfer.error, transfer.httpStatus.has_value()))
        return transportError(transfer);
    if (transfer.httpStatus && (*transfer.httpStatus < 200 || *transfer.httpStatus > 299))
        return UpdateFeedError::httpStatus(*transfer.httpStatus);
    if (transfer.bodyTooLarge)
        return UpdateFeedError::malformed();
    if (transfer.body.isEmpty())
        return UpdateFeedError::emptyBody();
    const UpdateInfoDecoding decoding = decodeUpdateInfo(transfer.body);
    const auto *info = std::get_if<UpdateInfo>(&decoding);
    if (!info || !SemanticVersion::parse(info->latestVersionText))
        return UpdateFeedError::malformed();
    return *info;
}

namespace {

// Ends the worker's transfer when the check is abandoned (the coroutine destroyed while it waits).
struct CancelOnExit
{
    std::shared_ptr<std::atomic<bool>> cancelled;
    ~CancelOnExit() { cancelled->store(true); }
};

} // namespace

NetworkUpdateFeedSource::NetworkUpdateFeedSource(QString certificateAuthorityFile)
    : m_certificateAuthorityFile(std::move(certificateAuthorityFile))
{
}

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
    auto promise = std::make_shared<QPromise<FinishedTransfer>>();
    QFuture<FinishedTransfer> finished = promise->future();
    promise->start();
    const CancelOnExit guard{std::make_shared<std::atomic<bool>>(false)};
    QThread *worker = QThread::create([url, timeout, settings, promise, cancelled = guard.cancelled] {
        promise->addResult(fetchVersionFile(url, timeout, settings, *cancelled));
        promise->finish();
    });
    worker->setObjectName(QStringLiteral("ombrevalte-update-transfer"));
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    FinishedTransfer transfer = co_await finished;

    if (failsWhenOffline(transfer.error) && !isLoopbackHost(url.host()))
        transfer.systemOffline = systemReportsOffline();
    co_return evaluateTransfer(transfer);
}

} // namespace ombrevalte::updates

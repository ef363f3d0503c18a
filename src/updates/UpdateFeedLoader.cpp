#include "updates/UpdateFeedLoader.h"

#include "updates/SemanticVersion.h"
#include "updates/SingleHttpExchange.h"
#include "updates/UpdateUrlPolicy.h"

#include <QElapsedTimer>
#include <QNetworkInformation>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#include <memory>

namespace ombrevalte::updates {

namespace {

// Errors raised before or instead of an HTTP answer; with an answer, Qt also
// reports 4xx/5xx as errors, which the status test handles instead.
bool isTransportError(QNetworkReply::NetworkError error, bool hasHttpStatus)
{
    if (error == QNetworkReply::NoError)
        return false;
    const bool contentError = error >= QNetworkReply::ContentAccessDenied &&
                              error <= QNetworkReply::UnknownServerError;
    return !(hasHttpStatus && contentError);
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

const QList<QPair<QByteArray, QByteArray>> requestHeaders = {
    {"Accept", "application/json, */*"},
    {"User-Agent", "Ombrevalte/UpdateChecker"},
};

bool isRedirection(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

QCoro::Task<UpdateLoadResult> NetworkUpdateFeedSource::load(QUrl url, std::chrono::milliseconds timeout)
{
    if (!isAllowedUpdateURL(url))
        co_return UpdateFeedError::other(QStringLiteral("adresse non sécurisée refusée"));

    // No cache, cookie or credential is ever kept: each exchange is a connection of its own.
    QElapsedTimer elapsed;
    elapsed.start();
    FinishedTransfer transfer;
    QUrl current = url;
    for (int redirections = 0;; ++redirections) {
        const qint64 remaining = qint64(timeout.count()) - elapsed.elapsed();
        if (remaining <= 0) {
            transfer.timedOut = true;
            break;
        }
        // Released with deleteLater: the exchange may still be inside its own signal when the
        // coroutine resumes.
        auto *exchange = new SingleHttpExchange(current, requestHeaders, maximumBodyBytes);
        bool timedOut = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, exchange, [exchange, &timedOut] {
            timedOut = true;
            exchange->abort();
        });
        deadline.start(std::chrono::milliseconds(remaining));
        exchange->start();
        if (!exchange->isFinished())
            co_await qCoro(exchange, &SingleHttpExchange::finished);
        deadline.stop();
        const SingleHttpExchange::Result answer = exchange->result();
        exchange->deleteLater();

        if (timedOut) {
            transfer.timedOut = true;
            break;
        }
        if (answer.error == QNetworkReply::NoError && answer.status && isRedirection(*answer.status) &&
            answer.headers.contains("location")) {
            const QUrl target = current.resolved(QUrl::fromEncoded(answer.headers.value("location")));
            if (!isAllowedUpdateURL(target)) {
                transfer.redirectRefused = true;
                break;
            }
            if (redirections >= maximumRedirections) {
                transfer.error = QNetworkReply::TooManyRedirectsError;
                transfer.errorText = QStringLiteral("trop de redirections");
                break;
            }
            current = target;
            continue;
        }
        transfer.error = answer.error;
        transfer.errorText = answer.errorText;
        transfer.httpStatus = answer.status;
        transfer.body = answer.body;
        transfer.bodyTooLarge = answer.bodyTooLarge;
        break;
    }
    if (failsWhenOffline(transfer.error) && !isLoopbackHost(url.host()))
        transfer.systemOffline = systemReportsOffline();
    co_return evaluateTransfer(transfer);
}

} // namespace ombrevalte::updates

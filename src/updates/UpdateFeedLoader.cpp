#include "updates/UpdateFeedLoader.h"

#include "updates/SemanticVersion.h"
#include "updates/UpdateUrlPolicy.h"

#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>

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

struct TransferState
{
    QByteArray body;
    bool timedOut = false;
    bool bodyTooLarge = false;
    bool redirectRefused = false;
};

QNetworkRequest feedRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setRawHeader("Accept", "application/json, */*");
    request.setRawHeader("User-Agent", "Ombrevalte/UpdateChecker");
    return request;
}

} // namespace

QCoro::Task<UpdateLoadResult> NetworkUpdateFeedSource::load(QUrl url, std::chrono::milliseconds timeout)
{
    if (!isAllowedUpdateURL(url))
        co_return UpdateFeedError::other(QStringLiteral("adresse non sécurisée refusée"));

    // A fresh manager per check: nothing cached, no cookie or credential kept.
    // Everything is released with deleteLater, as the reply may still be
    // inside one of its own signals when the coroutine resumes.
    auto *manager = new QNetworkAccessManager();
    manager->setStrictTransportSecurityEnabled(false);
    if (isLoopbackHost(url.host()))
        manager->setProxy(QNetworkProxy::NoProxy);

    auto state = std::make_shared<TransferState>();
    QNetworkReply *reply = manager->get(feedRequest(url));

    auto *deadline = new QTimer(manager);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, state] {
        state->timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, state](const QUrl &target) {
        if (isAllowedUpdateURL(target)) {
            emit reply->redirectAllowed();
        } else {
            state->redirectRefused = true;
            reply->abort();
        }
    });
    const auto refuseOversized = [reply, state] {
        state->bodyTooLarge = true;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuseOversized] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maximumBodyBytes)
            refuseOversized();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, state, refuseOversized] {
        if (state->bodyTooLarge)
            return;
        state->body += reply->read(maximumBodyBytes + 1 - state->body.size());
        if (state->body.size() > maximumBodyBytes)
            refuseOversized();
    });
    deadline->start(timeout);

    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished();
    deadline->stop();

    FinishedTransfer transfer;
    transfer.error = reply->error();
    transfer.errorText = reply->errorString();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        transfer.httpStatus = status.toInt();
    if (!state->bodyTooLarge && !state->timedOut && !state->redirectRefused) {
        state->body += reply->read(maximumBodyBytes + 1 - state->body.size());
        state->bodyTooLarge = state->body.size() > maximumBodyBytes;
    }
    transfer.body = std::move(state->body);
    transfer.timedOut = state->timedOut;
    transfer.bodyTooLarge = state->bodyTooLarge;
    transfer.redirectRefused = state->redirectRefused;
    if (failsWhenOffline(transfer.error) && !isLoopbackHost(url.host()))
        transfer.systemOffline = systemReportsOffline();

    reply->disconnect();
    manager->deleteLater();
    co_return evaluateTransfer(transfer);
}

} // namespace ombrevalte::updates

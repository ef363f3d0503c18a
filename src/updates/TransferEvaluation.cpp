#include "updates/TransferEvaluation.h"

#include "updates/SemanticVersion.h"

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

bool failsWhenOffline(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::HostNotFoundError || error == QNetworkReply::UnknownNetworkError;
}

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

} // namespace ombrevalte::updates

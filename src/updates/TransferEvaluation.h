#pragma once

#include "updates/UpdateFeedError.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include <optional>

namespace ombrevalte::updates {

// How a transfer ended, as far as deciding the result goes.
struct FinishedTransfer {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    std::optional<int> httpStatus; // absent when no HTTP response arrived
    QByteArray body;
    bool timedOut = false;        // the overall time limit ran out
    bool bodyTooLarge = false;    // the body went past the size limit
    bool redirectRefused = false; // a redirection to an address we do not talk to
    bool systemOffline = false;   // the system reports no network connection at all
};

// Turns a finished transfer into the decoded file or the error the user reads:
// transport errors first, then the HTTP status, then an empty body, then the
// decoding. A file whose latest version cannot be read as a version is
// unreadable too.
UpdateLoadResult evaluateTransfer(const FinishedTransfer &transfer);

// Errors that, with the machine offline, mean "no connection" rather than a missing server.
bool failsWhenOffline(QNetworkReply::NetworkError error);

} // namespace ombrevalte::updates

#pragma once

#include "updates/TransferEvaluation.h"
#include "updates/UpdateFeedError.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace ombrevalte::updates {

// Where the checker gets the version file from. The network source is the
// real one; tests and the views use a fake.
class UpdateFeedSource {
public:
    virtual ~UpdateFeedSource() = default;
    // Fetches and decodes one version file; never throws, never retries.
    virtual QCoro::Task<UpdateLoadResult> load(QUrl url, std::chrono::milliseconds timeout) = 0;
};

// One GET per check, sent once over a connection of its own (never again, even when the server
// hangs up without answering): no cache, no cookies, no stored credentials, no proxy. Only https
// (or http to loopback) is requested and redirections are checked the same way; TLS errors are
// never ignored; the decoded body is capped; the whole transfer has one deadline. The transfer
// runs on a worker thread; the caller resumes on its own thread with the result.
class NetworkUpdateFeedSource final : public UpdateFeedSource {
public:
    static constexpr qint64 maximumBodyBytes = 1024 * 1024;
    static constexpr int maximumRedirections = 5;

    // Without an argument certificates are checked against the system's store; tests pass the file
    // of the one authority they created.
    explicit NetworkUpdateFeedSource(QString certificateAuthorityFile = {});

    QCoro::Task<UpdateLoadResult> load(QUrl url, std::chrono::milliseconds timeout) override;

private:
    QString m_certificateAuthorityFile;
};

} // namespace ombrevalte::updates

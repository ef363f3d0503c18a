#pragma once

#include "updates/UpdateFeedLoader.h"

#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>

namespace ombrevalte::updates {

// How the version file is fetched over the network.
struct VersionFileTransferSettings {
    qint64 maximumBodyBytes = 1024 * 1024;
    int maximumRedirections = 5;
    // Empty in the application: certificates are checked against the system's store. Tests name a
    // file holding the one authority they created, and then nothing else is trusted.
    QString certificateAuthorityFile;
};

// Fetches `url` with libcurl and blocks until the transfer has ended: meant for a worker thread.
// One GET per address, each on a connection of its own and never sent again; redirections are
// followed here, one at a time, each target checked against the address rule before any
// connection to it; one deadline covers every step. gzip and deflate answers are decoded and the
// cap counts the decoded bytes as they arrive. Setting `cancelled` ends the transfer soon after.
FinishedTransfer fetchVersionFile(const QUrl &url, std::chrono::milliseconds timeout,
                                  const VersionFileTransferSettings &settings,
                                  const std::atomic<bool> &cancelled);

} // namespace ombrevalte::updates

#include "network/scan/BlockingWork.h"

namespace ombrevalte {

// Both pools live for the whole process and are never destroyed: destroying a pool waits for
// its threads, and a thread stuck in the resolver must not hold up the application's exit.
QThreadPool *blockingPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setObjectName(QStringLiteral("ombrevalte-scan-blocking"));
        created->setMaxThreadCount(4);
        // Like the look-up pool's: threads idle between scans go soon, with their descriptors.
        created->setExpiryTimeout(5000);
        return created;
    }();
    return pool;
}

QThreadPool *lookupPool()
{
    static QThreadPool *pool = [] {
        auto *created = new QThreadPool;
        created->setObjectName(QStringLiteral("ombrevalte-scan-lookups"));
        created->setMaxThreadCount(64);
        created->setExpiryTimeout(5000);
        return created;
    }();
    return pool;
}

} // namespace ombrevalte

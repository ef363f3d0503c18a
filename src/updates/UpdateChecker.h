#pragma once

#include "updates/UpdateChannel.h"
#include "updates/UpdateFeedLoader.h"
#include "updates/UpdateOffer.h"
#include "updates/UpdateOutcome.h"
#include "updates/UpdateTrace.h"

#include <QDateTime>
#include <QObject>
#include <QSet>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace ombrevalte::updates {

// The one long-lived object of update checking: runs the check after launch
// and on request, and publishes what it found for the views. Main thread only.
// An automatic check shows nothing unless it finds an update; a manual check
// ends with an offer or a notice. Nothing is stored.
class UpdateChecker : public QObject {
    Q_OBJECT
    Q_PROPERTY(ombrevalte::updates::UpdateOutcome outcome READ outcome NOTIFY outcomeChanged)
    Q_PROPERTY(QDateTime lastCheckDate READ lastCheckDateOrInvalid NOTIFY lastCheckDateChanged)

public:
    // Everything the checker reads from the outside world.
    struct Dependencies {
        UpdateChannel channel;
        std::shared_ptr<UpdateFeedSource> feedSource;
        std::chrono::milliseconds timeout{10'000};
        std::function<QDateTime()> now;
        UpdateTraceWriter traceWriter;
    };
    // This process: its arguments, the network, the real clock, standard output.
    static Dependencies processDependencies();

    // The instance of the process, created on first use with the configured
    // dependencies (the process's own unless configureShared was called).
    static UpdateChecker &shared();
    // Chooses the dependencies of the shared instance; an existing instance is
    // replaced at the next call of shared(). For start-up and tests only, never
    // while views hold the instance.
    static void configureShared(Dependencies dependencies);

    explicit UpdateChecker(Dependencies dependencies, QObject *parent = nullptr);
    ~UpdateChecker() override;

    const UpdateOutcome &outcome() const { return m_outcome; }
    const std::optional<QDateTime> &lastCheckDate() const { return m_lastCheckDate; }
    const std::optional<UpdateOffer> &pendingOffer() const { return m_pendingOffer; }
    const std::optional<UpdateNotice> &pendingNotice() const { return m_pendingNotice; }
    const UpdateChannel &channel() const { return m_deps.channel; }

    // A user asked for a check (menu command, --show, settings popover).
    void checkManually();
    // The once-per-process check after launch; later calls do nothing.
    void checkAtLaunch();
    // The offer is being presented: it is not queued again in this process.
    void offerDelivered(const UpdateOffer &offer);
    // The main window took the pending notice.
    void clearPendingNotice();

    // Writes one trace line (prefix + message) through the checker's writer,
    // only when the exact argument "--update-log" was given. The update sheet
    // presenter traces through this with windowTracePrefix.
    void writeTrace(const QString &prefix, const QString &message) const;

    // The outcome's label, then " · " and the last check's date and time (fr_FR, short).
    QString statusLine() const;

signals:
    void outcomeChanged(const ombrevalte::updates::UpdateOutcome &outcome);
    void lastCheckDateChanged();
    void pendingOfferChanged();
    void pendingNoticeChanged();

private:
    enum class Trigger { automatic, manual };

    QDateTime lastCheckDateOrInvalid() const { return m_lastCheckDate.value_or(QDateTime()); }
    static QString triggerWord(Trigger trigger);

    void run(Trigger trigger, const QUrl &url);
    void finishDownload(const UpdateLoadResult &result, Trigger trigger, const QString &source);
    void apply(const UpdateLoadResult &result, Trigger trigger, const QString &source);
    void queue(const UpdateOffer &offer);
    void loadSimulatedFeed(Trigger trigger);
    void trace(const QString &message) const;

    void setOutcome(UpdateOutcome outcome);
    void setPendingOffer(std::optional<UpdateOffer> offer);
    void setPendingNotice(std::optional<UpdateNotice> notice);

    Dependencies m_deps;
    UpdateOutcome m_outcome;
    std::optional<QDateTime> m_lastCheckDate;
    std::optional<UpdateOffer> m_pendingOffer;
    std::optional<UpdateNotice> m_pendingNotice;
    bool m_didAttemptLaunchCheck = false;
    bool m_isChecking = false;
    QSet<QString> m_deliveredOfferIDs;
};

} // namespace ombrevalte::updates

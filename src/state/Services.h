#pragma once

#include "model/DiscoveredHost.h"
#include "state/AppAppearance.h"
#include "state/ScanValues.h"
#include "state/WiFiControl.h"
#include "updates/UpdateOutcome.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

// What the view model needs of the scan engine. The engine publishes on the main thread; each
// signal is emitted right after the value it names has changed.
class DiscoveryService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<DiscoveredHost> hosts() const = 0;
    virtual ScanPhase phase() const = 0;
    virtual double progress() const = 0;
    virtual std::optional<IPv4Interface> interfaceInfo() const = 0;
    virtual std::optional<QString> gateway() const = 0;
    virtual std::optional<QDateTime> lastScanDate() const = 0;
    virtual std::optional<double> lastScanDuration() const = 0;
    virtual std::optional<QString> errorMessage() const = 0;

    virtual void startScan() = 0;
    virtual void stopScan() = 0;

    // An identity for the console table: tells distinct engines apart within one run.
    virtual quintptr identity() const { return reinterpret_cast<quintptr>(this); }

signals:
    void hostsChanged();
    void phaseChanged();
    void progressChanged();
    void interfaceInfoChanged();
    void gatewayChanged();
    void lastScanDateChanged();
    void lastScanDurationChanged();
    void errorMessageChanged();
};

// What the view model needs of the Wi-Fi control.
class WiFiService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<QString> currentSSID() const = 0;
    virtual bool isLocationAuthorized() const = 0;
    virtual QList<WiFiNetworkEntry> networks() const = 0;

    virtual void refreshCurrentNetwork() = 0;
    virtual void scan() = 0;

    // What the Wi-Fi pill and menu read and do; none when the service is a stand-in that only feeds the
    // view model (then the top bar has no Wi-Fi pill).
    virtual WiFiControl *control() const { return nullptr; }

signals:
    // Any published Wi-Fi state changed.
    void changed();
    void networksChanged();
    // The joined network changed, or a join succeeded: the owner scans again.
    void networkChanged();
    // A refresh's read of the interface came back; `currentSSID` holds what it found.
    void interfaceRead();
};

// The shared update checker, as the menu, --show and the main window use it.
class UpdateService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isChecking() const = 0;
    // The last outcome in a few words, then the last check's date and time when there is one.
    virtual QString statusLine() const = 0;
    // The version file's address; none when no usable address can be formed.
    virtual std::optional<QString> feedAddress() const = 0;
    virtual void checkManually() = 0;
    // The check after launch; only the first call in the process acts (the checker keeps the flag).
    virtual void checkAtLaunch() = 0;

    // What the update sheets and the top bar's badge read and do.
    virtual ombrevalte::updates::UpdateOutcome outcome() const = 0;
    virtual std::optional<ombrevalte::updates::UpdateOffer> pendingOffer() const = 0;
    virtual std::optional<ombrevalte::updates::UpdateNotice> pendingNotice() const = 0;
    // The offer is being presented: it is no longer pending and is not queued again in this process.
    virtual void offerDelivered(const ombrevalte::updates::UpdateOffer &offer) = 0;
    // The main window took the pending notice.
    virtual void clearPendingNotice() = 0;
    // One line of the update trace, written only with "--update-log".
    virtual void writeTrace(const QString &prefix, const QString &message) const = 0;

signals:
    // The outcome changed; the status line may have changed with it or with the last check's date.
    void outcomeChanged();
    void pendingOfferChanged();
    void pendingNoticeChanged();
};

// Applies an appearance to the application and its windows, and stores it when asked.
class AppearanceApplier {
public:
    virtual ~AppearanceApplier() = default;
    virtual void apply(AppAppearance value, bool persist) = 0;
};

// Time and delayed work, so tests can run the 0.6 s, 1.2 s and 2.2 s waits instantly.
class Scheduler {
public:
    using Token = quint64;

    virtual ~Scheduler() = default;
    virtual QDateTime now() const = 0;
    // Runs `action` on the main thread after `delay`; `context` going away cancels it.
    virtual Token schedule(std::chrono::milliseconds delay, QObject *context,
                           std::function<void()> action) = 0;
    virtual void cancel(Token token) = 0;
};

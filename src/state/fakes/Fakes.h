#pragma once

#include "state/PreferencesFile.h"
#include "state/RadarViewModel.h"
#include "state/Services.h"

#include <QHash>
#include <QPointer>
#include <QTimeZone>
#include <QSettings>
#include <QTemporaryDir>

#include <map>
#include <memory>

// A scan engine driven by the test: each setter publishes like the real one.
class FakeDiscovery : public DiscoveryService {
public:
    QList<DiscoveredHost> hosts() const override { return hosts_; }
    ScanPhase phase() const override { return phase_; }
    double progress() const override { return progress_; }
    std::optional<IPv4Interface> interfaceInfo() const override { return interface_; }
    std::optional<QString> gateway() const override { return gateway_; }
    std::optional<QDateTime> lastScanDate() const override { return lastScanDate_; }
    std::optional<double> lastScanDuration() const override { return lastScanDuration_; }
    std::optional<QString> errorMessage() const override { return errorMessage_; }

    void startScan() override
    {
        ++startCalls;
        if (phase_.isActive())
            return;
        setError(std::nullopt);
        setHosts({});
        setPhase(ScanPhase::preparing(), 0.02);
    }
    void stopScan() override
    {
        ++stopCalls;
        setPhase(ScanPhase::cancelled(), progress_);
        setError(QStringLiteral("Scan interrompu."));
    }

    void setHosts(QList<DiscoveredHost> hosts)
    {
        hosts_ = std::move(hosts);
        emit hostsChanged();
    }
    void setPhase(ScanPhase phase, double progress)
    {
        phase_ = std::move(phase);
        emit phaseChanged();
        progress_ = progress;
        emit progressChanged();
    }
    void setInterface(std::optional<IPv4Interface> value, std::optional<QString> gateway)
    {
        interface_ = std::move(value);
        emit interfaceInfoChanged();
        gateway_ = std::move(gateway);
        emit gatewayChanged();
    }
    void setError(std::optional<QString> message)
    {
        errorMessage_ = std::move(message);
        emit errorMessageChanged();
    }
    void complete(const QDateTime &date, double duration)
    {
        setPhase(ScanPhase::completed(), 1.0);
        lastScanDate_ = date;
        emit lastScanDateChanged();
        lastScanDuration_ = duration;
        emit lastScanDurationChanged();
    }

    int startCalls = 0;
    int stopCalls = 0;

private:
    QList<DiscoveredHost> hosts_;
    ScanPhase phase_;
    double progress_ = 0;
    std::optional<IPv4Interface> interface_;
    std::optional<QString> gateway_;
    std::optional<QDateTime> lastScanDate_;
    std::optional<double> lastScanDuration_;
    std::optional<QString> errorMessage_;
};

class FakeWiFi : public WiFiService {
public:
    std::optional<QString> currentSSID() const override { return ssid; }
    bool isLocationAuthorized() const override { return authorized; }
    QList<WiFiNetworkEntry> networks() const override { return list; }
    void refreshCurrentNetwork() override { ++refreshCalls; }
    void scan() override { ++scanCalls; }
    // The interface read that a refresh started comes back with `joined`.
    void finishRead(std::optional<QString> joined)
    {
        ssid = std::move(joined);
        emit changed();
        emit interfaceRead();
    }

    void setNetworks(QList<WiFiNetworkEntry> networks)
    {
        list = std::move(networks);
        emit networksChanged();
        emit changed();
    }

    std::optional<QString> ssid;
    bool authorized = true;
    QList<WiFiNetworkEntry> list;
    int refreshCalls = 0;
    int scanCalls = 0;
};

// Virtual time: actions run when the test advances the clock past their due time.
class FakeScheduler : public Scheduler {
public:
    QDateTime now() const override { return now_; }
    Token schedule(std::chrono::milliseconds delay, QObject *context, std::function<void()> action) override
    {
        const Token token = next_++;
        pending_.emplace(token, Item{now_.addMSecs(delay.count()), QPointer<QObject>(context), std::move(action)});
        return token;
    }
    void cancel(Token token) override { pending_.erase(token); }

    void advance(std::chrono::milliseconds step)
    {
        const QDateTime target = now_.addMSecs(step.count());
        for (;;) {
            auto due = pending_.end();
            for (auto it = pending_.begin(); it != pending_.end(); ++it) {
                if (it->second.due <= target && (due == pending_.end() || it->second.due < due->second.due))
                    due = it;
            }
            if (due == pending_.end())
                break;
            Item item = std::move(due->second);
            pending_.erase(due);
            now_ = item.due;
            if (item.context)
                item.action();
        }
        now_ = target;
    }
    void setNow(const QDateTime &now) { now_ = now; }
    size_t pendingCount() const { return pending_.size(); }

private:
    struct Item {
        QDateTime due;
        QPointer<QObject> context;
        std::function<void()> action;
    };
    QDateTime now_ = QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);
    Token next_ = 1;
    std::map<Token, Item> pending_;
};

// The update checker as the windows see it: checks are counted, pending values and the outcome are
// set by the test, trace lines are kept with their prefix.
class FakeUpdateService : public UpdateService {
public:
    bool isChecking() const override { return checking; }
    QString statusLine() const override { return QStringLiteral("Jamais vérifié"); }
    std::optional<QString> feedAddress() const override { return std::nullopt; }
    void checkManually() override { ++manualChecks; }
    void checkAtLaunch() override { ++launchChecks; }
    ombrevalte::updates::UpdateOutcome outcome() const override { return outcome_; }
    std::optional<ombrevalte::updates::UpdateOffer> pendingOffer() const override { return pendingOffer_; }
    std::optional<ombrevalte::updates::UpdateNotice> pendingNotice() const override { return pendingNotice_; }
    void offerDelivered(const ombrevalte::updates::UpdateOffer &offer) override
    {
        delivered.append(offer.id);
        setPendingOffer(std::nullopt);
    }
    void clearPendingNotice() override { setPendingNotice(std::nullopt); }
    void writeTrace(const QString &prefix, const QString &message) const override { traced.append(prefix + message); }

    void setChecking(bool value)
    {
        checking = value;
        emit outcomeChanged();
    }
    void setOutcome(ombrevalte::updates::UpdateOutcome value)
    {
        outcome_ = std::move(value);
        emit outcomeChanged();
    }
    void setPendingOffer(std::optional<ombrevalte::updates::UpdateOffer> offer)
    {
        pendingOffer_ = std::move(offer);
        emit pendingOfferChanged();
    }
    void setPendingNotice(std::optional<ombrevalte::updates::UpdateNotice> notice)
    {
        pendingNotice_ = std::move(notice);
        emit pendingNoticeChanged();
    }

    bool checking = false;
    int manualChecks = 0;
    int launchChecks = 0;
    QStringList delivered;
    mutable QStringList traced;

private:
    ombrevalte::updates::UpdateOutcome outcome_;
    std::optional<ombrevalte::updates::UpdateOffer> pendingOffer_;
    std::optional<ombrevalte::updates::UpdateNotice> pendingNotice_;
};

class FakeAppearance : public AppearanceApplier {
public:
    void apply(AppAppearance value, bool persist) override { calls.push_back({value, persist}); }
    std::vector<std::pair<AppAppearance, bool>> calls;
};

// What the fake inference gives a host, by address.
struct FakeEstimate {
    DeviceCategory category = DeviceCategory::unknown;
    double averageWatts = 0;
    double lowWatts = 0;
    double highWatts = 0;
    double confidence = 0;
};

// A view model over fakes, with preferences in a temporary file.
struct ViewModelRig {
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings =
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    // When set before `make`, the view model uses these preferences instead.
    std::unique_ptr<prefs::File> preferences;
    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
    std::shared_ptr<FakeAppearance> appearance = std::make_shared<FakeAppearance>();
    std::shared_ptr<QHash<QString, FakeEstimate>> estimates = std::make_shared<QHash<QString, FakeEstimate>>();
    QStringList printed;
    FakeDiscovery *discovery = nullptr;
    FakeWiFi *wifi = nullptr;
    std::unique_ptr<RadarViewModel> viewModel;

    // Builds the view model; `engine` may be prepared before by the caller through `prepare`.
    RadarViewModel &make(QStringList arguments = {QStringLiteral("ombrevalte")},
                         std::function<void(FakeDiscovery &)> prepare = {})
    {
        auto engine = std::make_unique<FakeDiscovery>();
        if (prepare)
            prepare(*engine);
        auto radio = std::make_unique<FakeWiFi>();
        discovery = engine.get();
        wifi = radio.get();
        RadarViewModel::Dependencies deps;
        deps.discovery = std::move(engine);
        deps.wifi = std::move(radio);
        deps.settings = preferences ? &preferences->settings() : settings.get();
        deps.scheduler = scheduler;
        deps.appearance = appearance;
        deps.arguments = std::move(arguments);
        deps.print = [this](const QString &line) { printed << line; };
        deps.infer = [table = estimates](const DiscoveredHost &host, bool isDemo) {
            const FakeEstimate e = table->value(host.ipAddress);
            Device device;
            device.host = host;
            device.category = e.category;
            device.power.averageWatts = e.averageWatts;
            device.power.lowWatts = e.lowWatts;
            device.power.highWatts = e.highWatts;
            device.power.confidence = e.confidence;
            device.isDemo = isDemo;
            return device;
        };
        viewModel = std::make_unique<RadarViewModel>(std::move(deps));
        return *viewModel;
    }
};

inline DiscoveredHost makeHost(const QString &ip, std::optional<QString> mac = std::nullopt,
                               std::optional<QString> hostname = std::nullopt)
{
    DiscoveredHost host;
    host.ipAddress = ip;
    host.macAddress = std::move(mac);
    host.hostname = std::move(hostname);
    return host;
}

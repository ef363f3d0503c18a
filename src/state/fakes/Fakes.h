#pragma once

#include "state/PreferencesFile.h"
#include "state/RadarViewModel.h"
#include "state/Services.h"

#include <QHash>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <map>
#include <memory>

// A scan engine driven by the test: each setter publishes like the real one.
class FakeDiscovery : public DiscoveryService {
public:
    QList<DiscoveredHost> hosts() const override { return m_hosts; }
    ScanPhase phase() const override { return m_phase; }
    double progress() const override { return m_progress; }
    std::optional<IPv4Interface> interfaceInfo() const override { return m_interface; }
    std::optional<QString> gateway() const override { return m_gateway; }
    std::optional<QDateTime> lastScanDate() const override { return m_lastScanDate; }
    std::optional<double> lastScanDuration() const override { return m_lastScanDuration; }
    std::optional<QString> errorMessage() const override { return m_errorMessage; }

    void startScan() override
    {
        ++startCalls;
        if (m_phase.isActive())
            return;
        setError(std::nullopt);
        setHosts({});
        setPhase(ScanPhase::preparing(), 0.02);
    }
    void stopScan() override
    {
        ++stopCalls;
        setPhase(ScanPhase::cancelled(), m_progress);
        setError(QStringLiteral("Scan interrompu."));
    }

    void setHosts(QList<DiscoveredHost> hosts)
    {
        m_hosts = std::move(hosts);
        emit hostsChanged();
    }
    void setPhase(ScanPhase phase, double progress)
    {
        m_phase = std::move(phase);
        emit phaseChanged();
        m_progress = progress;
        emit progressChanged();
    }
    void setInterface(std::optional<IPv4Interface> value, std::optional<QString> gateway)
    {
        m_interface = std::move(value);
        emit interfaceInfoChanged();
        m_gateway = std::move(gateway);
        emit gatewayChanged();
    }
    void setError(std::optional<QString> message)
    {
        m_errorMessage = std::move(message);
        emit errorMessageChanged();
    }
    void complete(const QDateTime &date, double duration)
    {
        setPhase(ScanPhase::completed(), 1.0);
        m_lastScanDate = date;
        emit lastScanDateChanged();
        m_lastScanDuration = duration;
        emit lastScanDurationChanged();
    }

    int startCalls = 0;
    int stopCalls = 0;

private:
    QList<DiscoveredHost> m_hosts;
    ScanPhase m_phase;
    double m_progress = 0;
    std::optional<IPv4Interface> m_interface;
    std::optional<QString> m_gateway;
    std::optional<QDateTime> m_lastScanDate;
    std::optional<double> m_lastScanDuration;
    std::optional<QString> m_errorMessage;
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
    QDateTime now() const override { return m_now; }
    Token schedule(std::chrono::milliseconds delay, QObject *context, std::function<void()> action) override
    {
        const Token token = m_next++;
        m_pending.emplace(token,
                          Item{m_now.addMSecs(delay.count()), QPointer<QObject>(context), std::move(action)});
        return token;
    }
    void cancel(Token token) override { m_pending.erase(token); }

    void advance(std::chrono::milliseconds step)
    {
        const QDateTime target = m_now.addMSecs(step.count());
        for (;;) {
            auto due = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                if (it->second.due <= target && (due == m_pending.end() || it->second.due < due->second.due))
                    due = it;
            }
            if (due == m_pending.end())
                break;
            Item item = std::move(due->second);
            m_pending.erase(due);
            m_now = item.due;
            if (item.context)
                item.action();
        }
        m_now = target;
    }
    void setNow(const QDateTime &now) { m_now = now; }
    size_t pendingCount() const { return m_pending.size(); }

private:
    struct Item {
        QDateTime due;
        QPointer<QObject> context;
        std::function<void()> action;
    };
    QDateTime m_now = QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);
    Token m_next = 1;
    std::map<Token, Item> m_pending;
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
    ombrevalte::updates::UpdateOutcome outcome() const override { return m_outcome; }
    std::optional<ombrevalte::updates::UpdateOffer> pendingOffer() const override { return m_pendingOffer; }
    std::optional<ombrevalte::updates::UpdateNotice> pendingNotice() const override
    {
        return m_pendingNotice;
    }
    void offerDelivered(const ombrevalte::updates::UpdateOffer &offer) override
    {
        delivered.append(offer.id);
        setPendingOffer(std::nullopt);
    }
    void clearPendingNotice() override { setPendingNotice(std::nullopt); }
    void writeTrace(const QString &prefix, const QString &message) const override
    {
        traced.append(prefix + message);
    }

    void setChecking(bool value)
    {
        checking = value;
        emit outcomeChanged();
    }
    void setOutcome(ombrevalte::updates::UpdateOutcome value)
    {
        m_outcome = std::move(value);
        emit outcomeChanged();
    }
    void setPendingOffer(std::optional<ombrevalte::updates::UpdateOffer> offer)
    {
        m_pendingOffer = std::move(offer);
        emit pendingOfferChanged();
    }
    void setPendingNotice(std::optional<ombrevalte::updates::UpdateNotice> notice)
    {
        m_pendingNotice = std::move(notice);
        emit pendingNoticeChanged();
    }

    bool checking = false;
    int manualChecks = 0;
    int launchChecks = 0;
    QStringList delivered;
    mutable QStringList traced;

private:
    ombrevalte::updates::UpdateOutcome m_outcome;
    std::optional<ombrevalte::updates::UpdateOffer> m_pendingOffer;
    std::optional<ombrevalte::updates::UpdateNotice> m_pendingNotice;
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
    std::shared_ptr<QHash<QString, FakeEstimate>> estimates =
        std::make_shared<QHash<QString, FakeEstimate>>();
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

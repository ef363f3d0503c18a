#pragma once

#include "model/Device.h"
#include "model/DeviceCategory.h"
#include "state/AppAppearance.h"
#include "state/DeviceNameStore.h"
#include "state/Services.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

// How the device grid is sorted; raw values equal the names.
enum class DeviceSort { power, name, category, ip };

namespace devicesort {
QString rawValue(DeviceSort sort);
std::optional<DeviceSort> fromRawValue(const QString &raw);
const QList<DeviceSort> &allCases();
} // namespace devicesort

// The French label of a scan phase.
QString scanPhaseLabel(const ScanPhase &phase);

// "0 appareil", "1 appareil", "2 appareils": the singular for 0 and 1.
QString deviceCountText(qsizetype count);

// A scan's duration: one decimal with a comma under 10 s ("4,2 s", "10,0 s" for 9.96), whole seconds
// rounded half away from zero from 10 s ("13 s"). Nothing for a duration that is not a finite number.
std::optional<QString> scanDurationText(double seconds);

// "il y a 5 minutes": the time from `date` to `now` in whole units of the largest fitting size.
QString relativeTimeText(const QDateTime &date, const QDateTime &now);

// The one state object behind every window: mirrors the scan engine, turns its hosts into devices
// with custom names, holds the search, filter, sort, selection, tariff and appearance, runs the
// demonstration and the launch options. Main thread only.
class RadarViewModel : public QObject {
    Q_OBJECT
public:
    using Inference = std::function<Device(const DiscoveredHost &, bool isDemo)>;
    using PrintLine = std::function<void(const QString &)>;

    struct Dependencies {
        std::unique_ptr<DiscoveryService> discovery;
        std::unique_ptr<WiFiService> wifi;
        QSettings *settings = nullptr; // the user's preferences; outlives the view model
        std::shared_ptr<Scheduler> scheduler;
        std::shared_ptr<AppearanceApplier> appearance; // may be empty (no windows to style)
        Inference infer;
        QStringList arguments;
        PrintLine print; // one console line; standard output when empty
    };

    static constexpr const char *tariffKey = "ombrevalte.tariffPerKWh";
    static constexpr double defaultTariff = 0.25;
    // The prices the settings can set (slider and presets), in euros per kWh. A stored price outside
    // them was not set there: it reads as the default.
    static constexpr double minimumTariff = 0.05;
    static constexpr double maximumTariff = 0.60;
    static double tariffFromStored(const QVariant &stored);
    static constexpr std::chrono::milliseconds rescanDelay{2200};

    explicit RadarViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~RadarViewModel() override;

    // Published state.
    const QList<Device> &devices() const { return m_devices; }
    const ScanPhase &phase() const { return m_phase; }
    double progress() const { return m_progress; }
    const std::optional<IPv4Interface> &interfaceInfo() const { return m_interfaceInfo; }
    const std::optional<QString> &gateway() const { return m_gateway; }
    const std::optional<QDateTime> &lastScanDate() const { return m_lastScanDate; }
    const std::optional<double> &lastScanDuration() const { return m_lastScanDuration; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    bool isDemo() const { return m_isDemo; }
    const QString &searchText() const { return m_searchText; }
    const std::optional<DeviceFamily> &selectedFamily() const { return m_selectedFamily; }
    DeviceSort sortOption() const { return m_sortOption; }
    const std::optional<QString> &selectedDeviceID() const { return m_selectedDeviceID; }
    const std::optional<QString> &demoNetworkName() const { return m_demoNetworkName; }
    double tariffPerKWh() const { return m_tariffPerKWh; }
    AppAppearance appearance() const { return m_appearance; }

    void setSearchText(const QString &text);
    void setSelectedFamily(std::optional<DeviceFamily> family);
    void setSortOption(DeviceSort sort);
    void setSelectedDeviceID(std::optional<QString> id);
    // Whether renames, the tariff and the appearance outlive the session: false when the preferences
    // file cannot be used or written (a change then holds until the application ends).
    bool preferencesKept() const;
    // What the main window says once about the preferences: that they could not be used when the session
    // started, or that a rename could not be written when it was made; empty when there is nothing to say.
    const QString &preferencesNotice() const { return m_preferencesNotice; }
    void dismissPreferencesNotice();
    // Publishes and stores a positive, finite tariff; refuses any other value.
    void setTariffPerKWh(double tariff);
    // Applies and stores the choice.
    void setAppearance(AppAppearance value);

    // Who applies appearance changes; set once the windows' appearance control exists.
    void setAppearanceApplier(std::shared_ptr<AppearanceApplier> applier)
    {
        m_appearanceApplier = std::move(applier);
    }

    DiscoveryService &discovery() const { return *m_discovery; }
    WiFiService &wifi() const { return *m_wifi; }
    DeviceNameStore &nameStore() { return m_nameStore; }

    // Actions.
    void startScan();
    void rename(const QString &deviceID, const std::optional<QString> &name);
    // Stores the name for `host` as it was when the rename began, whether or not a rescan has since
    // dropped or not yet republished its device, then gives every published device its name again.
    void rename(const DiscoveredHost &host, const std::optional<QString> &name);
    void resetFromDiscoveryState();
    void loadDemo();
    void exitDemo();
    // Acts on --log, --wifi-log, --demo/--select= and --scan, once per process.
    void applyLaunchArguments();
    bool didApplyLaunchArguments() const { return m_didApplyLaunchArguments; }

    // Derived values, computed at each read.
    QList<Device> filteredDevices() const;
    bool hasActiveFilters() const;
    std::optional<Device> selectedDevice() const;
    int count(std::optional<DeviceFamily> family) const;
    double totalAverageWatts() const;
    double totalLowWatts() const;
    double totalHighWatts() const;
    double monthlyEnergyKWh() const;
    double annualEnergyKWh() const;
    double monthlyCost() const { return monthlyEnergyKWh() * m_tariffPerKWh; }
    double annualCost() const { return annualEnergyKWh() * m_tariffPerKWh; }
    double averageConfidence() const;
    // The `limit` devices of highest average power, ties kept in the list's (numeric address) order.
    QList<Device> topConsumers(qsizetype limit) const;
    // A device's part of the total load, min(1, its watts / max(1, total watts)); 0 when not a number.
    double shareOfTotal(const Device &device) const;
    // The scan's progress as a whole percentage, truncated toward zero and kept within 0…100.
    int progressPercent() const;
    // A joined Wi-Fi network with a name is known.
    bool hasWiFiNetwork() const;
    QString networkLabel() const;
    QString networkKind() const;
    QString scanStatusText() const;
    bool isScanActive() const { return m_phase.isActive(); }

signals:
    // Any published value changed (the Wi-Fi state included).
    void changed();
    void devicesChanged();

private:
    void bindDiscovery();
    // Devices for `hosts` with their stored names, in numeric address order; re-keys stored names first.
    QList<Device> inferDevices(const QList<DiscoveredHost> &hosts, bool demo);
    void rebuildDevices(const QList<DiscoveredHost> &hosts);
    void scheduleRescanAfterNetworkChange();
    void logScanResults(double duration);
    void printWiFiNetworks();
    bool sortsBefore(const Device &a, const Device &b) const;
    void publish();
    void print(const QString &line) const;

    std::unique_ptr<DiscoveryService> m_discovery;
    std::unique_ptr<WiFiService> m_wifi;
    QSettings &m_settings;
    std::shared_ptr<Scheduler> m_scheduler;
    std::shared_ptr<AppearanceApplier> m_appearanceApplier;
    Inference m_infer;
    QStringList m_arguments;
    PrintLine m_print;
    DeviceNameStore m_nameStore;
    QString m_preferencesNotice;

    QList<Device> m_devices;
    ScanPhase m_phase;
    double m_progress = 0;
    std::optional<IPv4Interface> m_interfaceInfo;
    std::optional<QString> m_gateway;
    std::optional<QDateTime> m_lastScanDate;
    std::optional<double> m_lastScanDuration;
    std::optional<QString> m_errorMessage;
    bool m_isDemo = false;
    QString m_searchText;
    std::optional<DeviceFamily> m_selectedFamily;
    DeviceSort m_sortOption = DeviceSort::power;
    std::optional<QString> m_selectedDeviceID;
    std::optional<QString> m_demoNetworkName;
    double m_tariffPerKWh = defaultTariff;
    AppAppearance m_appearance = AppAppearance::system;

    std::optional<Scheduler::Token> m_rescanToken;
    bool m_didApplyLaunchArguments = false;
    bool m_logScans = false;
    bool m_logWiFi = false;
};

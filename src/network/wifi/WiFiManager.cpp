#include "network/wifi/WiFiManager.h"

#include "model/SafeText.h"
#include "network/wifi/NetworkManagerWiFiBackend.h"
#include "network/wifi/WiFiNetworkList.h"

#include <QCoro/QCoroTimer>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWiFi, "ombrevalte.wifi")

namespace {

// The longest part of a service's own message that the log keeps: NetworkManager passes on whatever
// text the supplicant or a plug-in gave it.
constexpr qsizetype loggedDescriptionLimit = 500;

// The menu shows the French text of a failure; the service's own words go to the log only, on one line
// and bounded.
QString describedAndLogged(const WiFiError &error)
{
    if (!error.description.isEmpty()) {
        QString description = error.description;
        if (description.size() > loggedDescriptionLimit) {
            qsizetype keep = loggedDescriptionLimit;
            if (description.at(keep - 1).isHighSurrogate())
                --keep;
            description = description.left(keep) +
                          QStringLiteral("… (%1 caractères de plus)").arg(error.description.size() - keep);
        }
        qCWarning(lcWiFi).noquote() << error.domain << error.code
                                    << text::withoutControls(description, QLatin1Char('?'));
    }
    return describeWiFiError(error);
}

const QString kNoInterfaceMessage = QString::fromUtf8("Aucune interface Wi-Fi détectée.");

bool isPresentAndNonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

WiFiManager::WiFiManager(std::unique_ptr<WiFiBackend> backend,
                         std::unique_ptr<LocationAuthorization> location,
                         std::unique_ptr<SettingsLauncher> settingsLauncher, WiFiManagerOptions options,
                         QObject *parent)
    : QObject(parent), m_backend(std::move(backend)), m_location(std::move(location)),
      m_settingsLauncher(std::move(settingsLauncher)), m_options(std::move(options))
{
    m_locationStatus = m_location->authorizationStatus();
    QObject::connect(m_location.get(), &LocationAuthorization::authorizationChanged, this,
                     &WiFiManager::handleAuthorizationChanged, Qt::QueuedConnection);

    // The service reports changes in bursts (link, then name, then signal):
    // one refresh per burst is enough.
    m_eventTimer.setSingleShot(true);
    m_eventTimer.setInterval(m_options.eventCoalescing);
    QObject::connect(&m_eventTimer, &QTimer::timeout, this, &WiFiManager::refreshCurrentNetwork);
    QObject::connect(m_backend.get(), &WiFiBackend::interfaceEvent, this, [this] {
        if (!m_eventTimer.isActive())
            m_eventTimer.start();
    });

    refreshCurrentNetwork();
}

WiFiManager::~WiFiManager()
{
    // Each coroutine still waiting resumes here, sees it was ended and returns before any member goes.
    m_waits.endAll();
}

std::unique_ptr<WiFiManager> WiFiManager::createForSystem(std::unique_ptr<SettingsLauncher> settingsLauncher,
                                                          QDBusConnection bus, QObject *parent)
{
    return std::make_unique<WiFiManager>(std::make_unique<NetworkManagerWiFiBackend>(bus),
                                         std::make_unique<SystemLocationAuthorization>(),
                                         std::move(settingsLauncher), WiFiManagerOptions{}, parent);
}

template <typename T> void WiFiManager::assign(T &member, T value, void (WiFiManager::*signal)())
{
    if (member == value)
        return;
    member = std::move(value);
    Q_EMIT(this->*signal)();
    Q_EMIT stateChanged();
}

void WiFiManager::setCurrentSSID(std::optional<QString> v)
{
    assign(m_currentSSID, std::move(v), &WiFiManager::currentSSIDChanged);
}
void WiFiManager::setCurrentRSSI(int v)
{
    assign(m_currentRSSI, v, &WiFiManager::currentRSSIChanged);
}
void WiFiManager::setCurrentIsSecure(bool v)
{
    assign(m_currentIsSecure, v, &WiFiManager::currentIsSecureChanged);
}
void WiFiManager::setNetworks(QList<WiFiNetwork> v)
{
    assign(m_networks, std::move(v), &WiFiManager::networksChanged);
}
void WiFiManager::setIsScanning(bool v)
{
    assign(m_isScanning, v, &WiFiManager::isScanningChanged);
}
void WiFiManager::setIsConnecting(bool v)
{
    assign(m_isConnecting, v, &WiFiManager::isConnectingChanged);
}
void WiFiManager::setConnectingSSID(std::optional<QString> v)
{
    assign(m_connectingSSID, std::move(v), &WiFiManager::connectingSSIDChanged);
}
void WiFiManager::setErrorMessage(std::optional<QString> v)
{
    assign(m_errorMessage, std::move(v), &WiFiManager::errorMessageChanged);
}
void WiFiManager::setHasWiFiInterface(bool v)
{
    assign(m_hasWiFiInterface, v, &WiFiManager::hasWiFiInterfaceChanged);
}
void WiFiManager::setIsPoweredOn(bool v)
{
    assign(m_isPoweredOn, v, &WiFiManager::isPoweredOnChanged);
}
void WiFiManager::setLocationStatus(int v)
{
    assign(m_locationStatus, v, &WiFiManager::locationStatusChanged);
}
void WiFiManager::setLastRefresh(std::optional<QDateTime> v)
{
    assign(m_lastRefresh, std::move(v), &WiFiManager::lastRefreshChanged);
}

QString WiFiManager::displayName() const
{
    if (isPresentAndNonEmpty(m_currentSSID))
        return *m_currentSSID;
    if (!m_hasWiFiInterface)
        return QString::fromUtf8("Wi-Fi indisponible");
    if (!m_isPoweredOn)
        return QString::fromUtf8("Wi-Fi désactivé");
    if (LocationAuthorization::isAuthorized(m_locationStatus))
        return QString::fromUtf8("Réseau Wi-Fi");
    return QString::fromUtf8("Wi-Fi · autorisation requise");
}

bool WiFiManager::isCurrent(const WiFiNetwork &network) const
{
    if (!isPresentAndNonEmpty(m_currentSSID))
        return false;
    if (!m_currentSSIDBytes.isEmpty() && !network.ssidBytes.isEmpty())
        return m_currentSSIDBytes == network.ssidBytes;
    return *m_currentSSID == network.ssid;
}

std::optional<QString> WiFiManager::statusHint() const
{
    if (!m_hasWiFiInterface)
        return QString::fromUtf8("Aucune interface Wi-Fi détectée sur cet ordinateur.");
    if (!m_isPoweredOn)
        return QString::fromUtf8("Le Wi-Fi est désactivé. Activez-le dans le menu Wi-Fi du système.");
    if (LocationAuthorization::isAuthorized(m_locationStatus))
        return std::nullopt;
    if (!isPresentAndNonEmpty(m_currentSSID))
        return QString::fromUtf8("Le système masque le nom du réseau sans l'autorisation Localisation.");
    return std::nullopt;
}

void WiFiManager::refreshCurrentNetwork()
{
    setLocationStatus(m_location->authorizationStatus());
    refreshTask();
}

QCoro::Task<> WiFiManager::refreshTask()
{
    const quint64 ticket = ++m_refreshIssued;
    auto reading = m_waits.until(m_backend->readInterface());
    const std::optional<WiFiInterfaceState> state = co_await reading;
    if (!state)
        co_return;
    if (ticket >= m_refreshApplied) {
        m_refreshApplied = ticket;
        applyInterfaceState(*state);
    }
    Q_EMIT interfaceRead();
}

void WiFiManager::applyInterfaceState(const WiFiInterfaceState &state)
{
    if (!state.hasInterface) {
        setHasWiFiInterface(false);
        m_currentSSIDBytes.clear();
        setCurrentSSID(std::nullopt);
        setCurrentRSSI(0);
        setCurrentIsSecure(false);
        setLastRefresh(m_options.clock());
        return;
    }
    setHasWiFiInterface(true);
    setIsPoweredOn(state.poweredOn);

    // Only a move away from a known name counts as a change; the callback runs
    // before the new name is published, so it still sees the old one.
    if (isPresentAndNonEmpty(m_lastObservedSSID) && state.ssid != m_lastObservedSSID && onNetworkChanged)
        onNetworkChanged();

    m_lastObservedSSID = state.ssid;
    // The bytes first: whoever hears of the new name reads the matching bytes.
    const bool bytesChanged = m_currentSSIDBytes != state.ssidBytes;
    m_currentSSIDBytes = state.ssidBytes;
    if (bytesChanged && m_currentSSID == state.ssid) {
        Q_EMIT currentSSIDChanged();
        Q_EMIT stateChanged();
    }
    setCurrentSSID(state.ssid);
    setCurrentRSSI(state.rssi);
    setCurrentIsSecure(state.isSecure);
    setLastRefresh(m_options.clock());
}

bool WiFiManager::scan()
{
    if (m_isScanning || m_scanStarting)
        return false;
    m_scanStarting = true;
    scanTask();
    return true;
}

QCoro::Task<> WiFiManager::scanTask()
{
    auto reading = m_waits.until(m_backend->readInterface());
    const std::optional<WiFiInterfaceState> state = co_await reading;
    if (!state)
        co_return;
    m_scanStarting = false;
    if (!state->hasInterface) {
        setHasWiFiInterface(false);
        setErrorMessage(kNoInterfaceMessage);
        co_return;
    }
    if (!state->poweredOn) {
        setIsPoweredOn(false);
        setErrorMessage(QString::fromUtf8("Activez le Wi-Fi pour afficher les réseaux à proximité."));
        co_return;
    }
    setIsScanning(true);
    setErrorMessage(std::nullopt);

    auto scanning = m_waits.until(m_backend->scanForNetworks());
    const std::optional<WiFiScanOutcome> outcome = co_await scanning;
    if (!outcome)
        co_return;
    setIsScanning(false);
    if (outcome->error) {
        m_accessPointsBySSID.clear();
        setErrorMessage(QString::fromUtf8("Scan Wi-Fi impossible : ") + describedAndLogged(*outcome->error));
    } else {
        WiFiNetworkList::Result list = WiFiNetworkList::build(outcome->accessPoints);
        m_accessPointsBySSID = std::move(list.accessPointsBySSID);
        setNetworks(std::move(list.networks));
        setErrorMessage(std::nullopt);
    }
    refreshCurrentNetwork();
}

bool WiFiManager::connectTo(const WiFiNetwork &network, std::optional<QString> password)
{
    if (m_isConnecting || m_joinStarting)
        return false;
    m_joinStarting = true;
    joinTask(network, std::move(password));
    return true;
}

QCoro::Task<> WiFiManager::joinTask(WiFiNetwork network, std::optional<QString> password)
{
    auto reading = m_waits.until(m_backend->readInterface());
    const std::optional<WiFiInterfaceState> state = co_await reading;
    if (!state)
        co_return;
    m_joinStarting = false;
    if (!state->hasInterface) {
        setErrorMessage(kNoInterfaceMessage);
        co_return;
    }
    const auto found = m_accessPointsBySSID.constFind(ssidKey(network));
    if (found == m_accessPointsBySSID.constEnd()) {
        setErrorMessage(QString::fromUtf8("Ce réseau n'est plus visible. Relancez la recherche."));
        co_return;
    }
    if (network.isSecure && (!password || password->isEmpty())) {
        setErrorMessage(QString::fromUtf8("Saisissez le mot de passe du réseau « ") +
                        text::isolatedName(text::Outside(network.ssid)).text() + QString::fromUtf8(" »."));
        co_return;
    }
    const WiFiAccessPoint accessPoint = *found;
    setIsConnecting(true);
    setConnectingSSID(network.ssid);
    setErrorMessage(std::nullopt);
    if (password && password->isEmpty())
        password.reset();

    auto joining = m_waits.until(m_backend->join(accessPoint, std::move(password)));
    const std::optional<std::optional<WiFiError>> joined = co_await joining;
    if (!joined)
        co_return;
    const std::optional<WiFiError> error = *joined;
    if (!error && m_options.joinSettleDelay.count() > 0) {
        auto settling = m_waits.until(QCoro::sleepFor(m_options.joinSettleDelay));
        if (!co_await settling)
            co_return;
    }

    setIsConnecting(false);
    setConnectingSSID(std::nullopt);
    setLocationStatus(m_location->authorizationStatus());
    {
        auto refreshing = m_waits.until(refreshTask());
        if (!co_await refreshing)
            co_return;
    }

    if (error) {
        setErrorMessage(QString::fromUtf8("Connexion refusée par le système : ") +
                        describedAndLogged(*error) +
                        QString::fromUtf8(". Utilisez « Réglages Wi-Fi… » pour changer de réseau."));
    } else if (isCurrent(network)) {
        setErrorMessage(std::nullopt);
        scan();
        if (onNetworkChanged)
            onNetworkChanged();
    } else {
        setErrorMessage(
            QString::fromUtf8("L'association a été acceptée mais le réseau actif reste « ") +
            text::isolatedName(text::Outside(m_currentSSID.value_or(QString::fromUtf8("inconnu")))).text() +
            QString::fromUtf8(" »."));
    }
}

void WiFiManager::handleAuthorizationChanged()
{
    setLocationStatus(m_location->authorizationStatus());
    refreshCurrentNetwork();
    if (LocationAuthorization::isAuthorized(m_locationStatus) && m_networks.isEmpty())
        scan();
}

void WiFiManager::handleApplicationActivated()
{
    QTimer::singleShot(0, this, &WiFiManager::refreshCurrentNetwork);
}

bool WiFiManager::openFirst(const QList<QStringList> &candidates)
{
    for (const QStringList &command : candidates) {
        if (command.isEmpty())
            continue;
        if (m_settingsLauncher->launch(command.first(), command.mid(1)))
            return true;
    }
    return false;
}

namespace {

// Which programs were looked for, once each: "gnome-control-center, nm-connection-editor".
QString programsOf(const QList<QStringList> &candidates)
{
    QStringList programs;
    for (const QStringList &command : candidates)
        if (!command.isEmpty() && !programs.contains(command.first()))
            programs << command.first();
    return programs.join(QStringLiteral(", "));
}

} // namespace

// A click on a settings link that opens nothing would look like a dead button: the menu says why.
void WiFiManager::openLocationSettings()
{
    const auto &candidates = m_options.settingsCommands.location;
    if (!openFirst(candidates))
        setErrorMessage(
            QString::fromUtf8("Aucun outil de réglages de localisation n'a été trouvé sur cet ordinateur (") +
            programsOf(candidates) +
            QString::fromUtf8("). Ouvrez les réglages de confidentialité de votre bureau."));
}

void WiFiManager::openWiFiSettings()
{
    const auto &candidates = m_options.settingsCommands.wifi;
    if (!openFirst(candidates))
        setErrorMessage(
            QString::fromUtf8("Aucun outil de réglages réseau n'a été trouvé sur cet ordinateur (") +
            programsOf(candidates) + QString::fromUtf8("). Ouvrez les réglages réseau de votre bureau."));
}

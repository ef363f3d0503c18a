#include "updates/UpdateChecker.h"

#include "model/SafeText.h"
#include "updates/SemanticVersion.h"

#include <QLocale>
#include <QPointer>

#include <qcoro/qcorotask.h>

namespace ombrevalte::updates {

namespace {

struct SharedSlot {
    std::unique_ptr<UpdateChecker> instance;
    std::optional<UpdateChecker::Dependencies> configured;
};

SharedSlot &sharedSlot()
{
    static SharedSlot slot;
    return slot;
}

// The download, off the caller's stack; the checker is held weakly and the
// feed source kept alive for the duration.
QCoro::Task<> download(QPointer<UpdateChecker> checker, std::shared_ptr<UpdateFeedSource> source, QUrl url,
                       std::chrono::milliseconds timeout, std::function<void(const UpdateLoadResult &)> done)
{
    const UpdateLoadResult result = co_await source->load(url, timeout);
    if (checker)
        done(result);
}

} // namespace

UpdateChecker::Dependencies UpdateChecker::processDependencies()
{
    return Dependencies{UpdateChannel::fromProcess(), std::make_shared<NetworkUpdateFeedSource>(),
                        std::chrono::milliseconds(10'000), [] { return QDateTime::currentDateTime(); },
                        writeTraceLineToStandardOutput};
}

UpdateChecker &UpdateChecker::shared()
{
    SharedSlot &slot = sharedSlot();
    if (!slot.instance) {
        slot.instance = std::make_unique<UpdateChecker>(slot.configured ? std::move(*slot.configured)
                                                                        : processDependencies());
        slot.configured.reset();
    }
    return *slot.instance;
}

void UpdateChecker::configureShared(Dependencies dependencies)
{
    SharedSlot &slot = sharedSlot();
    slot.instance.reset();
    slot.configured = std::move(dependencies);
}

UpdateChecker::UpdateChecker(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
    if (!m_deps.feedSource)
        m_deps.feedSource = std::make_shared<NetworkUpdateFeedSource>();
    if (!m_deps.now)
        m_deps.now = [] { return QDateTime::currentDateTime(); };
    if (!m_deps.traceWriter)
        m_deps.traceWriter = writeTraceLineToStandardOutput;
}

UpdateChecker::~UpdateChecker() = default;

QString UpdateChecker::triggerWord(Trigger trigger)
{
    return trigger == Trigger::automatic ? QStringLiteral("automatique") : QStringLiteral("manuelle");
}

void UpdateChecker::checkManually()
{
    if (m_deps.channel.hasFlag(UpdateFlags::simulateUpdate)) {
        loadSimulatedFeed(Trigger::manual);
        return;
    }
    if (m_isChecking)
        return;
    if (const auto url = m_deps.channel.activeFeedURL()) {
        run(Trigger::manual, *url);
        return;
    }
    setPendingNotice(UpdateNotice{QStringLiteral("Vérification impossible"),
                                  QStringLiteral("L'URL du fichier de version est illisible."), std::nullopt,
                                  UpdateNotice::Tone::warning});
}

void UpdateChecker::checkAtLaunch()
{
    if (m_didAttemptLaunchCheck)
        return;
    m_didAttemptLaunchCheck = true;

    if (m_deps.channel.hasFlag(UpdateFlags::simulateUpdate))
        loadSimulatedFeed(Trigger::automatic);
    else if (m_deps.channel.hasFlag(UpdateFlags::noUpdateCheck))
        trace(QStringLiteral("vérification automatique désactivée (--no-update-check)"));
    else if (const auto url = m_deps.channel.activeFeedURL())
        run(Trigger::automatic, *url);
    else
        trace(QStringLiteral("aucune URL de canal exploitable"));
}

void UpdateChecker::run(Trigger trigger, const QUrl &url)
{
    if (m_isChecking) {
        trace(QStringLiteral("vérification ") + triggerWord(trigger) +
              QStringLiteral(" ignorée : une requête est déjà en cours"));
        return;
    }
    m_isChecking = true;
    setOutcome(UpdateOutcome::checking());
    const QString source = url.toString(QUrl::FullyEncoded);
    trace(QStringLiteral("vérification ") + triggerWord(trigger) + QStringLiteral(" : ") + source);

    download(
        QPointer<UpdateChecker>(this), m_deps.feedSource, url, m_deps.timeout,
        [this, trigger, source](const UpdateLoadResult &result) { finishDownload(result, trigger, source); });
}

void UpdateChecker::finishDownload(const UpdateLoadResult &result, Trigger trigger, const QString &source)
{
    m_isChecking = false;
    m_lastCheckDate = m_deps.now();
    emit lastCheckDateChanged();
    apply(result, trigger, source);
}

void UpdateChecker::apply(const UpdateLoadResult &result, Trigger trigger, const QString &source)
{
    // A file whose latest version cannot be read tells nothing: a failure,
    // never "up to date".
    UpdateLoadResult checked = result;
    if (const auto *info = std::get_if<UpdateInfo>(&result);
        info && !SemanticVersion::parse(info->latestVersionText))
        checked = UpdateFeedError::malformed();

    if (const auto *error = std::get_if<UpdateFeedError>(&checked)) {
        const QString reason = error->userText();
        setOutcome(UpdateOutcome::failed(reason));
        trace(QStringLiteral("échec silencieux : ") + reason + QStringLiteral(" (") + source + u')');
        if (trigger == Trigger::manual) {
            setPendingNotice(UpdateNotice{
                QStringLiteral("Vérification impossible"), reason,
                QStringLiteral("Le logiciel continue de fonctionner normalement. URL testée : ") + source,
                UpdateNotice::Tone::warning});
        }
        return;
    }

    const UpdateInfo &info = std::get<UpdateInfo>(checked);
    const QString current = m_deps.channel.currentVersionText();
    const auto offer =
        UpdateOffer::make(info, current, m_deps.channel.appDisplayName(), m_deps.channel.siteURLString());
    if (!offer) {
        setOutcome(UpdateOutcome::upToDate(current));
        trace(QStringLiteral("aucune mise à jour : ") + current + QStringLiteral(" ≥ ") +
              info.latestVersionText);
        if (trigger == Trigger::manual) {
            setPendingNotice(UpdateNotice{
                m_deps.channel.appDisplayName() + QStringLiteral(" est à jour"),
                QStringLiteral("La version installée (") + text::isolatedName(text::Outside(current)).text() +
                    QStringLiteral(") est la plus récente."),
                QStringLiteral("Canal vérifié : ") + source, UpdateNotice::Tone::success});
        }
        return;
    }

    setOutcome(UpdateOutcome::available(*offer));
    trace(QStringLiteral("mise à jour détectée : ") + current + QStringLiteral(" → ") +
          offer->latestVersionText + (offer->isMandatory ? QStringLiteral(" (obligatoire)") : QString()));
    queue(*offer);
}

void UpdateChecker::queue(const UpdateOffer &offer)
{
    if (m_deliveredOfferIDs.contains(offer.id)) {
        trace(QStringLiteral("offre déjà présentée pendant cette session : ") + offer.id);
        return;
    }
    setPendingOffer(offer);
}

void UpdateChecker::offerDelivered(const UpdateOffer &offer)
{
    m_deliveredOfferIDs.insert(offer.id);
    setPendingOffer(std::nullopt);
}

void UpdateChecker::clearPendingNotice()
{
    setPendingNotice(std::nullopt);
}

void UpdateChecker::loadSimulatedFeed(Trigger trigger)
{
    const UpdateChannel &channel = m_deps.channel;
    UpdateInfo info;
    info.appID = channel.appName();
    info.name = channel.appDisplayName();
    info.latestVersionText = QStringLiteral("1.2.0");
    info.downloadURLString = channel.siteURLString() + channel.appName() + QStringLiteral("-setup-1.2.0.dmg");
    info.changelog = {QStringLiteral("Estimation annuelle par appareil, recalculée au changement de tarif"),
                      QStringLiteral("Détection des ponts domotiques et des caméras PoE"),
                      QStringLiteral("Correction de la lecture ARP sur les réseaux à double interface")};
    const QString source =
        channel.siteURLString() + channel.appName() + QStringLiteral("-version.json (simulé)");
    apply(info, trigger, source);
}

QString UpdateChecker::statusLine() const
{
    QString line = m_outcome.shortLabel();
    if (m_lastCheckDate) {
        const QLocale french(QLocale::French, QLocale::France);
        line += QStringLiteral(" · ") + french.toString(*m_lastCheckDate, QLocale::ShortFormat);
    }
    return line;
}

void UpdateChecker::trace(const QString &message) const
{
    writeTrace(checkerTracePrefix, message);
}

void UpdateChecker::writeTrace(const QString &prefix, const QString &message) const
{
    if (!m_deps.channel.hasFlag(UpdateFlags::updateLog))
        return;
    m_deps.traceWriter(prefix + traceSafe(message));
}

void UpdateChecker::setOutcome(UpdateOutcome outcome)
{
    if (m_outcome == outcome)
        return;
    m_outcome = std::move(outcome);
    emit outcomeChanged(m_outcome);
}

void UpdateChecker::setPendingOffer(std::optional<UpdateOffer> offer)
{
    if (m_pendingOffer == offer)
        return;
    m_pendingOffer = std::move(offer);
    emit pendingOfferChanged();
}

void UpdateChecker::setPendingNotice(std::optional<UpdateNotice> notice)
{
    if (m_pendingNotice == notice)
        return;
    m_pendingNotice = std::move(notice);
    emit pendingNoticeChanged();
}

} // namespace ombrevalte::updates

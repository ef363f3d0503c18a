#include "state/RadarViewModel.h"

// The status texts: phase labels, device counts, scan durations, relative times, the network's label
// and kind, and the scan status line.

#include <algorithm>
#include <cmath>
#include <iterator>

QString scanPhaseLabel(const ScanPhase &phase)
{
    using Kind = ScanPhase::Kind;
    switch (phase.kind()) {
    case Kind::idle:
        return QStringLiteral("Prêt à scanner");
    case Kind::preparing:
        return QStringLiteral("Préparation de l'interface");
    case Kind::probing:
        return QStringLiteral("Réveil des hôtes (ARP)");
    case Kind::enriching:
        return QStringLiteral("Analyse des services");
    case Kind::finishing:
        return QStringLiteral("Résolution des noms");
    case Kind::completed:
        return QStringLiteral("Scan terminé");
    case Kind::cancelled:
        return QStringLiteral("Scan interrompu");
    case Kind::failed:
        return QStringLiteral("Scan impossible");
    }
    return QStringLiteral("Prêt à scanner");
}

QString deviceCountText(qsizetype count)
{
    return QString::number(count) + (count >= 2 ? QStringLiteral(" appareils") : QStringLiteral(" appareil"));
}

std::optional<QString> scanDurationText(double seconds)
{
    if (!std::isfinite(seconds))
        return std::nullopt;
    if (seconds < 10)
        return QString::asprintf("%.1f", seconds).replace(QLatin1Char('.'), QLatin1Char(',')) +
               QStringLiteral(" s");
    // std::round halves away from zero; formatting the double keeps huge values away from int.
    return QString::number(std::round(seconds), 'f', 0) + QStringLiteral(" s");
}

QString relativeTimeText(const QDateTime &date, const QDateTime &now)
{
    // Calendar differences in local time, as a calendar counts them: whole years, then whole months
    // (of their real lengths), then weeks and days, then hours, minutes and seconds. The largest
    // unit that is not zero is shown, truncated.
    const bool past = date <= now;
    const QDateTime from = (past ? date : now).toLocalTime();
    const QDateTime to = (past ? now : date).toLocalTime();

    qint64 years = std::max(0, to.date().year() - from.date().year());
    while (years > 0 && from.addYears(int(years)) > to)
        --years;
    const QDateTime afterYears = from.addYears(int(years));
    qint64 months = std::max(0, (to.date().year() - afterYears.date().year()) * 12 + to.date().month() -
                                    afterYears.date().month());
    while (months > 0 && afterYears.addMonths(int(months)) > to)
        --months;
    const QDateTime afterMonths = afterYears.addMonths(int(months));
    qint64 days = std::max<qint64>(0, afterMonths.date().daysTo(to.date()));
    while (days > 0 && afterMonths.addDays(days) > to)
        --days;
    const qint64 seconds = afterMonths.addDays(days).secsTo(to);

    struct Unit {
        qint64 count;
        const char *singular;
        const char *plural;
    };
    const Unit units[] = {
        {years, "an", "ans"},
        {months, "mois", "mois"},
        {days / 7, "semaine", "semaines"},
        {days % 7, "jour", "jours"},
        {seconds / 3600, "heure", "heures"},
        {seconds % 3600 / 60, "minute", "minutes"},
        {seconds % 60, "seconde", "secondes"},
    };
    const Unit *shown = &units[std::size(units) - 1];
    for (const Unit &unit : units) {
        if (unit.count != 0) {
            shown = &unit;
            break;
        }
    }
    const QString amount = QString::number(shown->count) + QLatin1Char(' ') +
                           QString::fromUtf8(shown->count > 1 ? shown->plural : shown->singular);
    return past ? QStringLiteral("il y a ") + amount : QStringLiteral("dans ") + amount;
}

int RadarViewModel::progressPercent() const
{
    if (std::isnan(m_progress))
        return 0;
    return int(std::trunc(std::clamp(m_progress, 0.0, 1.0) * 100));
}

QString RadarViewModel::networkLabel() const
{
    if (m_isDemo)
        return m_demoNetworkName.value_or(QStringLiteral("Réseau de démonstration"));
    if (const auto ssid = m_wifi->currentSSID(); ssid && !ssid->isEmpty())
        return *ssid;
    if (!m_interfaceInfo)
        return QStringLiteral("Aucun réseau");
    return QStringLiteral("Réseau local");
}

bool RadarViewModel::hasWiFiNetwork() const
{
    const auto ssid = m_wifi->currentSSID();
    return ssid && !ssid->isEmpty();
}

QString RadarViewModel::networkKind() const
{
    if (m_isDemo)
        return QStringLiteral("Aperçu synthétique");
    if (hasWiFiNetwork())
        return QStringLiteral("Wi-Fi");
    return QStringLiteral("Ethernet / local");
}

QString RadarViewModel::scanStatusText() const
{
    if (m_isDemo)
        return QStringLiteral("Aperçu de démonstration");
    if (m_phase.isActive()) {
        return scanPhaseLabel(m_phase) + QStringLiteral(" · ") + deviceCountText(m_devices.size());
    }
    if (m_errorMessage && m_phase.kind() != ScanPhase::Kind::completed)
        return *m_errorMessage;
    if (!m_lastScanDate)
        return QStringLiteral("Aucun scan effectué");
    const QDateTime now = m_scheduler->now();
    if (m_lastScanDate->msecsTo(now) < 8000)
        return QStringLiteral("Scan terminé à l'instant");
    return QStringLiteral("Dernier scan ") + relativeTimeText(*m_lastScanDate, now);
}

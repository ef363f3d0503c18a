#include "views/main/FigureTexts.h"

#include "design/Formatters.h"
#include "model/SafeText.h"
#include "state/RadarViewModel.h"

namespace figuretexts {

QString sidebarRange(double lowWatts, double highWatts)
{
    return QStringLiteral("Fourchette ") + Formatters::watts(lowWatts) + QStringLiteral(" – ") +
           Formatters::watts(highWatts) + QStringLiteral(" W");
}

QString stripRange(double lowWatts, double highWatts)
{
    return QStringLiteral("fourchette ") + Formatters::watts(lowWatts) + QStringLiteral("–") +
           Formatters::watts(highWatts) + QStringLiteral(" W");
}

QString homeDevices(qsizetype count)
{
    return deviceCountText(count) + QStringLiteral(" maison");
}

QString tariff(double euroPerKWh)
{
    return QStringLiteral("tarif ") + Formatters::euro(euroPerKWh, 3) + QStringLiteral("/kWh");
}

QString sidebarAnnualToolTip(const QString &network, double annualKWh, double annualCost)
{
    return QStringLiteral("Estimation annuelle pour « ") + text::isolatedName(text::Outside(network)).text() +
           QStringLiteral(" » : ") + Formatters::energy(annualKWh) + QStringLiteral(" kWh et ") +
           Formatters::euro(annualCost, 0) + QStringLiteral(".");
}

QString stripAnnualToolTip(const QString &network, double annualKWh, double annualCost)
{
    return QStringLiteral("Estimation annuelle pour « ") + text::isolatedName(text::Outside(network)).text() +
           QStringLiteral(" » : ") + Formatters::energy(annualKWh) + QStringLiteral(" kWh, ") +
           Formatters::euro(annualCost, 0) + QStringLiteral(" par an.");
}

QString interfaceRow(const IPv4Interface &interface)
{
    return interface.name + QStringLiteral(" · ") + interface.address;
}

QString subnetRow(const IPv4Interface &interface)
{
    return interface.networkAddress + QStringLiteral("/") + QString::number(interface.prefixLength);
}

std::optional<QString> lastScan(const std::optional<QDateTime> &date, const std::optional<double> &seconds)
{
    if (!date || !seconds)
        return std::nullopt;
    const auto duration = scanDurationText(*seconds);
    if (!duration)
        return std::nullopt;
    return Formatters::time(*date) + QStringLiteral(" · ") + *duration;
}

} // namespace figuretexts

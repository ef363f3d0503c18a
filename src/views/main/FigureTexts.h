#pragma once

#include "state/ScanValues.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The texts of the sidebar and the key-figure strip, built from numbers the view model computes.
// Outside text (a network name) is only ever joined, never substituted into a pattern, and isolated.
namespace figuretexts {

// "Fourchette 68 – 97 W" (sidebar) and "fourchette 68–97 W" (strip).
QString sidebarRange(double lowWatts, double highWatts);
QString stripRange(double lowWatts, double highWatts);
// "5 appareils maison", singular for 0 and 1.
QString homeDevices(qsizetype count);
// "tarif 0,250 €/kWh".
QString tariff(double euroPerKWh);
// "Estimation annuelle pour « Maison » : 723,88 kWh et 181 €."
QString sidebarAnnualToolTip(const QString &network, double annualKWh, double annualCost);
// "Estimation annuelle pour « Maison » : 723,88 kWh, 181 € par an."
QString stripAnnualToolTip(const QString &network, double annualKWh, double annualCost);
// "en0 · 192.168.1.23" and "192.168.1.0/24".
QString interfaceRow(const IPv4Interface &interface);
QString subnetRow(const IPv4Interface &interface);
// "14:05 · 4,2 s" when both are known and the duration is a number.
std::optional<QString> lastScan(const std::optional<QDateTime> &date, const std::optional<double> &seconds);

} // namespace figuretexts

#pragma once

#include "design/QVColor.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Texts and colours the card and the detail panel both derive from a device's figures.
namespace DeviceTexts {

// "95 %"; "—" when the confidence is not a number (NaN shows no made-up figure).
QString confidence(double confidence);
// Mint from 0.75, amber from 0.45, else coral (also for a confidence that is not a number).
QVColor confidenceColour(double confidence);

// Energy over 30 and 365 days (kWh) of an average draw in watts.
double monthlyEnergy(double averageWatts);
double annualEnergy(double averageWatts);

// Formatters' watts and energy texts with their units: "35 W", "25,43 kWh".
QString watts(double watts);
QString kilowattHours(double kWh);

// The chip text of one Bonjour service type ("_airplay._tcp" → "AirPlay", "_esphomelib._tcp" →
// "Esphomelib").
QString serviceName(const QString &serviceType);
// The chip texts of a host's service types, in ascending order of the raw types.
QStringList serviceNames(const QSet<QString> &serviceTypes);
// Open ports in ascending order, as plain integers without grouping.
QStringList portTexts(const QSet<int> &ports);

// Clears the clipboard, then puts `text` on it as plain text.
void copyToClipboard(const QString &text);

} // namespace DeviceTexts

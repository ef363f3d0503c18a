#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// French texts for watts, energy, money, fractions and times, always in the
// fr_FR locale whatever the user's own locale. Separators come from the
// locale data: decimal comma, narrow no-break space (U+202F) between groups
// of thousands, no-break space (U+00A0) before the euro sign. Halves of the
// last shown decimal round to even, as the platform number formatter does,
// except for `percent`, whose halves round away from zero. Every function
// gives a text for NaN and the infinities ("NaN", "∞", "-∞").
namespace Formatters {

const QLocale &locale();

// Power without unit: at most one decimal below 10, none from 10 on (and for NaN).
QString watts(double watts);
// Energy (kWh) without unit: at most two decimals.
QString energy(double kilowattHours);
// Money in euros with exactly `decimals` decimals, sign after the amount.
QString euro(double amount, int decimals);
// A fraction (1 = 100 %) as a whole percentage followed by " %".
QString percent(double fraction);
// Short time of day in the French 24-hour form ("09:05").
QString time(const QDateTime &date);

// The fr_FR number text of `value` with between `minFraction` and
// `maxFraction` decimals, grouping on (shared by the functions above).
QString number(double value, int minFraction, int maxFraction);

} // namespace Formatters

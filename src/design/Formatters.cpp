#include "design/Formatters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounds the decimal digits `intPart.fracPart` to `keep` fraction digits, a
// half going to the even neighbour. The digits are the shortest decimal text
// that reads back as the double, so 0.35 counts as the half it looks like.
void roundHalfEven(QString &intPart, QString &fracPart, int keep)
{
    if (fracPart.size() <= keep)
        return;
    const int next = fracPart.at(keep).digitValue();
    const bool restNonZero =
        std::any_of(fracPart.begin() + keep + 1, fracPart.end(), [](QChar c) { return c != u'0'; });
    fracPart.truncate(keep);
    const QChar last = keep > 0 ? fracPart.back() : intPart.back();
    const bool lastOdd = last.digitValue() % 2 == 1;
    if (!(next > 5 || (next == 5 && (restNonZero || lastOdd))))
        return;
    QString digits = intPart + fracPart;
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits.at(i) == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            break;
        }
    }
    if (i < 0)
        digits.prepend(u'1');
    intPart = digits.left(digits.size() - keep);
    fracPart = digits.right(keep);
}

QString groupedInteger(const QString &digits, const QString &separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
}

const QString euroSuffix = QStringLiteral("\u00A0€");

} // namespace

const QLocale &Formatters::locale()
{
    static const QLocale french(QLocale::French, QLocale::France);
    return french;
}

QString Formatters::number(double value, int minFraction, int maxFraction)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    maxFraction = std::clamp(maxFraction, 0, 15);
    minFraction = std::clamp(minFraction, 0, maxFraction);

    const QString shortest = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = shortest.indexOf(u'.');
    QString intPart = dot < 0 ? shortest : shortest.left(dot);
    QString fracPart = dot < 0 ? QString() : shortest.mid(dot + 1);
    roundHalfEven(intPart, fracPart, maxFraction);
    while (fracPart.size() > minFraction && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    while (fracPart.size() < minFraction)
        fracPart += u'0';

    const QLocale &fr = locale();
    const bool isZero = std::all_of(intPart.begin(), intPart.end(), [](QChar c) { return c == u'0'; }) &&
                        std::all_of(fracPart.begin(), fracPart.end(), [](QChar c) { return c == u'0'; });
    QString text = (value < 0 && !isZero) ? fr.negativeSign() : QString();
    text += groupedInteger(intPart, fr.groupSeparator());
    if (!fracPart.isEmpty())
        text += fr.decimalPoint() + fracPart;
    return text;
}

QString Formatters::watts(double watts)
{
    return watts < 10 ? number(watts, 0, 1) : number(watts, 0, 0);
}

QString Formatters::energy(double kilowattHours)
{
    return number(kilowattHours, 0, 2);
}

QString Formatters::euro(double amount, int decimals)
{
    decimals = std::max(0, decimals);
    return number(amount, decimals, decimals) + euroSuffix;
}

QString Formatters::percent(double fraction)
{
    const double rounded = std::round(fraction * 100.0); // halves away from zero
    if (!std::isfinite(rounded))
        return nonFinite(fraction) + QStringLiteral(" %");
    // Saturate a finite percentage that does not fit a signed 64-bit integer.
    constexpr double limit = 9223372036854775807.0;
    qint64 whole;
    if (rounded >= limit)
        whole = std::numeric_limits<qint64>::max();
    else if (rounded <= -limit)
        whole = std::numeric_limits<qint64>::min();
    else
        whole = qint64(rounded);
    return QString::number(whole) + QStringLiteral(" %");
}

QString Formatters::time(const QDateTime &date)
{
    if (!date.isValid())
        return QString();
    return locale().toString(date.toLocalTime().time(), QLocale::ShortFormat);
}

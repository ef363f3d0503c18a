#include "design/Formatters.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// fr_FR separators as the locale data give them.
const QString nnbsp = QStringLiteral("\u202F"); // between groups of thousands
const QString nbsp = QStringLiteral("\u00A0");  // before the euro sign

QString fr(const char *pattern)
{
    // Patterns write the group separator as '_' and the euro gap as '~'.
    return QString::fromUtf8(pattern).replace(u'_', nnbsp).replace(u'~', nbsp);
}

struct NumberCase {
    double value;
    const char *expected;
};

} // namespace

TEST(Formatters, WattsShowOneDecimalBelowTenAndNoneFromTen)
{
    const NumberCase cases[] = {
        {9.94, "9,9"},   {10.0, "10"},    {12.6, "13"},      {4.0, "4"},
        {0, "0"},        {0.25, "0,2"},   {0.35, "0,4"},     {12.5, "12"},
        {13.5, "14"},    {9.95, "10"}, // halves to even
        {-3.26, "-3,3"}, {-0.04, "0"},    {1234.4, "1_234"}, {1e12, "1_000_000_000_000"},
        {NAN, "NaN"},    {INFINITY, "∞"}, {-INFINITY, "-∞"},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Formatters::watts(c.value), fr(c.expected));
    }
}

TEST(Formatters, EnergyShowsAtMostTwoDecimals)
{
    const NumberCase cases[] = {
        {0, "0"},        {1.5, "1,5"},       {2.345, "2,34"},          {2.355, "2,36"},
        {1.005, "1"},    {0.1 + 0.2, "0,3"}, {12345.678, "12_345,68"}, {-7.777, "-7,78"},
        {99.999, "100"}, {NAN, "NaN"},       {INFINITY, "∞"},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Formatters::energy(c.value), fr(c.expected));
    }
}

TEST(Formatters, EuroHasExactlyTheAskedDecimalsAndTheSignAfter)
{
    struct Case {
        double amount;
        int decimals;
        const char *expected;
    };
    const Case cases[] = {
        {12.5, 0, "12~€"},    {13.5, 0, "14~€"},        {1234.5, 2, "1_234,50~€"},
        {0, 2, "0,00~€"},     {0.123456, 3, "0,123~€"}, {0.0625, 3, "0,062~€"},
        {0.25, 3, "0,250~€"}, {-4.2, 2, "-4,20~€"},     {1e9, 0, "1_000_000_000~€"},
        {5, -1, "5~€"},       {NAN, 2, "NaN~€"},        {-INFINITY, 2, "-∞~€"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " / " << c.decimals);
        EXPECT_EQ(Formatters::euro(c.amount, c.decimals), fr(c.expected));
    }
}

TEST(Formatters, PercentRoundsHalvesAwayFromZero)
{
    const NumberCase cases[] = {
        {0.125, "13 %"},
        {-0.125, "-13 %"},
        {0, "0 %"},
        {1, "100 %"},
        {0.005, "1 %"},
        {0.994, "99 %"},
        {12.345, "1235 %"},
        {1e30, "9223372036854775807 %"},
        {-1e30, "-9223372036854775808 %"},
        {NAN, "NaN %"},
        {INFINITY, "∞ %"},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Formatters::percent(c.value), QString::fromUtf8(c.expected));
    }
}

TEST(Formatters, TimeIsTheShortFrenchTwentyFourHourForm)
{
    EXPECT_EQ(Formatters::time(QDateTime(QDate(2026, 12, 16), QTime(9, 5))), QStringLiteral("09:05"));
    EXPECT_EQ(Formatters::time(QDateTime(QDate(2026, 7, 1), QTime(23, 59, 59))), QStringLiteral("23:59"));
    EXPECT_EQ(Formatters::time(QDateTime()), QString());
}

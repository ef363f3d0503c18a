#include "updates/SemanticVersion.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

using ombrevalte::updates::SemanticVersion;

namespace {

struct ReadCase {
    const char *text;
    bool readable;
    std::int64_t major = 0, minor = 0, patch = 0;
    QStringList prerelease = {};
    const char *rawText = "";
};

TEST(SemanticVersionTest, ReadsLenientlyAndRefusesWhatIsNotAVersion)
{
    const ReadCase cases[] = {
        {"", false},
        {"   \n", false},
        {"v", false},
        {"1..2", false},
        {"1.2.", false},
        {"1.2.3.4.5", false},
        {"1.x", false},
        {"-beta", false},
        {"+5", false},
        {"+1.2", false},
        {"vv1", false},
        {"1.-2", false},
        {"1 .2", false},
        {"١.2", false},                 // Arabic-Indic digit: not 0-9
        {"9223372036854775808", false}, // beyond 64 bits
        {"1.99999999999999999999", false},
        {"1", true, 1, 0, 0, {}, "1"},
        {"1.2", true, 1, 2, 0, {}, "1.2"},
        {"1.2.3.9", true, 1, 2, 3, {}, "1.2.3.9"},
        {"V2", true, 2, 0, 0, {}, "V2"},
        {"v01.002.0003", true, 1, 2, 3, {}, "v01.002.0003"},
        {"9223372036854775807", true, INT64_MAX, 0, 0, {}, "9223372036854775807"},
        {"00000000000000000000000001", true, 1, 0, 0, {}, "00000000000000000000000001"},
        {"1.2.3-beta.2+build.7", true, 1, 2, 3, {"beta", "2"}, "1.2.3-beta.2+build.7"},
        {"1.2.3+build-7", true, 1, 2, 3, {}, "1.2.3+build-7"},
        {"1.2.3-", true, 1, 2, 3, {}, "1.2.3-"},
        {"1.2.3-alpha..1", true, 1, 2, 3, {"alpha", "1"}, "1.2.3-alpha..1"},
        {"1.0.0-rc-1", true, 1, 0, 0, {"rc-1"}, "1.0.0-rc-1"},
        {"  \t1.4.0\n", true, 1, 4, 0, {}, "1.4.0"},
        {"1.2.3.x-beta", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto version = SemanticVersion::parse(QString::fromUtf8(c.text));
        ASSERT_EQ(version.has_value(), c.readable);
        if (!version)
            continue;
        EXPECT_EQ(version->major(), c.major);
        EXPECT_EQ(version->minor(), c.minor);
        EXPECT_EQ(version->patch(), c.patch);
        EXPECT_EQ(version->prerelease(), c.prerelease);
        EXPECT_EQ(version->rawText(), QString::fromUtf8(c.rawText));
        EXPECT_EQ(version->description(), version->rawText());
    }
}

SemanticVersion v(const char *text)
{
    const auto version = SemanticVersion::parse(QString::fromUtf8(text));
    if (!version)
        ADD_FAILURE() << "unreadable version " << text;
    return version.value_or(SemanticVersion::zero());
}

TEST(SemanticVersionTest, PrecedenceChainHoldsPairwise)
{
    const char *chain[] = {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta",
                           "1.0.0-beta",  "1.0.0-beta.2",  "1.0.0-beta.11",
                           "1.0.0-rc.1",  "1.0.0",         "1.0.1",
                           "1.1.0",       "2.0.0"};
    const int count = std::size(chain);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            SCOPED_TRACE(std::string(chain[i]) + " vs " + chain[j]);
            const auto a = v(chain[i]);
            const auto b = v(chain[j]);
            EXPECT_EQ(a < b, i < j);
            EXPECT_EQ(a <= b, i <= j);
            EXPECT_EQ(a > b, i > j);
            EXPECT_EQ(a >= b, i >= j);
            EXPECT_EQ(a == b, i == j);
            EXPECT_EQ(a.compare(b), i < j ? -1 : (i > j ? 1 : 0));
        }
    }
}

struct OrderCase {
    const char *left;
    const char *right;
    int expected;
};

TEST(SemanticVersionTest, ComparesByNumbersThenPrereleaseIgnoringTextForm)
{
    const OrderCase cases[] = {
        {"v1.2", "1.2.0", 0},
        {"1.2", "1.2.0.7", 0}, // fourth part read but ignored
        {"1.0.0-rc.01", "1.0.0-rc.1", 0},
        {"1.2.3+a", "1.2.3+b", 0},        // build metadata dropped
        {"1.0.0-RC.1", "1.0.0-rc.1", -1}, // upper case first
        {"1.10.0", "1.9.9", 1},
        {"10.0.0", "9.99.99", 1},
        {"1.0.0-2", "1.0.0-10", -1},
        {"1.0.0-10", "1.0.0-a", -1},  // numeric below alphanumeric
        {"1.0.0-a", "1.0.0-a.b", -1}, // shorter list first
        // Digits too large for 64 bits count as 0 in a pre-release.
        {"1.0.0-99999999999999999999", "1.0.0-0", 0},
        {"1.0.0-99999999999999999999", "1.0.0-1", -1},
        // Unicode numerals are numeric identifiers worth 0.
        {"1.0.0-²", "1.0.0-0", 0},
        {"1.0.0-²", "1.0.0-x", -1},
        {"9223372036854775807.0.0", "9223372036854775806.9.9", 1},
        {"0.0.0", "0", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        EXPECT_EQ(v(c.left).compare(v(c.right)), c.expected);
        EXPECT_EQ(v(c.right).compare(v(c.left)), -c.expected);
    }
}

TEST(SemanticVersionTest, ZeroIsTheReleaseZero)
{
    const auto &zero = SemanticVersion::zero();
    EXPECT_EQ(zero.rawText(), QStringLiteral("0.0.0"));
    EXPECT_TRUE(zero.prerelease().isEmpty());
    EXPECT_LT(v("0.0.0-alpha"), zero);
    EXPECT_LT(zero, v("0.0.1"));
}

TEST(SemanticVersionTest, PrereleaseCompareAgainstReleases)
{
    EXPECT_EQ(v("1.0.0").prereleaseCompare(v("2.0.0")), 0);
    EXPECT_EQ(v("1.0.0").prereleaseCompare(v("0.1.0-a")), 1);
    EXPECT_EQ(v("3.0.0-a").prereleaseCompare(v("1.0.0")), -1);
}

} // namespace

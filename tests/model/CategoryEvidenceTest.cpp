#include "model/CategoryEvidence.h"

#include <gtest/gtest.h>

namespace {

struct Addition {
    DeviceCategory category;
    double weight;
    const char *reason;
};

struct EvidenceCase {
    const char *label;
    std::vector<Addition> additions;
    DeviceCategory expectedCategory;
    double expectedConfidence;
    QStringList expectedReasons;
};

TEST(CategoryEvidence, ScoresOrderBonusTieBreakAndThreshold)
{
    using C = DeviceCategory;
    const EvidenceCase cases[] = {
        {"no evidence", {}, C::unknown, 0.18, {"Aucun signal suffisamment discriminant"}},
        {"weight not above zero is ignored",
         {{C::nas, 0, "a"}, {C::nas, -1, "b"}},
         C::unknown,
         0.18,
         {"Aucun signal suffisamment discriminant"}},
        {"below the threshold",
         {{C::nas, 0.2799, "a"}},
         C::unknown,
         0.18,
         {"Aucun signal suffisamment discriminant"}},
        {"at the threshold", {{C::nas, 0.28, "a"}}, C::nas, 0.28, {"a"}},
        {"two reasons add 0.045",
         {{C::speaker, 0.40, "a"}, {C::speaker, 0.30, "b"}},
         C::speaker,
         0.495,
         {"a", "b"}},
        {"three reasons add 0.09",
         {{C::camera, 0.30, "a"}, {C::camera, 0.30, "b"}, {C::camera, 0.30, "c"}},
         C::camera,
         0.49,
         {"a", "b", "c"}},
        {"four reasons add the full 0.12",
         {{C::camera, 0.30, "a"}, {C::camera, 0.30, "b"}, {C::camera, 0.30, "c"}, {C::camera, 0.30, "d"}},
         C::camera,
         0.57,
         {"a", "b", "c", "d"}},
        {"a repeated reason is listed once but still adds 0.05",
         {{C::printer, 0.50, "a"}, {C::printer, 0.30, "a"}},
         C::printer,
         0.55,
         {"a"}},
        {"confidence held at 0.95",
         {{C::router, 0.90, "a"}, {C::router, 0.92, "b"}},
         C::router,
         0.95,
         {"a", "b"}},
        {"tie goes to the first raw value",
         {{C::router, 0.82, "r"}, {C::gameConsole, 0.82, "g"}},
         C::gameConsole,
         0.82,
         {"g"}},
        {"tie independent of addition order",
         {{C::computer, 0.5, "c"}, {C::camera, 0.5, "k"}},
         C::camera,
         0.5,
         {"k"}},
        {"only the winner's reasons",
         {{C::nas, 0.40, "n"}, {C::printer, 0.60, "p"}, {C::nas, 0.30, "n2"}},
         C::printer,
         0.60,
         {"p"}},
    };
    for (const EvidenceCase &c : cases) {
        SCOPED_TRACE(c.label);
        CategoryEvidence evidence;
        for (const Addition &a : c.additions)
            evidence.add(a.category, a.weight, QString::fromLatin1(a.reason));
        const auto result = evidence.decide();
        EXPECT_EQ(result.category, c.expectedCategory) << qPrintable(result.category.rawValue());
        EXPECT_NEAR(result.confidence, c.expectedConfidence, 1e-9);
        EXPECT_EQ(result.reasons, c.expectedReasons);
    }
}

TEST(CategoryEvidence, OrderOfAdditionsChangesTheScore)
{
    struct Case {
        std::vector<double> weights;
        double expectedScore;
    };
    const Case cases[] = {
        {{0.90, 0.92}, 0.96}, // 0.97 held at the cap
        {{0.50, 0.90, 0.30}, 0.96}, {{0.30, 0.50, 0.90}, 0.95}, {{0.30, 0.34}, 0.39}, {{0.34, 0.30}, 0.39},
    };
    for (const Case &c : cases) {
        CategoryEvidence evidence;
        int n = 0;
        for (double weight : c.weights)
            evidence.add(DeviceCategory::computer, weight, QString::number(++n));
        ASSERT_TRUE(evidence.score(DeviceCategory::computer).has_value());
        EXPECT_NEAR(*evidence.score(DeviceCategory::computer), c.expectedScore, 1e-9);
        EXPECT_FALSE(evidence.score(DeviceCategory::nas).has_value());
    }
}

} // namespace

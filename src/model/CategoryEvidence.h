#pragma once

#include "model/PowerInferenceEngine.h"

#include <QStringList>

#include <array>
#include <optional>

// The evidence gathered for one host: a score and reasons per category, and the decision.
// The order of additions matters: a repeated category gains 0.05 over its best weight so far.
class CategoryEvidence {
public:
    static constexpr double minimumScore = 0.28;
    static constexpr double repeatBonus = 0.05;
    static constexpr double scoreCap = 0.96;
    static constexpr double reasonBonus = 0.045;
    static constexpr double reasonBonusCap = 0.12;
    static constexpr double fallbackConfidence = 0.18;

    // A weight that is not above 0 changes nothing; a reason already listed is not repeated.
    void add(DeviceCategory category, double weight, const QString &reason);

    // The score of a category, absent when it received no evidence.
    std::optional<double> score(DeviceCategory category) const;

    // The best score wins (ties to the raw value first in code-point order); below the
    // minimum, or without evidence, the host is unknown.
    PowerInferenceEngine::CategoryResult decide() const;

private:
    struct Entry {
        bool present = false;
        double score = 0;
        QStringList reasons;
    };
    std::array<Entry, DeviceCategory::count> m_entries;
};

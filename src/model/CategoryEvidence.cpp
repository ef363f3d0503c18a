#include "model/CategoryEvidence.h"

#include <algorithm>

namespace {

size_t indexOf(DeviceCategory category)
{
    return size_t(DeviceCategory::Value(category));
}

} // namespace

void CategoryEvidence::add(DeviceCategory category, double weight, const QString &reason)
{
    if (!(weight > 0))
        return;
    Entry &entry = m_entries[indexOf(category)];
    double score = std::max(weight, entry.score);
    if (!entry.reasons.isEmpty())
        score += repeatBonus;
    entry.score = std::min(score, scoreCap);
    if (!entry.reasons.contains(reason))
        entry.reasons.append(reason);
    entry.present = true;
}

std::optional<double> CategoryEvidence::score(DeviceCategory category) const
{
    const Entry &entry = m_entries[indexOf(category)];
    return entry.present ? std::optional<double>(entry.score) : std::nullopt;
}

PowerInferenceEngine::CategoryResult CategoryEvidence::decide() const
{
    const Entry *best = nullptr;
    DeviceCategory bestCategory = DeviceCategory::unknown;
    for (DeviceCategory category : DeviceCategory::allCases()) {
        const Entry &entry = m_entries[indexOf(category)];
        if (!entry.present)
            continue;
        if (!best || entry.score > best->score ||
            (entry.score == best->score && category.rawValue() < bestCategory.rawValue())) {
            best = &entry;
            bestCategory = category;
        }
    }
    if (!best || best->score < minimumScore)
        return {DeviceCategory::unknown,
                {QStringLiteral("Aucun signal suffisamment discriminant")},
                fallbackConfidence};

    const double bonus = std::min(reasonBonus * double(best->reasons.size() - 1), reasonBonusCap);
    return {bestCategory, best->reasons, std::clamp(best->score + bonus, 0.22, 0.95)};
}

#pragma once

#include <QString>
#include <QStringList>

#include <compare>
#include <cstdint>
#include <optional>

namespace ombrevalte::updates {

// A version read leniently ("v1.2", "1.2.3.4", "01.2-rc.1+build") and ordered by
// Semantic Versioning 2.0.0 precedence. The text it came from takes no part in
// comparisons: 1.2 equals v1.2.0.
class SemanticVersion {
public:
    // Reads a version; nothing when the text is not one.
    static std::optional<SemanticVersion> parse(const QString &text);
    static const SemanticVersion &zero();

    std::int64_t major() const { return m_major; }
    std::int64_t minor() const { return m_minor; }
    std::int64_t patch() const { return m_patch; }
    const QStringList &prerelease() const { return m_prerelease; }
    // The trimmed text the version was read from, leading "v" included.
    const QString &rawText() const { return m_rawText; }
    const QString &description() const { return m_rawText; }

    // -1, 0 or 1: how this version's pre-release list ranks against the other's.
    int prereleaseCompare(const SemanticVersion &other) const;
    // -1, 0 or 1 by precedence.
    int compare(const SemanticVersion &other) const;

    // -1, 0 or 1: two pre-release identifiers (numeric ones rank lower).
    static int compareIdentifiers(const QString &left, const QString &right);

    friend bool operator==(const SemanticVersion &a, const SemanticVersion &b) { return a.compare(b) == 0; }
    friend std::strong_ordering operator<=>(const SemanticVersion &a, const SemanticVersion &b)
    {
        return a.compare(b) <=> 0;
    }

private:
    std::int64_t m_major = 0;
    std::int64_t m_minor = 0;
    std::int64_t m_patch = 0;
    QStringList m_prerelease;
    QString m_rawText;
};

} // namespace ombrevalte::updates

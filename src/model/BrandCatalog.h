#pragma once

#include "model/AdaptiveColor.h"
#include "model/Device.h"

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// A maker or product line that a device badge can show.
struct Brand {
    QString key;                 // stable, lower case; the identity
    QString name;                // shown to the user
    std::optional<QString> slug; // logo image name; absent when the brand has no logo
    AdaptiveColor tint;
    QStringList keywords; // lower case

    const QString &id() const { return key; }

    bool operator==(const Brand &) const = default;
};

size_t qHash(const Brand &brand, size_t seed = 0);

// The fixed, ordered list of brands and the rule that picks one for a device.
class BrandCatalog {
public:
    BrandCatalog() = delete;

    // In matching order.
    static const QList<Brand> &all();

    // Matches the maker, the display name, the preferred Bonjour name and the cleaned host name.
    static std::optional<Brand> brand(const Device &device);
    // The first brand, in catalogue order, that any candidate text matches. Short keywords
    // (under four characters) must stand as whole words; case, accents and punctuation are ignored.
    static std::optional<Brand> brand(const std::optional<QString> &vendor, const QStringList &names);

private:
    struct Candidate {
        explicit Candidate(const QString &normalizedText);
        QString text;
        QSet<QString> words;
    };

    // Folds case and accents, turns everything but letters and numbers into single spaces.
    static QString normalize(const QString &text);
    static QStringList normalizedKeywords(const QStringList &keywords);
    static bool matchesNormalized(const Candidate &candidate, const QStringList &normalizedKeywords);
};

Q_DECLARE_METATYPE(Brand)

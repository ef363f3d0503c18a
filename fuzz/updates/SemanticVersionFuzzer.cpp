// Three version texts separated by line feeds: parsing never crashes and the
// ordering stays a total preorder (antisymmetric, reflexive, transitive).
#include "updates/SemanticVersion.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

using ombrevalte::updates::SemanticVersion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList parts = text.split(u'\n');
    std::optional<SemanticVersion> versions[3];
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        versions[i] = SemanticVersion::parse(parts[i]);

    for (const auto &a : versions) {
        if (!a)
            continue;
        if (a->compare(*a) != 0 || a->rawText() != a->rawText().trimmed() || a->rawText().isEmpty())
            std::abort();
        for (const auto &b : versions) {
            if (!b)
                continue;
            const int ab = a->compare(*b);
            if (ab != -b->compare(*a) || ab < -1 || ab > 1 || (ab == 0) != (*a == *b))
                std::abort();
            for (const auto &c : versions) {
                if (c && ab <= 0 && b->compare(*c) <= 0 && a->compare(*c) > 0)
                    std::abort();
            }
        }
    }
    if (parts.size() >= 2)
        (void)SemanticVersion::compareIdentifiers(parts[0], parts[1]);
    return 0;
}

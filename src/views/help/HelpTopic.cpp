#include "views/help/HelpTopic.h"

#include "design/QVTheme.h"

#include <QHash>

namespace helptopic {

QString rawValue(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::start:
        return QStringLiteral("start");
    case HelpTopic::wifi:
        return QStringLiteral("wifi");
    case HelpTopic::devices:
        return QStringLiteral("devices");
    case HelpTopic::energy:
        return QStringLiteral("energy");
    case HelpTopic::privacy:
        return QStringLiteral("privacy");
    }
    return {};
}

std::optional<HelpTopic> fromRawValue(const QString &raw)
{
    for (HelpTopic topic : allCases) {
        if (rawValue(topic) == raw)
            return topic;
    }
    return std::nullopt;
}

Presentation presentation(std::optional<HelpTopic> topic)
{
    if (!topic)
        return {QStringLiteral("Tout"), QStringLiteral("square.grid.2x2"), QVTheme::cyan};
    switch (*topic) {
    case HelpTopic::start:
        return {QStringLiteral("Démarrage"), QStringLiteral("sparkles"), QVTheme::cyan};
    case HelpTopic::wifi:
        return {QStringLiteral("Wi-Fi & réseau"), QStringLiteral("wifi"), QVTheme::mint};
    case HelpTopic::devices:
        return {QStringLiteral("Appareils & noms"), QStringLiteral("rectangle.on.rectangle"),
                QVTheme::violet};
    case HelpTopic::energy:
        return {QStringLiteral("Énergie & coûts"), QStringLiteral("bolt.fill"), QVTheme::amber};
    case HelpTopic::privacy:
        return {QStringLiteral("Confidentialité"), QStringLiteral("lock.shield"), QVTheme::mint};
    }
    return {};
}

} // namespace helptopic

size_t qHash(HelpTopic topic, size_t seed) noexcept
{
    return qHash(helptopic::rawValue(topic), seed);
}

#pragma once

#include "design/QVColor.h"

#include <QString>

#include <array>
#include <optional>

// The five subjects the help centre groups its answers under. No topic (nullopt) means all of them.
enum class HelpTopic { start, wifi, devices, energy, privacy };

namespace helptopic {

// Every topic in the order of the sidebar rows and the content sections.
inline constexpr std::array<HelpTopic, 5> allCases{HelpTopic::start, HelpTopic::wifi, HelpTopic::devices,
                                                   HelpTopic::energy, HelpTopic::privacy};

QString rawValue(HelpTopic topic);
// Exactly the five raw values, letter case included; any other text gives no topic.
std::optional<HelpTopic> fromRawValue(const QString &raw);

// How a topic (or, for nullopt, the all-topics row) is shown: title, symbol name, accent.
struct Presentation {
    QString title;
    QString symbol;
    QVColor accent;
};
Presentation presentation(std::optional<HelpTopic> topic);

} // namespace helptopic

size_t qHash(HelpTopic topic, size_t seed = 0) noexcept;

#pragma once

#include "design/QVDesktopSettings.h"

// Settings set by hand, for tests.
class FakeDesktopSettings : public QVDesktopSettings {
    Q_OBJECT
public:
    using QVDesktopSettings::QVDesktopSettings;

    std::optional<QVColorScheme> colorScheme() const override { return m_scheme; }
    std::optional<bool> reduceMotion() const override { return m_reduceMotion; }

    void setColorScheme(std::optional<QVColorScheme> scheme);
    void setReduceMotion(std::optional<bool> on);

private:
    std::optional<QVColorScheme> m_scheme;
    std::optional<bool> m_reduceMotion;
};

#include "design/fakes/FakeDesktopSettings.h"

void FakeDesktopSettings::setColorScheme(std::optional<QVColorScheme> scheme)
{
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit colorSchemeChanged();
}

void FakeDesktopSettings::setReduceMotion(std::optional<bool> on)
{
    if (on == m_reduceMotion)
        return;
    m_reduceMotion = on;
    emit reduceMotionChanged();
}

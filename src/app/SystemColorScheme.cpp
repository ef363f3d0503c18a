#include "app/SystemColorScheme.h"

#include "design/QVDesktopSettings.h"

#include <QDBusConnection>
#include <QFileInfo>

namespace {

// Only a session bus that is already running: without one, libdbus may try to start a bus for the
// X display, which costs far more than the answer is worth.
bool sessionBusRunning()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

std::unique_ptr<QVDesktopSettings> desktopSettings()
{
    if (sessionBusRunning())
        return std::make_unique<PortalDesktopSettings>(QDBusConnection::sessionBus());
    return std::make_unique<SilentDesktopSettings>();
}

} // namespace

PortalColorScheme::PortalColorScheme(QObject *parent) : PortalColorScheme(desktopSettings(), parent) {}

PortalColorScheme::PortalColorScheme(std::unique_ptr<QVDesktopSettings> desktop, QObject *parent)
    : ColorSchemeSource(parent), m_desktop(std::move(desktop)),
      m_paletteScheme(QVDesktopSettings::schemeFromPalette())
{
    connect(m_desktop.get(), &QVDesktopSettings::colorSchemeChanged, this, &ColorSchemeSource::changed);
    m_desktop->followReduceMotion();
}

PortalColorScheme::~PortalColorScheme() = default;

bool PortalColorScheme::prefersDark() const
{
    return m_desktop->colorScheme().value_or(m_paletteScheme) == QVColorScheme::dark;
}

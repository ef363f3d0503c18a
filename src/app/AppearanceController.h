#pragma once

#include "design/QVColor.h"
#include "state/AppAppearance.h"
#include "state/Services.h"

#include <QObject>

class ColorSchemeSource;
class QSettings;
class QWidget;

// Applies the light/dark choice to the application and its windows and stores it. "system"
// follows the desktop's preference and keeps following it while the application runs.
class AppearanceController : public QObject, public AppearanceApplier {
    Q_OBJECT
public:
    AppearanceController(QSettings &settings, ColorSchemeSource &system, QObject *parent = nullptr);

    // The launch option, else the stored choice, else "system"; applied to the application only.
    void applyAtLaunch(const QStringList &arguments);
    // Stores the choice when asked, then applies it to the application and to every window.
    void apply(AppAppearance value, bool persist) override;

    // The application's own appearance ("system" when none is forced).
    AppAppearance applicationAppearance() const { return m_current; }
    // The scheme in effect for a window without an appearance of its own.
    QVColorScheme effectiveScheme() const;
    // Gives a window the application's appearance (what styling and auxiliary windows call).
    void adoptApplicationAppearance(QWidget *window) const;

    static QVColorScheme schemeFor(AppAppearance value, bool systemPrefersDark);

private:
    void applyToApplication();

    QSettings &m_settings;
    ColorSchemeSource &m_system;
    AppAppearance m_current = AppAppearance::system;
};

#include "app/AppearanceController.h"

#include "app/SystemColorScheme.h"
#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVCrossFade.h"
#include "state/PreferencesFile.h"

#include <QApplication>
#include <QPalette>
#include <QSettings>
#include <QStyle>
#include <QWidget>

namespace {

// The plain widgets (menus, lists) follow the scheme through the palette; painted views use the theme.
QPalette paletteFor(QVColorScheme scheme)
{
    QPalette palette = QApplication::style()->standardPalette();
    if (scheme == QVColorScheme::light)
        return palette;
    const QColor window(0x1E, 0x20, 0x26), base(0x17, 0x19, 0x1E), text(0xEC, 0xEE, 0xF2);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x8F, 0x99));
    palette.setColor(QPalette::Highlight, QColor(0x2F, 0x7F, 0xE0));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6A, 0x6F, 0x79));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6A, 0x6F, 0x79));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6A, 0x6F, 0x79));
    return palette;
}

std::optional<QVColorScheme> forcedScheme(AppAppearance value)
{
    switch (value) {
    case AppAppearance::light:
        return QVColorScheme::light;
    case AppAppearance::dark:
        return QVColorScheme::dark;
    case AppAppearance::system:
        break;
    }
    return std::nullopt;
}

} // namespace

AppearanceController::AppearanceController(QSettings &settings, ColorSchemeSource &system, QObject *parent)
    : QObject(parent), m_settings(settings), m_system(system)
{
    connect(&m_system, &ColorSchemeSource::changed, this, [this] {
        if (m_current == AppAppearance::system)
            applyToApplication();
    });
}

QVColorScheme AppearanceController::schemeFor(AppAppearance value, bool systemPrefersDark)
{
    if (const auto forced = forcedScheme(value))
        return *forced;
    return systemPrefersDark ? QVColorScheme::dark : QVColorScheme::light;
}

QVColorScheme AppearanceController::effectiveScheme() const
{
    return schemeFor(m_current, m_system.prefersDark());
}

void AppearanceController::applyAtLaunch(const QStringList &arguments)
{
    AppAppearance choice = AppAppearance::system;
    if (const auto fromArguments = appearance::fromLaunchArguments(arguments)) {
        choice = *fromArguments;
    } else {
        const QVariant stored = m_settings.value(QLatin1String(appearance::preferenceKey));
        if (stored.typeId() == QMetaType::QString)
            choice = appearance::fromRawValue(stored.toString()).value_or(AppAppearance::system);
    }
    m_current = choice;
    applyToApplication();
}

void AppearanceController::apply(AppAppearance value, bool persist)
{
    if (persist) {
        m_settings.setValue(QLatin1String(appearance::preferenceKey), appearance::rawValue(value));
        prefs::save(m_settings);
    }
    // A choice made in an animation (the settings' appearance chips) cross-fades every window from
    // its old look to the new one; any other shows at once.
    const QVAnimation *animation = QVTransaction::current();
    if (animation && schemeFor(value, m_system.prefersDark()) != effectiveScheme()) {
        for (QWidget *window : QApplication::topLevelWidgets())
            QVCrossFade::begin(window, *animation);
    }
    m_current = value;
    applyToApplication();
    for (QWidget *window : QApplication::topLevelWidgets())
        QVAppearance::setWidgetScheme(window, forcedScheme(value));
}

void AppearanceController::adoptApplicationAppearance(QWidget *window) const
{
    QVAppearance::setWidgetScheme(window, forcedScheme(m_current));
}

void AppearanceController::applyToApplication()
{
    const QVColorScheme scheme = effectiveScheme();
    QVAppearance::instance().setScheme(scheme);
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setPalette(paletteFor(scheme));
}

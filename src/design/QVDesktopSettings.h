#pragma once

#include "design/QVColor.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

#include <optional>

class QDBusMessage;
class QDBusPendingCallWatcher;

// What the desktop says about appearance: its colour-scheme preference and
// whether motion should be reduced. The application core reads it for the
// "system" appearance and for the backdrop's drift.
class QVDesktopSettings : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The desktop's stated preference; none when it states none or cannot be read.
    virtual std::optional<QVColorScheme> colorScheme() const = 0;
    // The desktop's reduce-motion setting; none when it cannot be read.
    virtual std::optional<bool> reduceMotion() const = 0;

    // The scheme to use for "system": the stated preference, else the
    // lightness of the application palette's window colour.
    QVColorScheme effectiveScheme() const;
    static QVColorScheme schemeFromPalette();

    // Keeps the shared clock's reduce-motion flag equal to this setting
    // (off when unreadable), now and whenever it changes.
    void followReduceMotion();

signals:
    void colorSchemeChanged();
    void reduceMotionChanged();

private:
    bool m_followingMotion = false;
};

// Reads the desktop portal's settings over D-Bus (org.freedesktop.portal.Settings:
// "org.freedesktop.appearance" "color-scheme" and "reduced-motion"; GNOME's
// "enable-animations" for motion) and follows its SettingChanged signal.
// Without a portal every value is none.
class PortalDesktopSettings : public QVDesktopSettings {
    Q_OBJECT
public:
    explicit PortalDesktopSettings(QDBusConnection bus = QDBusConnection::sessionBus(),
                                   QObject *parent = nullptr);

    std::optional<QVColorScheme> colorScheme() const override { return m_scheme; }
    std::optional<bool> reduceMotion() const override;

    // Runs the event loop until the first answers are in, at most `ms`.
    bool waitForInitialRead(int ms = 500);

    // Portal value decoding, shared with tests: color-scheme 1 = dark,
    // 2 = light, anything else = no preference.
    static std::optional<QVColorScheme> schemeFromPortal(const QVariant &value);

private slots:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void read(const QString &nameSpace, const QString &key);
    void apply(const QString &nameSpace, const QString &key, const QVariant &value);

    QDBusConnection m_bus;
    int m_pending = 0;
    std::optional<QVColorScheme> m_scheme;
    std::optional<bool> m_reducedMotion;     // portal's own key
    std::optional<bool> m_animationsEnabled; // GNOME's key
};

// A desktop that cannot be asked (no session bus): it states no preference, and "system" follows the
// palette.
class SilentDesktopSettings final : public QVDesktopSettings {
    Q_OBJECT
public:
    using QVDesktopSettings::QVDesktopSettings;

    std::optional<QVColorScheme> colorScheme() const override { return std::nullopt; }
    std::optional<bool> reduceMotion() const override { return std::nullopt; }
};

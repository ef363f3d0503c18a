#include "design/QVDesktopSettings.h"

#include "design/QVClock.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString reducedMotionKey = QStringLiteral("reduced-motion");
const QString animationsKey = QStringLiteral("enable-animations");

// Read() answers a variant inside a variant; unwrap however deep it goes.
QVariant unwrap(QVariant value)
{
    for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>() &&
                        value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

QVColorScheme QVDesktopSettings::schemeFromPalette()
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < 128 ? QVColorScheme::dark : QVColorScheme::light;
}

QVColorScheme QVDesktopSettings::effectiveScheme() const
{
    return colorScheme().value_or(schemeFromPalette());
}

void QVDesktopSettings::followReduceMotion()
{
    auto apply = [this] { QVClock::instance().setReduceMotion(reduceMotion().value_or(false)); };
    apply();
    if (!m_followingMotion)
        connect(this, &QVDesktopSettings::reduceMotionChanged, this, apply);
    m_followingMotion = true;
}

PortalDesktopSettings::PortalDesktopSettings(QDBusConnection bus, QObject *parent)
    : QVDesktopSettings(parent), m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    // The slot's variant argument must be a known type before QtDBus can match it.
    qRegisterMetaType<QDBusVariant>();
    const bool connected =
        m_bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                      SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    if (!connected)
        qWarning("Ombrevalte : les changements de réglages du bureau (portail) ne seront pas suivis");
    read(appearanceNamespace, colorSchemeKey);
    read(appearanceNamespace, reducedMotionKey);
    read(gnomeInterface, animationsKey);
}

std::optional<QVColorScheme> PortalDesktopSettings::schemeFromPortal(const QVariant &value)
{
    bool ok = false;
    const uint v = unwrap(value).toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (v == 1)
        return QVColorScheme::dark;
    if (v == 2)
        return QVColorScheme::light;
    return std::nullopt;
}

std::optional<bool> PortalDesktopSettings::reduceMotion() const
{
    if (m_reducedMotion)
        return m_reducedMotion;
    if (m_animationsEnabled)
        return !*m_animationsEnabled;
    return std::nullopt;
}

void PortalDesktopSettings::read(const QString &nameSpace, const QString &key)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, QStringLiteral("Read"));
    call << nameSpace << key;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 2000), this);
    ++m_pending;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, nameSpace, key] {
        --m_pending;
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            apply(nameSpace, key, reply.arguments().constFirst());
        watcher->deleteLater();
    });
}

bool PortalDesktopSettings::waitForInitialRead(int ms)
{
    QDeadlineTimer deadline(ms);
    while (m_pending > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_pending == 0;
}

void PortalDesktopSettings::onSettingChanged(const QString &nameSpace, const QString &key,
                                             const QDBusVariant &value)
{
    apply(nameSpace, key, value.variant());
}

void PortalDesktopSettings::apply(const QString &nameSpace, const QString &key, const QVariant &raw)
{
    const QVariant value = unwrap(raw);
    if (nameSpace == appearanceNamespace && key == colorSchemeKey) {
        const auto scheme = schemeFromPortal(value);
        if (scheme != m_scheme) {
            m_scheme = scheme;
            emit colorSchemeChanged();
        }
    } else if (nameSpace == appearanceNamespace && key == reducedMotionKey) {
        bool ok = false;
        const uint v = value.toUInt(&ok);
        const std::optional<bool> before = reduceMotion();
        m_reducedMotion = ok ? std::optional<bool>(v == 1) : std::nullopt;
        if (reduceMotion() != before)
            emit reduceMotionChanged();
    } else if (nameSpace == gnomeInterface && key == animationsKey) {
        const std::optional<bool> before = reduceMotion();
        m_animationsEnabled = value.metaType() == QMetaType::fromType<bool>()
                                  ? std::optional<bool>(value.toBool())
                                  : std::nullopt;
        if (reduceMotion() != before)
            emit reduceMotionChanged();
    }
}

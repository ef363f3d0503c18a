// The desktop portal's appearance settings, read from a fake portal on a
// private bus that the test starts and stops itself.
#include "design/QVClock.h"
#include "design/QVDesktopSettings.h"
#include "design/fakes/FakeDesktopSettings.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QHash<QString, QVariant> values; // "namespace/key" → value

    void change(const QString &ns, const QString &key, const QVariant &value)
    {
        values.insert(ns + u'/' + key, value);
        emit SettingChanged(ns, key, QDBusVariant(value));
    }

public slots:
    QDBusVariant Read(const QString &ns, const QString &key)
    {
        const auto it = values.constFind(ns + u'/' + key);
        if (it == values.constEnd()) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        // The portal wraps the value in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*it)));
    }

signals:
    void SettingChanged(const QString &ns, const QString &key, const QDBusVariant &value);
};

// A session bus of the test's own, its socket in a directory of its own: the session configuration
// would put it straight in /tmp, where nothing removes it once the daemon is killed.
class PrivateBus {
public:
    PrivateBus()
    {
        if (!m_dir.isValid())
            return;
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1"),
                        QStringLiteral("--address=unix:path=") + m_dir.filePath(QStringLiteral("bus"))});
        if (!m_daemon.waitForStarted(5000))
            return;
        QDeadlineTimer deadline(5000);
        while (!m_daemon.canReadLine() && !deadline.hasExpired())
            m_daemon.waitForReadyRead(100);
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString &name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(2000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(2000);
        }
    }
    QDBusConnection connect(const QString &name)
    {
        m_names << name;
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

private:
    QTemporaryDir m_dir; // removed after the daemon has ended
    QProcess m_daemon;
    QStringList m_names;
};

} // namespace

TEST(DesktopSettings, ReadsTheSchemeAndMotionFromThePortalAndFollowsChanges)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection server = bus.connect(QStringLiteral("portal"));
    FakePortal portal;
    portal.values.insert(QStringLiteral("org.freedesktop.appearance/color-scheme"),
                         QVariant::fromValue(uint(1)));
    portal.values.insert(QStringLiteral("org.gnome.desktop.interface/enable-animations"), false);
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    PortalDesktopSettings settings(bus.connect(QStringLiteral("client")));
    ASSERT_TRUE(settings.waitForInitialRead(3000));
    EXPECT_EQ(settings.colorScheme(), QVColorScheme::dark);
    EXPECT_EQ(settings.effectiveScheme(), QVColorScheme::dark);
    EXPECT_EQ(settings.reduceMotion(), true) << "animations disabled means reduce motion";

    QSignalSpy schemeChanged(&settings, &QVDesktopSettings::colorSchemeChanged);
    QSignalSpy motionChanged(&settings, &QVDesktopSettings::reduceMotionChanged);
    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                  QVariant::fromValue(uint(2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return schemeChanged.count() == 1; }, 3000));
    EXPECT_EQ(settings.colorScheme(), QVColorScheme::light);

    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"),
                  QVariant::fromValue(uint(0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return motionChanged.count() == 1; }, 3000));
    EXPECT_EQ(settings.reduceMotion(), false) << "the portal's own key wins over GNOME's";

    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                  QVariant::fromValue(uint(0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return schemeChanged.count() == 2; }, 3000));
    EXPECT_EQ(settings.colorScheme(), std::nullopt) << "no preference";
    EXPECT_EQ(settings.effectiveScheme(), QVDesktopSettings::schemeFromPalette());
}

TEST(DesktopSettings, WithoutAPortalEverythingIsUnknownAndThePaletteDecides)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    PortalDesktopSettings settings(bus.connect(QStringLiteral("lonely")));
    EXPECT_TRUE(settings.waitForInitialRead(3000));
    EXPECT_EQ(settings.colorScheme(), std::nullopt);
    EXPECT_EQ(settings.reduceMotion(), std::nullopt);
    EXPECT_EQ(settings.effectiveScheme(), QVDesktopSettings::schemeFromPalette());

    PortalDesktopSettings disconnected(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_TRUE(disconnected.waitForInitialRead(10));
    EXPECT_EQ(disconnected.colorScheme(), std::nullopt);
}

TEST(DesktopSettings, PortalSchemeValues)
{
    EXPECT_EQ(PortalDesktopSettings::schemeFromPortal(QVariant::fromValue(uint(0))), std::nullopt);
    EXPECT_EQ(PortalDesktopSettings::schemeFromPortal(QVariant::fromValue(uint(1))), QVColorScheme::dark);
    EXPECT_EQ(PortalDesktopSettings::schemeFromPortal(QVariant::fromValue(uint(2))), QVColorScheme::light);
    EXPECT_EQ(PortalDesktopSettings::schemeFromPortal(QVariant::fromValue(uint(7))), std::nullopt);
    EXPECT_EQ(PortalDesktopSettings::schemeFromPortal(QStringLiteral("dark")), std::nullopt);
    EXPECT_EQ(PortalDesktopSettings::schemeFromPortal(
                  QVariant::fromValue(QDBusVariant(QVariant::fromValue(uint(1))))),
              QVColorScheme::dark);
}

TEST(DesktopSettings, FakeSignalsOnlyRealChanges)
{
    FakeDesktopSettings fake;
    QSignalSpy scheme(&fake, &QVDesktopSettings::colorSchemeChanged);
    QSignalSpy motion(&fake, &QVDesktopSettings::reduceMotionChanged);
    fake.setColorScheme(QVColorScheme::dark);
    fake.setColorScheme(QVColorScheme::dark);
    fake.followReduceMotion();
    EXPECT_FALSE(QVClock::instance().reduceMotion()) << "unreadable means off";
    fake.setReduceMotion(true);
    EXPECT_TRUE(QVClock::instance().reduceMotion());
    fake.setReduceMotion(std::nullopt);
    EXPECT_FALSE(QVClock::instance().reduceMotion());
    fake.setReduceMotion(true);
    EXPECT_EQ(scheme.count(), 1);
    EXPECT_EQ(motion.count(), 3);
    QVClock::instance().setReduceMotion(false);
    EXPECT_EQ(fake.effectiveScheme(), QVColorScheme::dark);
}

#include "DesktopSettingsTests.moc"

#include "app/SessionInstance.h"

#include "state/ConsoleText.h"
#include "state/LaunchArguments.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>

#include <cstdio>

namespace {

constexpr const char *applicationInterface = "org.freedesktop.Application";
// A holder that has not answered by then is taken for stuck: the start goes on alone.
constexpr int callTimeoutMs = 5000;

// org.freedesktop.Application, as desktops and launchers call it.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(DBusSessionInstance *owner) : QDBusAbstractAdaptor(owner), m_owner(owner) {}

public slots:
    void Activate(const QVariantMap &platformData) { m_owner->activated(platformData); }
    // No documents to open, and no actions: both raise the window.
    void Open(const QStringList &, const QVariantMap &platformData) { m_owner->activated(platformData); }
    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &platformData)
    {
        m_owner->activated(platformData);
    }

private:
    DBusSessionInstance *m_owner;
};

// The application id as an object path: fr.example.app → /fr/example/app.
QString objectPathOf(const QString &applicationId)
{
    QString path = QStringLiteral("/") + applicationId;
    path.replace(u'.', u'/');
    path.replace(u'-', u'_');
    return path;
}

} // namespace

bool sharesSession(const QStringList &arguments)
{
    return !launch::snapshotRequest(arguments).has_value();
}

DBusSessionInstance::DBusSessionInstance(const QString &applicationId, QDBusConnection connection,
                                         QObject *parent)
    : SessionInstance(parent), m_connection(std::move(connection)), m_service(applicationId),
      m_path(objectPathOf(applicationId))
{
    new ApplicationAdaptor(this);
}

DBusSessionInstance::~DBusSessionInstance()
{
    if (!m_holds)
        return;
    m_connection.unregisterService(m_service);
    m_connection.unregisterObject(m_path);
}

SessionInstance::Claim DBusSessionInstance::claim(const QStringList &arguments)
{
    if (!m_connection.isConnected() || !m_connection.interface())
        return Claim::alone;
    // Twice: the holder may end between a refused name and the call to it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (registerName())
            return Claim::first;
        switch (callHolder(arguments)) {
        case Call::answered:
            return Claim::forwarded;
        case Call::failed:
            return Claim::alone;
        case Call::nobody:
            break;
        }
    }
    return Claim::alone;
}

bool DBusSessionInstance::registerName()
{
    // The object first, so that whoever sees the name finds the interface behind it.
    if (!m_connection.objectRegisteredAt(m_path) &&
        !m_connection.registerObject(m_path, this, QDBusConnection::ExportAdaptors))
        return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        m_connection.interface()->registerService(m_service, QDBusConnectionInterface::DontQueueService,
                                                  QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_holds = true;
        return true;
    }
    m_connection.unregisterObject(m_path);
    return false;
}

DBusSessionInstance::Call DBusSessionInstance::callHolder(const QStringList &arguments)
{
    QVariantMap platformData;
    platformData.insert(QString::fromLatin1(argumentsKey), arguments);
    // The desktop's startup notice, when it gave one, belongs to the window that will be raised.
    if (const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        platformData.insert(QStringLiteral("activation-token"), QString::fromUtf8(token));
    if (const QByteArray id = qgetenv("DESKTOP_STARTUP_ID"); !id.isEmpty())
        platformData.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(id));
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, m_path, QString::fromLatin1(applicationInterface), QStringLiteral("Activate"));
    call << platformData;
    // BlockWithGui: the holder may be this very process on another connection (tests do that).
    const QDBusMessage reply = m_connection.call(call, QDBus::BlockWithGui, callTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return Call::answered;
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return Call::nobody;
    std::fprintf(stderr,
                 "Ombrevalte : l'instance déjà ouverte ne répond pas (%s), celle-ci s'ouvre à part.\n",
                 console::safe(error).toLocal8Bit().constData());
    return Call::failed;
}

void DBusSessionInstance::activated(const QVariantMap &platformData)
{
    // A launcher's plain Activate carries no arguments: it only raises the window.
    emit secondStart(platformData.value(QString::fromLatin1(argumentsKey)).toStringList());
}

#include "SessionInstance.moc"

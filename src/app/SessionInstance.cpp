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
    explicit ApplicationAdaptor(DBusSessionInstance *owner) : QDBusAbstractAdaptor(owner), owner_(owner) {}

public slots:
    void Activate(const QVariantMap &platformData) { owner_->activated(platformData); }
    // No documents to open, and no actions: both raise the window.
    void Open(const QStringList &, const QVariantMap &platformData) { owner_->activated(platformData); }
    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &platformData)
    {
        owner_->activated(platformData);
    }

private:
    DBusSessionInstance *owner_;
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

DBusSessionInstance::DBusSessionInstance(const QString &applicationId, QDBusConnection connection, QObject *parent)
    : SessionInstance(parent), connection_(std::move(connection)), service_(applicationId),
      path_(objectPathOf(applicationId))
{
    new ApplicationAdaptor(this);
}

DBusSessionInstance::~DBusSessionInstance()
{
    if (!holds_)
        return;
    connection_.unregisterService(service_);
    connection_.unregisterObject(path_);
}

SessionInstance::Claim DBusSessionInstance::claim(const QStringList &arguments)
{
    if (!connection_.isConnected() || !connection_.interface())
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
    if (!connection_.objectRegisteredAt(path_)
        && !connection_.registerObject(path_, this, QDBusConnection::ExportAdaptors))
        return false;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = connection_.interface()->registerService(
        service_, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        holds_ = true;
        return true;
    }
    connection_.unregisterObject(path_);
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
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path_, QString::fromLatin1(applicationInterface),
                                                       QStringLiteral("Activate"));
    call << platformData;
    // BlockWithGui: the holder may be this very process on another connection (tests do that).
    const QDBusMessage reply = connection_.call(call, QDBus::BlockWithGui, callTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return Call::answered;
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return Call::nobody;
    std::fprintf(stderr, "Ombrevalte : l'instance déjà ouverte ne répond pas (%s), celle-ci s'ouvre à part.\n",
                 console::safe(error).toLocal8Bit().constData());
    return Call::failed;
}

void DBusSessionInstance::activated(const QVariantMap &platformData)
{
    // A launcher's plain Activate carries no arguments: it only raises the window.
    emit secondStart(platformData.value(QString::fromLatin1(argumentsKey)).toStringList());
}

#include "SessionInstance.moc"

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// One Ombrevalte per desktop session. The first start claims the session; a later start hands its
// arguments to the one that holds it and ends, so the user never gets two windows (nor two update
// checks, nor two processes writing the same preferences).
class SessionInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        first,     // this process holds the session now; later starts arrive through secondStart
        forwarded, // another process holds it and took these arguments: this one ends
        alone,     // no session to share (no session bus, or the holder does not answer): run alone
    };

    using QObject::QObject;
    virtual Claim claim(const QStringList &arguments) = 0;

signals:
    // Another start of the program in this session, with its own arguments (program name first).
    void secondStart(const QStringList &arguments);
};

// The session bus name of the application id, with the freedesktop Application interface at the
// id's object path: a later start calls Activate with its arguments in the platform data.
class DBusSessionInstance : public SessionInstance {
    Q_OBJECT
public:
    // The platform data key that carries the arguments of a later start.
    static constexpr const char *argumentsKey = "fr.orvandelpradeck.ombrevalte.arguments";

    explicit DBusSessionInstance(const QString &applicationId,
                                 QDBusConnection connection = QDBusConnection::sessionBus(),
                                 QObject *parent = nullptr);
    // Gives the session up, so that the next start holds it even while this process is still ending.
    ~DBusSessionInstance() override;
    Claim claim(const QStringList &arguments) override;

    QString serviceName() const { return m_service; }
    QString objectPath() const { return m_path; }

    // Called by the exported interface.
    void activated(const QVariantMap &platformData);

private:
    bool registerName();
    enum class Call { answered, nobody, failed };
    Call callHolder(const QStringList &arguments);

    QDBusConnection m_connection;
    QString m_service;
    QString m_path;
    bool m_holds = false;
};

// Whether a start with these arguments shares the session: a snapshot run is a one-shot tool that
// writes a picture and quits, so it always runs on its own and never holds the session.
bool sharesSession(const QStringList &arguments);

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace ombrevalte {

// One service instance as a browser reports it.
struct BonjourInstance {
    QString name;
    QString type;
    QString domain;
    int interfaceIndex = -1; // where the browser saw it; used only to resolve it
    int protocol = -1;

    QString key() const { return name + QLatin1Char('|') + type + QLatin1Char('|') + domain; }
};

// Browses service types and resolves instances. Signals are delivered on the main thread,
// never from inside a call to this object.
class BonjourBrowser : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Browses the given types ("_ipp._tcp." …). Without a daemon: nothing, and no error.
    virtual void startBrowsing(const QStringList &types) = 0;
    // Ends every browser and every resolution.
    virtual void stopBrowsing() = 0;
    // Answers with `resolved` or `resolveFailed` for the instance's key, unless cancelled first.
    virtual void resolve(const BonjourInstance &instance) = 0;
    virtual void cancelResolve(const QString &key) = 0;

signals:
    void instanceFound(const ombrevalte::BonjourInstance &instance);
    // IPv4 addresses in dotted text (possibly none) and the port (0 when none).
    void resolved(const QString &key, const QStringList &addresses, int port);
    void resolveFailed(const QString &key);
};

} // namespace ombrevalte

#pragma once

#include "network/scan/BonjourBrowser.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace ombrevalte {

// A scripted Bonjour network. Announced instances are reported (on the next turn of the event
// loop) once browsing starts; a resolution is answered automatically from `answers`, or held
// until the test calls `answer` or `fail`.
class FakeBonjourBrowser final : public BonjourBrowser {
    Q_OBJECT
public:
    struct Answer {
        QStringList addresses;
        int port = 0;
    };

    QList<BonjourInstance> announced; // reported at each start
    QHash<QString, Answer> answers;   // key -> automatic answer; others are held
    bool answerAutomatically = true;

    void startBrowsing(const QStringList &types) override;
    void stopBrowsing() override;
    void resolve(const BonjourInstance &instance) override;
    void cancelResolve(const QString &key) override;

    // Reports an instance now (queued), as a browser change would.
    void announce(const BonjourInstance &instance);
    void answer(const QString &key, const QStringList &addresses, int port);
    void fail(const QString &key);

    bool isBrowsing() const { return m_browsing; }
    QStringList browsedTypes() const { return m_types; }
    QSet<QString> pendingResolutions() const { return m_pending; }
    int resolveRequests() const { return m_resolveRequests; }
    int startCount() const { return m_starts; }

private:
    bool m_browsing = false;
    QStringList m_types;
    QSet<QString> m_pending;
    int m_resolveRequests = 0;
    int m_starts = 0;
};

} // namespace ombrevalte

#pragma once

#include "updates/UpdateFeedLoader.h"

#include <QList>
#include <QObject>
#include <QUrl>

namespace ombrevalte::updates {

// An in-process feed for tests and previews: answers every load with the
// result it was given, at once or, while held, when release() is called.
class FakeUpdateFeedSource final : public QObject, public UpdateFeedSource {
    Q_OBJECT

public:
    explicit FakeUpdateFeedSource(UpdateLoadResult result = UpdateFeedError::hostNotFound())
        : m_result(std::move(result))
    {}

    void setResult(UpdateLoadResult result) { m_result = std::move(result); }
    // While held, loads wait for release().
    void setHeld(bool held) { m_held = held; }
    void release() { emit released(); }

    QCoro::Task<UpdateLoadResult> load(QUrl url, std::chrono::milliseconds timeout) override;

    const QList<QUrl> &requestedURLs() const { return m_requested; }
    std::chrono::milliseconds lastTimeout() const { return m_lastTimeout; }

signals:
    void released();

private:
    UpdateLoadResult m_result;
    bool m_held = false;
    QList<QUrl> m_requested;
    std::chrono::milliseconds m_lastTimeout{0};
};

} // namespace ombrevalte::updates

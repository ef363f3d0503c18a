#pragma once

#include "state/Services.h"
#include "state/UpdateValues.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class DownloadOpener;
class UpdateSheetContent;

// The update sheet over the window named "qv.main": one sheet at a time, and one queue of what
// waits to be shown. An offer goes to the head of the queue and replaces whatever sheet is shown;
// a notice waits behind any offer and replaces only a notice. Only the head looks for a host
// window, again every 0.4 s while there is none, and gives up after 50 retries. Main thread only.
class UpdateWindowPresenter : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds retryDelay{400};
    static constexpr int maximumRetries = 50;
    static constexpr QSize minimumSheetSize{420, 190};
    static constexpr QSize maximumSheetSize{620, 560};

    struct Dependencies {
        std::shared_ptr<Scheduler> scheduler;
        std::shared_ptr<DownloadOpener> opener;
        // Receives each trace message (without prefix); the owner decides whether it is written.
        std::function<void(const QString &message)> trace;
    };
    using ContentFactory = std::function<UpdateSheetContent *()>;

    explicit UpdateWindowPresenter(Dependencies dependencies, QObject *parent = nullptr);
    ~UpdateWindowPresenter() override;

    // Shows the offer. Its download action runs `onDownload`, then opens the address in the browser,
    // once per press and only when it passes the browser's address rule again (https); `onLater` is
    // the postpone action.
    void present(const ombrevalte::updates::UpdateOffer &offer, std::function<void()> onDownload,
                 std::function<void()> onLater);
    // Shows other content (a notice) under a window title; the content is built when it is shown.
    void present(ContentFactory makeContent, const QString &title);
    // Ends the sheet that is shown, if any; what waits is shown next.
    void dismiss();

    QDialog *activeSheet() const { return m_active; }
    UpdateSheetContent *activeContent() const;
    qsizetype waitingCount() const { return qsizetype(m_queue.size()); }
    int retryCount() const { return m_retryCount; }

    // The sheet's size for content of the given fitting size.
    static QSize clampedSize(const QSize &fitting);

    // What the host search looks at in a window.
    struct WindowFacts {
        QString identifier; // objectName
        bool visible = false;
        bool canBecomeMain = false;
        bool isActive = false;
    };
    // The window named "qv.main"; else the active window; else the first main-capable one; never
    // the update sheet itself. An index into `windows`.
    static std::optional<qsizetype> hostIndex(const QList<WindowFacts> &windows);

signals:
    void sheetShown(QDialog *sheet);

private:
    struct Request {
        ContentFactory make;
        QString title;
        std::optional<QString> offerID; // set for offers
    };

    void schedulePump(std::chrono::milliseconds delay);
    void pump();
    void show(Request request, QWidget *host);
    void endActive();
    void trace(const QString &message) const;

    Dependencies m_deps;
    std::deque<Request> m_queue;
    QPointer<QDialog> m_active;
    std::optional<QString> m_activeOfferID;
    std::optional<Scheduler::Token> m_pumpToken;
    int m_retryCount = 0;
};

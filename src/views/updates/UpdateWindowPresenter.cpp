#include "views/updates/UpdateWindowPresenter.h"

#include "design/QVAppearance.h"
#include "design/QVSheet.h"
#include "design/QVTheme.h"
#include "state/UpdateValues.h"
#include "views/updates/DownloadOpener.h"
#include "views/updates/UpdateOfferView.h"
#include "views/updates/UpdateSheetParts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

using ombrevalte::updates::UpdateOffer;

namespace {

const QString sheetIdentifier = QStringLiteral("qv.aux.update");
const QString hostIdentifier = QStringLiteral("qv.main");

// A window-modal sheet around one content. Escape, Return and the window manager's close button
// go to the content, so every way out of the sheet is the content's own exit.
class UpdateSheet : public QDialog {
public:
    UpdateSheet(UpdateSheetContent *content, QWidget *host) : QDialog(host), m_content(content)
    {
        setObjectName(sheetIdentifier);
        setWindowModality(Qt::WindowModal);
        setPalette(QVTheme::palette(QVAppearance::schemeOf(host)));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(content);
    }
    UpdateSheetContent *content() const { return m_content; }

    void reject() override { m_content->exitCommand(); }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Reached only when the focus is outside the content, which otherwise handles these keys.
        if (!m_content->handleKey(event))
            QDialog::keyPressEvent(event);
    }

private:
    UpdateSheetContent *m_content;
};

bool canBecomeMain(const QWidget *window)
{
    return window->isWindow() && window->windowType() == Qt::Window;
}

} // namespace

UpdateWindowPresenter::UpdateWindowPresenter(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{}

UpdateWindowPresenter::~UpdateWindowPresenter()
{
    // The sheet's actions call back into this presenter: it does not outlive it.
    delete m_active.data();
}

void UpdateWindowPresenter::present(const UpdateOffer &offer, std::function<void()> onDownload,
                                    std::function<void()> onLater)
{
    if (m_active && m_activeOfferID == offer.id) {
        trace(QStringLiteral("offre déjà affichée, pas de seconde fenêtre : ") + offer.id);
        return;
    }
    const auto download = [this, url = offer.downloadURL,
                           onDownload = std::move(onDownload)](std::function<void(bool)> answer) {
        if (onDownload)
            onDownload();
        if (!url) {
            answer(false);
            return;
        }
        const QString text = url->toString(QUrl::FullyEncoded);
        // The offer was built from the network: the address is checked again right before use.
        if (!updatevalues::isAllowedBrowserURL(*url)) {
            trace(QStringLiteral("lien de téléchargement refusé : ") + text);
            answer(false);
            return;
        }
        m_deps.opener->open(*url, [presenter = QPointer<UpdateWindowPresenter>(this), text,
                                   answer = std::move(answer)](bool opened) {
            if (!opened && presenter)
                presenter->trace(QStringLiteral("le lien de téléchargement n'a pas pu être ouvert : ") +
                                 text);
            answer(opened);
        });
    };
    Request request;
    request.make = [offer, download, onLater = std::move(onLater)] {
        return new UpdateOfferView(offer, download, onLater);
    };
    request.title =
        offer.isMandatory ? QStringLiteral("Mise à jour requise") : QStringLiteral("Mise à jour disponible");
    request.offerID = offer.id;

    // A newer offer replaces an offer still waiting, goes ahead of notices and ends what is shown.
    std::erase_if(m_queue, [](const Request &r) { return r.offerID.has_value(); });
    m_queue.push_front(std::move(request));
    if (m_active)
        endActive();
    schedulePump(std::chrono::milliseconds(0));
}

void UpdateWindowPresenter::present(ContentFactory makeContent, const QString &title)
{
    // A newer notice replaces one still waiting; it waits behind offers and ends only a notice.
    std::erase_if(m_queue, [](const Request &r) { return !r.offerID.has_value(); });
    m_queue.push_back(Request{std::move(makeContent), title, std::nullopt});
    const bool offerWaiting =
        std::any_of(m_queue.begin(), m_queue.end(), [](const Request &r) { return r.offerID.has_value(); });
    if (m_active && !m_activeOfferID && !offerWaiting)
        endActive();
    schedulePump(std::chrono::milliseconds(0));
}

void UpdateWindowPresenter::dismiss()
{
    if (m_active)
        endActive();
}

UpdateSheetContent *UpdateWindowPresenter::activeContent() const
{
    const auto *sheet = static_cast<const UpdateSheet *>(m_active.data());
    return sheet ? sheet->content() : nullptr;
}

QSize UpdateWindowPresenter::clampedSize(const QSize &fitting)
{
    return QSize(std::clamp(fitting.width(), minimumSheetSize.width(), maximumSheetSize.width()),
                 std::clamp(fitting.height(), minimumSheetSize.height(), maximumSheetSize.height()));
}

std::optional<qsizetype> UpdateWindowPresenter::hostIndex(const QList<WindowFacts> &windows)
{
    const auto first = [&](auto &&accepts) -> std::optional<qsizetype> {
        for (qsizetype i = 0; i < windows.size(); ++i) {
            if (accepts(windows[i]))
                return i;
        }
        return std::nullopt;
    };
    const auto notSheet = [](const WindowFacts &w) { return w.identifier != sheetIdentifier; };
    if (auto i = first([](const WindowFacts &w) {
            return w.visible && w.canBecomeMain && w.identifier == hostIdentifier;
        }))
        return i;
    if (auto i = first([&](const WindowFacts &w) { return w.visible && w.isActive && notSheet(w); }))
        return i;
    return first([&](const WindowFacts &w) { return w.visible && w.canBecomeMain && notSheet(w); });
}

void UpdateWindowPresenter::schedulePump(std::chrono::milliseconds delay)
{
    if (m_pumpToken)
        return; // a turn is already coming; it looks at the whole queue
    m_pumpToken = m_deps.scheduler->schedule(delay, this, [this] {
        m_pumpToken.reset();
        pump();
    });
}

void UpdateWindowPresenter::pump()
{
    if (m_active || m_queue.empty())
        return;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    QList<WindowFacts> facts;
    for (const QWidget *window : windows)
        facts.append({window->objectName(), window->isVisible(), canBecomeMain(window),
                      window == QApplication::activeWindow()});
    const auto host = hostIndex(facts);
    if (!host) {
        if (m_retryCount >= maximumRetries) {
            trace(QStringLiteral("aucune fenêtre d'accueil, présentation abandonnée : ") +
                  m_queue.front().title);
            m_retryCount = 0;
            m_queue.pop_front();
            schedulePump(std::chrono::milliseconds(0));
        } else {
            ++m_retryCount;
            schedulePump(retryDelay);
        }
        return;
    }
    m_retryCount = 0;
    Request request = std::move(m_queue.front());
    m_queue.pop_front();
    show(std::move(request), windows[*host]);
}

void UpdateWindowPresenter::show(Request request, QWidget *host)
{
    UpdateSheetContent *content = request.make();
    auto *sheet = new UpdateSheet(content, host);
    sheet->setWindowTitle(request.title);
    // The content's fitting size, asked once laid out at it, then clamped to the sheet's bounds;
    // above the bound the content scrolls inside its own area.
    content->adjustSize();
    const QSize size = clampedSize(content->sizeHint());
    sheet->setFixedSize(size);
    connect(content, &UpdateSheetContent::fittingSizeChanged, sheet, [sheet, content] {
        content->adjustSize();
        const QRect before = sheet->geometry();
        sheet->setFixedSize(clampedSize(content->sizeHint()));
        // A sheet in a window of its own keeps its centre where the window manager put it, as a sheet
        // inside its window does; growing from its top would leave it off centre over its window.
        if (sheet->isWindow() && sheet->isVisible())
            sheet->move(sheet->pos() - QPoint((sheet->width() - before.width()) / 2,
                                              (sheet->height() - before.height()) / 2));
    });

    m_active = sheet;
    m_activeOfferID = request.offerID;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (m_active == sheet) {
            m_active = nullptr;
            m_activeOfferID.reset();
        }
        sheet->deleteLater();
        if (!m_queue.empty())
            schedulePump(std::chrono::milliseconds(0));
    });
    QVSheet::open(sheet);
    content->setFocus(Qt::OtherFocusReason);
    trace(QStringLiteral("fenêtre « ") + request.title + QStringLiteral(" » présentée sur « ") +
          host->windowTitle() + QStringLiteral(" » · ") + QString::number(size.width()) +
          QStringLiteral("×") + QString::number(size.height()));
    emit sheetShown(sheet);
}

void UpdateWindowPresenter::endActive()
{
    QPointer<QDialog> sheet = m_active;
    m_active = nullptr;
    m_activeOfferID.reset();
    if (sheet)
        sheet->done(QDialog::Rejected);
}

void UpdateWindowPresenter::trace(const QString &message) const
{
    if (m_deps.trace)
        m_deps.trace(message);
}

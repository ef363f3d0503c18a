#include "views/updates/UpdateSheetRouter.h"

#include "state/Services.h"
#include "views/updates/UpdateBadgeView.h"
#include "views/updates/UpdateNoticeView.h"
#include "views/updates/UpdateWindowPresenter.h"

#include <QHBoxLayout>

using ombrevalte::updates::UpdateNotice;
using ombrevalte::updates::UpdateOffer;

UpdateSheetRouter::UpdateSheetRouter(UpdateService &updates, UpdateWindowPresenter &presenter,
                                     QObject *parent)
    : QObject(parent), m_updates(updates), m_presenter(presenter)
{
    connect(&m_updates, &UpdateService::pendingOfferChanged, this, &UpdateSheetRouter::drain);
    connect(&m_updates, &UpdateService::pendingNoticeChanged, this, &UpdateSheetRouter::drain);
}

void UpdateSheetRouter::drain()
{
    if (m_draining) {
        m_drainAgain = true;
        return;
    }
    m_draining = true;
    do {
        m_drainAgain = false;
        if (const auto offer = m_updates.pendingOffer()) {
            m_updates.offerDelivered(*offer);
            presentOffer(*offer);
        } else if (const auto notice = m_updates.pendingNotice()) {
            m_updates.clearPendingNotice();
            presentNotice(*notice);
        }
    } while (m_drainAgain);
    m_draining = false;
}

void UpdateSheetRouter::presentOffer(const UpdateOffer &offer)
{
    // The presenter opens the address itself; "later" ends the sheet.
    QPointer<UpdateWindowPresenter> presenter(&m_presenter);
    m_presenter.present(
        offer, [] {},
        [presenter] {
            if (presenter)
                presenter->dismiss();
        });
}

void UpdateSheetRouter::presentNotice(const UpdateNotice &notice)
{
    QPointer<UpdateWindowPresenter> presenter(&m_presenter);
    m_presenter.present(
        [notice, presenter]() -> UpdateSheetContent * {
            return new UpdateNoticeView(notice, [presenter] {
                if (presenter)
                    presenter->dismiss();
            });
        },
        notice.title);
}

void UpdateSheetRouter::reopenOffer(const UpdateOffer &offer)
{
    m_updates.offerDelivered(offer);
    presentOffer(offer);
}

UpdateBadgePlace::UpdateBadgePlace(UpdateSheetRouter &router, QWidget *place)
    : QObject(place), m_router(router), m_place(place)
{
    if (!m_place->layout()) {
        auto *layout = new QHBoxLayout(m_place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    connect(&m_router.updates(), &UpdateService::outcomeChanged, this, &UpdateBadgePlace::refresh);
    refresh();
}

void UpdateBadgePlace::refresh()
{
    const ombrevalte::updates::UpdateOutcome outcome = m_router.updates().outcome();
    const UpdateOffer *offer = outcome.offer();
    if (m_badge && offer && m_badge->offer() == *offer)
        return;
    delete m_badge.data();
    if (offer) {
        m_badge = new UpdateBadgeView(
            *offer, [this, offer = *offer] { m_router.reopenOffer(offer); }, m_place);
        m_place->layout()->addWidget(m_badge);
    }
}

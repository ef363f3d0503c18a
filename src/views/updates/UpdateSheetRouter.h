#pragma once

#include "state/UpdateValues.h"
#include "views/updates/UpdateBadgeView.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class UpdateService;
class UpdateWindowPresenter;

// Hands the checker's pending offer or notice to the update sheet presenter: when the main
// window's content is shown (drain) and whenever one of them changes. An offer goes first and is
// marked delivered as it is taken; the notice follows on the next run. A change announced while a
// run is under way (marking the offer delivered announces one) runs again after it.
class UpdateSheetRouter : public QObject {
    Q_OBJECT
public:
    UpdateSheetRouter(UpdateService &updates, UpdateWindowPresenter &presenter, QObject *parent = nullptr);

    void drain();
    void presentOffer(const ombrevalte::updates::UpdateOffer &offer);
    void presentNotice(const ombrevalte::updates::UpdateNotice &notice);
    // The badge's click: the offer is marked delivered and shown again.
    void reopenOffer(const ombrevalte::updates::UpdateOffer &offer);

    UpdateService &updates() const { return m_updates; }

private:
    UpdateService &m_updates;
    UpdateWindowPresenter &m_presenter;
    bool m_draining = false;
    bool m_drainAgain = false;
};

// Keeps the top bar's place for the update badge: the badge in it while the outcome is
// "available", nothing otherwise (an empty place takes no room). A click presents the offer again
// through the router.
class UpdateBadgePlace : public QObject {
    Q_OBJECT
public:
    UpdateBadgePlace(UpdateSheetRouter &router, QWidget *place);
    UpdateBadgeView *badge() const { return m_badge; }

private:
    void refresh();

    UpdateSheetRouter &m_router;
    QWidget *m_place;
    QPointer<UpdateBadgeView> m_badge;
};

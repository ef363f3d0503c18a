#pragma once

#include "design/QVColor.h"
#include "state/UpdateValues.h"

#include <QAbstractButton>

#include <functional>

class QPainter;

// The top bar's capsule that announces an available update and presents the offer again on a
// click: amber with a warning triangle when the update is mandatory, cyan with circular arrows
// otherwise. It only draws and forwards the click.
class UpdateBadgeView : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double height = 28;

    UpdateBadgeView(ombrevalte::updates::UpdateOffer offer, std::function<void()> action,
                    QWidget *parent = nullptr);

    const ombrevalte::updates::UpdateOffer &offer() const { return m_offer; }
    QSize sizeHint() const override;

    static QVColor tint(bool mandatory);
    static QString symbol(bool mandatory);
    // "Mise à jour " and the latest version as published.
    static QString label(const ombrevalte::updates::UpdateOffer &offer);
    static QString toolTipText(const ombrevalte::updates::UpdateOffer &offer);
    // 28 high; as wide as its symbol and text (a very long version text is shortened in the middle).
    static QSizeF capsuleSize(const ombrevalte::updates::UpdateOffer &offer);
    static void paint(QPainter &painter, const QRectF &capsule, const ombrevalte::updates::UpdateOffer &offer,
                      bool pressed, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    ombrevalte::updates::UpdateOffer m_offer;
    std::function<void()> m_action;
};

#pragma once

#include "design/QVClock.h"
#include "design/QVColor.h"
#include "design/QVSelectableRow.h"
#include "model/SafeText.h"
#include "state/WiFiControl.h"

class QPainter;

// One nearby network in the Wi-Fi menu, as a full-width button 37 high: signal bars, the name
// (shortened in the middle) with a warning mark when it can imitate another, a lock and a "CONNECTÉ" badge,
// the quality line, and a check mark or a chevron. The whole row is the click target.
class WiFiNetworkRow : public QVSelectableRow {
    Q_OBJECT
public:
    static constexpr int rowHeight = 37;

    struct State {
        WiFiNetworkEntry network;
        bool isCurrent = false;
        bool isSelected = false;
        double hover = 0; // 0 at rest, 1 hovered
        QString warning; // why the name can imitate another (see text::lookalikeWarnings); empty if it cannot
    };

    // Where each piece goes in a row rectangle.
    struct Geometry {
        QRectF bars;
        QRectF name;
        text::Fitted shownName;
        QRectF warning; // empty unless the name mixes scripts and can imitate another
        QRectF lock;    // empty for an open network
        QRectF badge;   // empty unless current
        QRectF quality;
        QRectF trailing;
    };

    WiFiNetworkRow(const WiFiNetworkEntry &network, bool isCurrent, bool isSelected,
                   QWidget *parent = nullptr);

    const WiFiNetworkEntry &network() const { return m_state.network; }
    bool isCurrent() const { return m_state.isCurrent; }
    bool isSelected() const { return m_state.isSelected; }
    bool isHovered() const { return m_hovered; }
    void setFlags(bool isCurrent, bool isSelected);
    void setNetwork(const WiFiNetworkEntry &network);
    // What the warning mark says: the name mixes scripts or looks like another visible network's.
    void setWarning(const QString &warning);
    const QString &warning() const { return m_state.warning; }

    // "Bon · -58 dBm · 5 GHz · canal 36"; no trailing separator without a channel.
    static QString qualityLine(const WiFiNetworkEntry &network);
    // What a screen reader says after the name: the quality line, then "sécurisé" and "connecté"
    // where they hold.
    static QString spokenDetails(const WiFiNetworkEntry &network, bool isCurrent,
                                 const QString &warning = QString());
    static Geometry layout(const QRectF &rect, const State &state);
    static void paint(QPainter &painter, const QRectF &rect, const State &state, QVColorScheme scheme);

    QSize sizeHint() const override { return QSize(300, rowHeight); }

    // To screen readers: selected while its join panel is open; after the name, what the row shows
    // (quality, lock, "connecté").
    bool isRowSelected() const override { return m_state.isSelected; }
    QString rowDetails() const override
    {
        return spokenDetails(m_state.network, m_state.isCurrent, m_state.warning);
    }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    void setHovered(bool hovered);

    State m_state;
    bool m_hovered = false;
    QVTransition m_hover{0.0};
};

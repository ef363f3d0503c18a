#pragma once

#include <QMarginsF>
#include <QObject>
#include <QPointer>

class QWidget;

// Keeps a glass panel over the place a layout gave it, grown by the panel's shadow margins, so the
// glass fills the place exactly and its shadow hangs over the surroundings instead of eating into
// the glass. The panel is a sibling of the place (or a child of one of its ancestors) and follows
// every move, resize, show and hide of the place and of its ancestors up to the panel's parent.
class ShadowOverhang : public QObject {
    Q_OBJECT
public:
    ShadowOverhang(QWidget *panel, QWidget *place, const QMarginsF &shadow);

    // Where the panel goes for a place rectangle given in the panel parent's coordinates.
    static QRect panelGeometry(const QRect &place, const QMarginsF &shadow);
    void follow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_place;
    QMarginsF m_shadow;
};

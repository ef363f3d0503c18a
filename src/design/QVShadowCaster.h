#pragma once

#include "design/QVKeptPicture.h"

#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <functional>

class QPainter;

// Paints the shadow or glow of a widget outside the widget's own box, so the box is the visible
// shape and layouts line up what the eye sees. The caster lives in a host (the owner's parent, or
// an ancestor given where the parent has no room around the owner), stacked just below the owner's
// branch, grown by the shadow's margins; it follows the owner's geometry, visibility, stacking and
// parent, and lets clicks through. Wherever the host clips, the host leaves the room.
class QVShadowCaster : public QWidget {
    Q_OBJECT
public:
    // Draws the shadow of the owner's shape (given in the caster's coordinates).
    using Painter = std::function<void(QPainter &, const QRectF &shape)>;

    QVShadowCaster(QWidget *owner, const QMarginsF &margins, Painter paint, QWidget *host = nullptr);

    // Casts into `host` (an ancestor of the owner with room around it), or into the owner's parent.
    void setHost(QWidget *host);
    QMarginsF margins() const { return m_margins; }
    void setMargins(const QMarginsF &margins);
    // Where the owner's shape lies inside the caster.
    QRectF shapeRect() const;
    // Lies under `sibling` (a child of the host laid out after the owner) instead of just under the
    // owner's branch: the shadow falls beneath what comes after its owner, as a stack draws it.
    void setStackedUnder(QWidget *sibling);
    // Puts the caster back under its owner (after the owner moved, changed parent or stacking).
    void follow();
    // The shadow's look changed (the owner's style, a press): it is drawn again. Otherwise the caster
    // keeps its last drawing as one picture while its size, pixel density and appearance stay, so a
    // frame of something nearby that crosses the shadow copies it instead of drawing a blurred shape.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *hostWidget() const;
    void paintShadow(QPainter &painter);
    void watchBranch();

    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_host;  // none: the owner's parent
    QPointer<QWidget> m_under; // none: the owner's branch
    QMarginsF m_margins;
    Painter m_paint;
    QList<QPointer<QWidget>> m_watched;
    struct KeptKey {
        QSize size;
        qreal dpr = 0;
        int scheme = -1;
        quint64 stamp = 0;
        bool operator==(const KeptKey &) const = default;
    };
    QVKeptPicture<KeptKey> m_kept;
    quint64 m_stamp = 0;
};

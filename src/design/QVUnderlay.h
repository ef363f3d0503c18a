#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QSize>

#include <optional>

class QPainter;
class QVersionNumber;
class QWidget;

// What a window shows beneath one of its widgets, kept as one picture, so that a widget that changes
// often over a still background (a turning sweep, a pulsing glyph) can be opaque: its frames then
// repaint that widget, and whatever lies above it, and none of the translucent widgets beneath it. Qt
// merges every frame of a tick into one paint and one transfer to the display, paced by the window.
//
// The picture is rendered from the widgets beneath the owner, in the order Qt paints them: each
// ancestor's own painting, then the siblings stacked below the branch that leads to the owner, with
// their children. Nothing that lies above the owner (overlays, scrims, cross-fades) is in it. Until
// it is taken the owner is translucent and Qt repaints beneath it; the picture is rendered on the turn
// of the event loop after such a paint, outside any paint pass, unless something beneath changed in
// between, and the owner turns opaque.
//
// The underlay watches what it pictures through their public events, so no widget beneath has to say
// that it changed. The owner turns translucent again, and the picture is taken anew, when the owner, an
// ancestor or the window moves or changes size, when the window goes to another screen (before Qt
// repaints it there on the Qt versions where that was measured, see `screenEventMeasuredOn`; at the
// first repaint at the new density elsewhere), on a change of appearance, and when a widget beneath
// that reaches the owner's place moves, shows or hides. When a widget beneath repaints around the
// owner's place (the backdrop's drift, a shadow that moves), that paint pass draws the picture once
// more, and once it is over what lies beneath is rendered again and drawn where it differs, the owner
// staying opaque. Qt leaves an opaque widget's place out of the repaints beneath it, so a change that
// lies wholly within the owner's place and repaints nothing around it is not seen until the picture is
// taken anew for another reason: it stays hidden behind the owner meanwhile. A fractional pixel density
// keeps the owner translucent (its pixels would not line up with what lies beneath), and an owner not
// on screen keeps nothing. Main thread only.
class QVUnderlay : public QObject {
    Q_OBJECT
public:
    // `owner` calls `keep` or `paintBeneath` first in its paint event.
    explicit QVUnderlay(QWidget *owner);
    ~QVUnderlay() override;

    // First thing in the owner's paint event. Returns true when the owner paints opaquely now: it must
    // then start by drawing `picture()` (`paintBeneath` does), since nothing beneath was repainted.
    // While translucent, plans the picture.
    bool keep();
    // `keep`, then the picture where the owner is opaque.
    void paintBeneath(QPainter &painter);

    // True while the picture matches where the owner stands, and the owner is opaque.
    bool isReady() const;
    // Device pixels of the owner's rectangle; valid while ready.
    const QImage &picture() const { return m_picture; }
    // Changes whenever the picture is taken anew.
    qint64 generation() const { return m_generation; }

    // The picture may be out of date: the owner turns translucent, repaints and is kept anew.
    void invalidate();
    // While suspended (its owner hidden behind something for a while) the picture is dropped and none
    // is taken: the owner paints translucently, if at all. Resumed, it is kept anew.
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }

    // Every kept picture is dropped (a check's reference repaint draws everything beneath anew). Widgets
    // beneath an owner never need it: their repaints are watched.
    static void changed();

    // Whether the underlay relies on Qt `version` telling a window's widgets of a change of screen before
    // the repaint at the new density (6.4, where that was measured).
    static bool screenEventMeasuredOn(const QVersionNumber &version);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Key {
        const QWidget *window = nullptr;
        QSize windowSize;
        QPoint place; // the owner's top-left in its window
        QSize size;
        qreal dpr = 0;
        int scheme = 0;
        bool operator==(const Key &) const = default;
    };
    std::optional<Key> currentKey() const;
    QRect placeInWindow() const;
    bool reachesPlace(const QWidget *widget, const QRect &rect) const;
    void watchAncestors();
    void watchBeneath();
    void watchWithChildren(QWidget *widget);
    static bool isScreenChange(const QEvent *event);
    void noticeRepaint(const QWidget *widget, const QRegion &region);
    void noticeBeneath(QWidget *widget, QEvent *event);
    void setOpaque(bool opaque);
    void take(qint64 since);
    void recheck();
    QImage renderBeneath(const Key &key) const;

    QWidget *m_owner;
    QList<QObject *> m_watched;         // the owner's ancestors, up to its window
    QList<QPointer<QWidget>> m_beneath; // widgets stacked below the owner that reach its place
    std::optional<Key> m_key;
    QImage m_picture;
    qint64 m_generation = 0;
    qint64 m_invalidations = 0; // a picture rendered across one is already old
    bool m_takeScheduled = false;
    bool m_suspended = false;
    bool m_recheckScheduled = false; // a repaint beneath was seen: rendered again once the pass ends
};

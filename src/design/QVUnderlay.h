#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <optional>

class QPainter;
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
// between, and the owner turns opaque. It
// turns translucent again, and the picture is taken anew, when the owner, an ancestor or the window
// moves or changes size, on a change of pixel density or appearance, and whenever a widget beneath says
// its look changed (`changed`): the drifting backdrop at each step, a shadow that moves. A fractional
// pixel density keeps the owner translucent (its pixels would not line up with what lies beneath), and
// an owner not on screen keeps nothing. Main thread only.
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

    // A widget whose look changes beneath other widgets calls this: every kept picture is dropped, or
    // those over `region` of `widget` (its coordinates).
    static void changed();
    static void changed(const QWidget *widget, const QRegion &region);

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
    static QList<QVUnderlay *> reaching(const QWidget *widget, const QRegion &region);
    void watchAncestors();
    void setOpaque(bool opaque);
    void take(qint64 since);
    QImage renderBeneath(const Key &key) const;

    QWidget *m_owner;
    QList<QObject *> m_watched;
    std::optional<Key> m_key;
    QImage m_picture;
    qint64 m_generation = 0;
    qint64 m_invalidations = 0; // a picture rendered across one is already old
    bool m_takeScheduled = false;
    bool m_suspended = false;
};

#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRegion>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

// Frames of a small part of a translucent widget that changes often over a still background (a
// pulsing glyph on a card), painted straight into the window's backing store and sent to the display,
// without a repaint pass through every translucent widget beneath the part.
//
// What lies beneath the part is kept from the window's own repaints: when the owner's paint event
// starts, the backing store holds exactly what the widgets beneath have just painted over the event's
// region, and `keepBeneath` copies it. A direct frame lays that copy down, then the owner's drawing,
// then the registered layers lying above it (a scrim). It is used only while the copy is whole and
// current. Anything that changes beneath the part repaints the owner too, the owner being translucent,
// so the copy follows; a move or resize of the owner or an ancestor, a change of pixel density or of
// the window drops it. A widget above the part that is not a registered layer, a graphics effect, a
// paint into another device (a grab) or a fractional pixel density leaves the frame to the ordinary
// repaint, which the caller then asks for. Main thread only.
class QVDirectFrame
{
public:
    explicit QVDirectFrame(QWidget *owner);
    QVDirectFrame(const QVDirectFrame &) = delete;
    QVDirectFrame &operator=(const QVDirectFrame &) = delete;

    // First thing in the owner's paint event, before it draws: keeps what lies beneath `area` (owner
    // coordinates) wherever the event's region `painted` covers it.
    void keepBeneath(QPainter &painter, const QRegion &painted, const QRect &area);
    // Paints `region` of the owner (inside the kept area) now: what lies beneath, `draw` (owner
    // coordinates, clipped to the region), then the layers above. Returns false, having drawn nothing,
    // when it cannot or when nothing of the region shows (scrolled away); the caller then repaints the
    // region as usual. The region reaches the display at
    // the next `flushPending`.
    bool paint(const QRegion &region, const std::function<void(QPainter &)> &draw);
    // Whether the kept picture covers `region` of the owner.
    bool holds(const QRegion &region) const;
    // Forgets the kept picture: the next frames go through the ordinary repaint until it is kept again.
    void forget();

    // Sends the frames painted since the last call to the display, one transfer per window.
    static void flushPending();

    // A widget that lies over others and whose look `paint` draws anew for any region (in the layer's
    // coordinates, as its paint event does): frames of the widgets beneath it lay it over themselves.
    // Its visible children must not overlap a frame. The registration ends with the widget.
    static void setLayer(QWidget *layer, std::function<void(QPainter &)> paint);

private:
    struct Place {
        QWidget *window = nullptr;
        QPoint offset; // the owner's top-left in the window
        QRect area;
        qreal dpr = 0;
        bool operator==(const Place &) const = default;
    };
    std::optional<Place> currentPlace(const QRect &area) const;
    // The owner's region as it shows in the window (window coordinates), clipped by every ancestor;
    // none when something above it that is not a layer overlaps it.
    std::optional<QRegion> shownRegion(const QRegion &region,
                                       QList<std::pair<QWidget *, const std::function<void(QPainter &)> *>> &layers) const;

    QWidget *m_owner;
    std::optional<Place> m_place;
    QImage m_beneath; // device pixels of `m_place->area`
    QRegion m_kept;   // owner coordinates
};

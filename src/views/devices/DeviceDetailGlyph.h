#pragma once

#include "views/devices/DeviceDetailView.h"
#include "views/devices/PowerGlyphs.h"

// The pulse glyph of the panel's header with its brand badge, on the part of the square it covers (halo
// included) that lies above the header's divider. It is opaque and the topmost child of the panel, so a
// pulse frame repaints this square alone: it copies the panel's fill, draws the glyph, and lays over it
// its kept picture of the brand badge and of the identity row's texts, which would otherwise be drawn
// over the halo. It never reaches below the divider, where the content scrolls: the halo's faint edge
// there is the panel's own drawing, beneath the scrolling content.
class DeviceDetailView::GlyphSpot : public QWidget {
public:
    explicit GlyphSpot(DeviceDetailView *panel);

    // The square's side, and the square around a glyph centred at `centre`.
    static double side();
    static QRect squareAround(const QPointF &centre);
    // Centres the square on the glyph's centre, in the panel's coordinates, cut off at `limit` (the
    // divider's top): the part below it is the panel's `band`.
    void place(const QPointF &centreInPanel, int limit);
    QPointF centre() const { return m_centre; }
    const QRect &band() const { return m_band; }
    // The identity row's texts changed: its picture is drawn again.
    void forgetIdentity() { m_over.forget(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DeviceDetailView *m_panel;
    QPointF m_centre;
    QRect m_band;
    PulseDriver m_pulse;
    PulseFrames m_frames;
    struct OverKey {
        QRect square;
        QRect identity; // in the panel's coordinates
        double dpr = 0;
        QVColorScheme scheme = QVColorScheme::light;
        const void *texts = nullptr;
        bool operator==(const OverKey &) const = default;
    };
    QVKeptPicture<OverKey> m_over;
};

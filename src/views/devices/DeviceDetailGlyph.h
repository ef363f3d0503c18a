#pragma once

#include "views/devices/DeviceDetailView.h"

// The pulse glyph of the panel's header with its brand badge, on the square it covers (halo included).
// It lies beneath every other child of the panel, so the header's texts still draw over the halo.
class DeviceDetailView::GlyphSpot : public QWidget
{
public:
    explicit GlyphSpot(DeviceDetailView *panel);

    // The square's side, and the square around a glyph centred at `centre`.
    static double side();
    static QRect squareAround(const QPointF &centre);
    // Centres the square on the glyph's centre, in the panel's coordinates.
    void place(const QPointF &centreInPanel);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DeviceDetailView *m_panel;
    QPointF m_centre;
    PulseDriver m_pulse;
    PulseFrames m_frames;
};

#pragma once

// What the radar draws, layer by layer, shared by the widget's paint and its pure geometry: the kept
// scope background, dot sprites, the sweep, the centre label, the capsules, and one frame put together.
#include "views/devices/RadarScopeView.h"

#include <QFont>
#include <QPixmap>

namespace radarscope {

constexpr double wedgeSpan = 62.0;
constexpr double hitDiameter = 28.0;

QFont countFont();
QFont captionFont();
QFont waitingFont();
QFont capsuleNameFont();
QFont capsuleWattsFont();
QString wattsText(double watts);

// What one frame shows of one dot.
struct DotFrame {
    const Device *device;
    QPointF centre;
    double selection; // 0 plain … 1 selected
    double appear;    // 0 … 1: fade and scale from 0.6
    double capsule;   // opacity of its capsule, 0 for none
};

struct Frame {
    QList<DotFrame> dots; // in list order, then the dots fading out
    std::optional<QString> selectedID;
    double seconds = 0;
    bool scanning = false;
    int count = 0;
};

// Glow, rings and crosshair: they depend on neither time nor devices, so they are drawn once per size.
QPixmap scopeBackground(double side, double dpr, QVColorScheme scheme);
// The wedge and the beam; `area` (empty for all of it) is the part of the painter's coordinates that
// is repainted.
void paintSweep(QPainter &painter, const QPointF &centre, double radius, const RadarScopeView::Sweep &sweep,
                QVColorScheme scheme, const QRegion &area = QRegion());
// The wedge alone as a turned texture along an antialiased outline: for painters that scale or turn.
void fillWedge(QPainter &painter, const QPointF &centre, double radius, const RadarScopeView::Sweep &sweep,
               QVColorScheme scheme);
// The wedge alone, pixel by pixel over `area`, blended as the sweep is; false, having drawn nothing,
// for a painter whose pixels do not line up with points (scaled, turned, a fractional density).
bool paintWedgeByPixels(QPainter &painter, const QPointF &centre, double radius,
                        const RadarScopeView::Sweep &sweep, QVColorScheme scheme, const QRegion &area);
// The scope and the sweep: what moves on every frame.
void paintUnder(QPainter &painter, const QSizeF &size, const Frame &frame, QVColorScheme scheme);
// Everything above the sweep: the centre label, the dots and the capsules.
void paintOver(QPainter &painter, const QSizeF &size, const Frame &frame, QVColorScheme scheme);
void paintFrame(QPainter &painter, const QSizeF &size, const Frame &frame, QVColorScheme scheme);

} // namespace radarscope

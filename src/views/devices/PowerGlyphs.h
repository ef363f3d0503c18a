#pragma once

#include "design/QVClock.h"
#include "design/QVColor.h"
#include "model/DeviceCategory.h"

#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// A soft shadow under a disc, drawn as a radial fall-off: no blurred image to build, so discs of many
// colours (a grid of cards, a radar of dots) cost the same as one.
void paintDiscShadow(QPainter &painter, const QPointF &centre, double radius, const QColor &colour,
                     double blur);

// Watts that are not a finite number count as 0 W for every size, speed and bar (a NaN estimate
// would otherwise poison geometry); colours come from PowerPalette as they are.
double finiteWatts(double watts);

// The moving input of a pulse glyph: the instant it is drawn for. While moving (active and reduce
// motion off) every paint takes the shared clock's time and asks for the next frame; standing still it
// keeps its last instant (the one it was created at, when it never moved).
class PulseDriver {
public:
    explicit PulseDriver(QWidget *owner);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isMoving() const;

    // The instant to draw, in seconds since the reference date (call from the paint event).
    double secondsForPaint();
    // Asks for the next frame of `area` (of the owner; all of it when empty) if the glyph is moving.
    // With `frameAt` (the visible frame for an instant), the frame is repainted only once it differs
    // from the one drawn. Only what shows of the area is repainted; nothing when none of it shows.
    void scheduleNextFrame(const QRect &area = QRect(), std::function<int(double)> frameAt = {}) const;
    // The part of the owner that something opaque above it hides (owner coordinates): frames leave it
    // alone, and a glyph wholly inside it stands still until it shows again.
    void setHiddenArea(const QRegion &hidden);

private:
    QWidget *m_owner;
    bool m_active = true;
    double m_seconds;
    QRegion m_hidden;
};

// The pictures of every frame of one glyph, drawn when first shown and kept while the glyph looks the
// same: a widget showing a pulse holds one, so its frames never compete for the shared pixmap cache
// (a grid of cards holds more frames than that cache keeps, and would draw every frame anew).
class PulseFrames {
public:
    struct Key {
        QRgb colour = 0;
        int category = 0;
        double size = 0;
        double strength = 0;
        double dpr = 0;
        QPointF offset;
        bool operator==(const Key &) const = default;
    };
    // The place of `frame`'s picture for `key`: null until drawn. Every picture goes when the key changes.
    QPixmap &slot(const Key &key, int frame);

private:
    std::optional<Key> m_key;
    QList<QPixmap> m_pictures;
};

// The large animated glyph of a device: a disc in the power colour carrying the category's symbol,
// with a halo and a ring that breathe faster the more the device draws. Its layout box is
// 1.55 × size square; the halo and the core's shadow reach beyond it, so the widget itself is
// `paintSide(size)` square with the glyph in its centre.
class PowerPulseView : public QWidget {
    Q_OBJECT
public:
    PowerPulseView(DeviceCategory category, double watts, double size, bool isActive,
                   QWidget *parent = nullptr);

    void setCategory(DeviceCategory category);
    void setWatts(double watts);
    void setActive(bool active);
    DeviceCategory category() const { return m_category; }
    double watts() const { return m_watts; }
    double glyphSize() const { return m_size; }
    const PulseDriver &driver() const { return m_driver; }

    QSize sizeHint() const override;

    // Radians per second: from 1.1 at 0 W to 2.9 at 140 W and above.
    static double angularSpeed(double watts);
    // (sin(t × ω) + 1) / 2 for `seconds` since the reference date.
    static double pulse(double seconds, double watts);
    // The swing kept under reduced motion (0.55), else 1.
    static double strength(bool reduceMotion);

    // The animated values of the layers for pulse `p` and strength `s`.
    struct Layers {
        double haloScale;
        double ringScale;
        double ringOpacity;
        friend bool operator==(const Layers &, const Layers &) = default;
    };
    static Layers layers(double p, double s);

    // Side of the square that holds everything the glyph paints (halo, ring, core shadow).
    static double paintSide(double size);
    // The layout box (1.55 × size) centred on `centre`.
    static QRectF layoutBox(const QPointF &centre, double size);

    static void paint(QPainter &painter, const QPointF &centre, DeviceCategory category, double watts,
                      double size, double p, double s, QVColorScheme scheme);

    // The glyph moves by visible steps only: its ring, the layer that travels furthest, grows by at
    // most half a point from one frame to the next. Frame k of n shows pulse k / (n − 1).
    static int frameCount(double size, double s);
    static int frameFor(double p, double size, double s);
    // The glyph at the frame of `p`, from a picture drawn once per frame and kept: what a grid of
    // pulsing cards draws 15 times a second. With `kept`, the pictures are the caller's own (a widget
    // keeps its glyph's frames); without, they go to the shared pixmap cache.
    static void paintFrame(QPainter &painter, const QPointF &centre, DeviceCategory category, double watts,
                           double size, double p, double s, QVColorScheme scheme,
                           PulseFrames *kept = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DeviceCategory m_category;
    double m_watts;
    double m_size;
    PulseDriver m_driver;
    PulseFrames m_frames;
};

// The still marker of a device on the radar: a coloured point with a soft halo that grows and
// brightens when its device is selected (spring of response 0.3 s, damping 0.7).
class PowerDot : public QWidget {
    Q_OBJECT
public:
    PowerDot(double watts, bool selected, double diameter, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    double selectionAmount() const { return m_selection.value(); }

    QSize sizeHint() const override;

    // The look for a selection amount between 0 (plain) and 1 (selected): scale about the centre,
    // ring opacity and ring width.
    struct Look {
        double scale;
        double ringOpacity;
        double ringWidth;
    };
    static Look lookFor(double selection);
    // Side of the square a dot of `diameter` needs, its halo, shadow and selected scale included.
    static double paintSide(double diameter);

    static void paint(QPainter &painter, const QPointF &centre, double watts, double selection,
                      double diameter, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_watts;
    bool m_selected;
    double m_diameter;
    QVTransition m_selection;
};

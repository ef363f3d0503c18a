#pragma once

#include "design/QVClock.h"
#include "design/QVColor.h"
#include "design/QVKeptPicture.h"
#include "model/Device.h"
#include "model/SafeText.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <optional>

class QPainter;
class QVUnderlay;

// The circular radar of the sidebar: a scope with four dashed rings, a crosshair and a turning sweep,
// the number of devices in its centre and one power dot per device. A dot's angle comes from the
// device's place in the list and its distance from the last number of its address, so each device
// keeps a stable, spread-out place. Pointing at a dot shows a capsule with its name and watts;
// clicking it reports the device to the owner (`deviceClicked`), which owns the selection and passes
// it back through `setSelectedDeviceID`. The scope stays square inside whatever it is given.
class RadarScopeView : public QWidget {
    Q_OBJECT
public:
    explicit RadarScopeView(QWidget *parent = nullptr);

    void setDevices(const QList<Device> &devices);
    void setScanning(bool scanning);
    void setSelectedDeviceID(const std::optional<QString> &deviceID);
    // A tint laid over everything the radar draws: the scrim of a layer above that leaves the radar out
    // (transparent when none).
    void setCoverTint(const QColor &tint);
    const QColor &coverTint() const { return m_coverTint; }
    // True while the radar paints opaquely over its kept picture of what lies beneath it.
    bool isOpaqueOverUnderlay() const;

    const QList<Device> &devices() const { return m_devices; }
    bool isScanning() const { return m_scanning; }
    const std::optional<QString> &selectedDeviceID() const { return m_selectedID; }
    const std::optional<QString> &hoveredDeviceID() const { return m_hoveredID; }

    QSize sizeHint() const override { return QSize(232, 232); }
    QSize minimumSizeHint() const override { return QSize(120, 120); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

    // Geometry from the space given: side = min(w, h), centre of the space, maxRadius = 0.44 × side.
    struct Geometry {
        double width;
        double side;
        QPointF centre;
        double maxRadius;
    };
    static Geometry geometryFor(const QSizeF &size);

    // The number the dot's distance comes from: the identifier's last non-empty dot-separated piece
    // read as a decimal integer; 1 when there is no piece or it does not read as one.
    static qint64 lastOctet(const QString &deviceID);
    // Where the dot of the device at `index` of `count` devices sits.
    static QPointF dotPosition(const QString &deviceID, int index, int count, const QPointF &centre,
                               double maxRadius);
    // The same, the index being that of the first device of `devices` with this device's id (0 if none).
    static QPointF dotPosition(const QList<Device> &devices, const Device &device, const QPointF &centre,
                               double maxRadius);

    // The sweep at `seconds` since the reference date. Angles in degrees, clockwise from 12 o'clock:
    // the beam and the bright end of its wedge lie at the same angle, the wedge fading behind it.
    struct Sweep {
        double period;     // 2.6 s while scanning, else 9 s
        double theta;      // 0 ≤ θ < 360
        double beamAngle;  // θ
        double wedgeStart; // θ − 62
        double wedgeEnd;   // θ
        double wedgeOpacity;
        double beamOpacity;
    };
    static Sweep sweepAt(double seconds, bool scanning);
    static bool sameSweep(const Sweep &a, const Sweep &b)
    {
        return a.period == b.period && a.theta == b.theta && a.wedgeOpacity == b.wedgeOpacity &&
               a.beamOpacity == b.beamOpacity;
    }
    // The bounding rectangle, with a margin for soft edges, of the sector of the scope from `from` to
    // `to` degrees (clockwise from 12 o'clock, from ≤ to).
    static QRectF sectorBounds(const Geometry &g, double from, double to);
    // The same sector as bands a few pixels high, each as wide as the sector across it, with that margin.
    static QRegion sectorRegion(const Geometry &g, double from, double to);
    // What changes on screen when the sweep turns from `from` to `to`: the area a sweep frame repaints.
    static QRegion sweepChange(const Geometry &g, const Sweep &from, const Sweep &to);

    // The capsule's centre for a dot: 32 above it, at least 70 from the sides and 26 from the top.
    static QPointF capsuleCentre(const QPointF &dot, double width);
    // The box the centre's number and its caption are drawn in (or the waiting symbol and its caption).
    static QRectF centreLabelBox(const QPointF &centre, int count);
    // The name a device's capsule shows in a view `viewWidth` wide: on one line with its controls
    // visible, cut with "…" so that the whole capsule keeps `capsuleEdgeInset` inside the view, and
    // isolated from the watts beside it.
    static text::Fitted capsuleName(const Device &device, double viewWidth);
    // A device's capsule at its ideal size in a view `viewWidth` wide: dot, name (`capsuleName`) and
    // watts inside margins of 8 and 4.
    static QSizeF capsuleSize(const Device &device, double viewWidth);
    // Where a dot's capsule is drawn in a view of `viewSize`: centred on `capsuleCentre`, above the dot,
    // where the system's tool tip, which opens below the pointer, leaves it in sight. It is shifted
    // inward to stay `capsuleEdgeInset` inside the view's left and right edges.
    static constexpr double capsuleEdgeInset = 4;
    static QRectF capsuleRect(const QPointF &dot, const QSizeF &capsule, const QSizeF &viewSize);
    // The system tool tip of a dot: "<name> · <watts> W", the name isolated and cut with "…" past
    // `toolTipNameWidth` in the tool tip's font, so a long name cannot stretch it across the screen.
    static constexpr double toolTipNameWidth = 320;
    static QString dotToolTip(const Device &device);

    // The dot's centre in widget coordinates as laid out now (after any motion), for hit tests.
    std::optional<QPointF> dotCentre(const QString &deviceID) const;
    // How much of a device's capsule shows now, 0 … 1: all of it while selected; fading in and out with
    // the pointer (ease-out, 0.16 s).
    double capsuleOpacity(const QString &deviceID) const;
    // Dots of devices that left the list and are still fading out.
    int fadingDotCount() const { return m_listMotion.isRunning() ? int(m_leaving.size()) : 0; }
    // The device whose 28-point hit circle holds `point`: the selected one first, then the last drawn.
    std::optional<QString> deviceAt(const QPointF &point) const;

    // The whole scope for the given state, as the widget draws it (the gallery and benchmarks call it).
    struct State {
        QList<Device> devices;
        bool scanning = false;
        std::optional<QString> selectedID;
        std::optional<QString> hoveredID;
        double seconds = 0;
    };
    static void paint(QPainter &painter, const QSizeF &size, const State &state, QVColorScheme scheme);

signals:
    void deviceClicked(const QString &deviceID);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct DotMotion {
        QPointF from; // offset from the centre, in units of maxRadius, when the motion began
        bool appearing = false;
        QVTransition selection{0.0};
    };
    struct LeavingDot {
        Device device;
        QPointF offset; // from the centre, in units of maxRadius
        double selection;
        double capsule; // its capsule's opacity when it left
        double from;    // how much of it showed when it left
    };
    QPointF animatedOffset(const QString &id, int index, int count) const;
    double capsuleOpacity(const QString &id, double selection) const;
    void setHovered(const std::optional<QString> &id);
    void updateCursor();

    QList<Device> m_devices;
    QHash<QString, int> m_firstIndex;
    bool m_scanning = false;
    std::optional<QString> m_selectedID;
    std::optional<QString> m_hoveredID;
    std::optional<QString> m_pressedID;
    QHash<QString, DotMotion> m_motion;
    QVTransition m_listMotion{1.0};
    QVTransition m_hoverFade{0.0};
    std::optional<QString> m_unhoveredID; // the device whose capsule fades out after the pointer left it
    QVTransition m_unhoverFade{0.0};
    QList<LeavingDot> m_leaving;
    double m_sweepSeconds;
    // The oldest sweep that may still show on screen: a paint clipped short of the sweep's change (a
    // neighbour's repaint crossing the scope) leaves the older beam outside its clip.
    std::optional<Sweep> m_shownSweep;
    // The label, dots and capsules as last drawn; `m_overStamp` moves on whenever they change.
    struct OverKey {
        QSize size;
        double dpr = 0;
        QVColorScheme scheme = QVColorScheme::light;
        quint64 stamp = 0;
        bool operator==(const OverKey &) const = default;
    };
    QVKeptPicture<OverKey> m_over;
    // What lies beneath the radar with the scope's glow, rings and crosshair drawn over it: while it is
    // current the radar is opaque and a sweep frame repaints no widget beneath it.
    QVUnderlay *m_underlay;
    struct Under {
        qint64 beneath = -1; // the generation of the underlay picture it was drawn over
        QVColorScheme scheme = QVColorScheme::light;
        QPixmap picture;
    };
    Under m_under;
    QColor m_coverTint{Qt::transparent};
    quint64 m_overStamp = 0;
};

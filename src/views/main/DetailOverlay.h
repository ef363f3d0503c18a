#pragma once

#include "design/QVClock.h"
#include "model/Device.h"
#include "views/devices/DeviceDetailView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// The layer over the whole window while a device is selected: a dimming scrim that closes on a
// click, and the device's detail panel hanging at the right, 20 from the edge, 90 from the top and
// 48 from the bottom. It slides in from the trailing edge with the selection spring (0.42 s, 0.86)
// and out again, or with the animation the change of selection is made in (the panel's own close
// springs 0.36 s, 0.9); it is hidden once out. A spring ends once within half a pixel of its place. The
// overlay paints the panel's shadow on the scrim.
class DetailOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr double panelWidth = 392;
    static constexpr QMarginsF panelInsets{0, 90, 20, 48};

    explicit DetailOverlay(QWidget *parent = nullptr);

    // Shows `device` with its costs, or slides away when none.
    void present(const std::optional<Device> &device, double monthlyCost, double annualCost);
    // The panel's rectangle when fully in, for an overlay of `size`.
    static QRectF panelRect(const QSizeF &size);
    // 0 (gone) to 1 (fully in).
    double presence() const { return m_presence.value(); }
    bool isPresenting() const { return m_presence.target() > 0; }
    DeviceDetailView *panel() const { return m_panel; }
    // A widget the scrim leaves out: a widget that changes often beneath the scrim (the radar) would
    // otherwise repaint the scrim with every frame. `tint` receives the scrim's colour, which the
    // widget lays over everything it draws; the overlay still takes the widget's input while it shows.
    void setHole(QWidget *widget, std::function<void(const QColor &)> tint);
    // The scrim's colour now, for the appearance in effect.
    QColor scrimColor() const;

signals:
    // The panel's rectangle once it is fully in and still; empty while it moves or is gone. What lies
    // under it is not shown.
    void coverChanged(const QRect &panel);
    void closeRequested();
    void renameRequested(const Device &device);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void step();
    void updateHole();
    // The scrim and the panel's shadow over it.
    void paintScrim(QPainter &painter) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<DeviceDetailView> m_panel;
    std::optional<Device> m_device;
    QVTransition m_presence{0};
    QMetaObject::Connection m_frameConnection;
    QPointer<QWidget> m_hole;
    std::function<void(const QColor &)> m_holeTint;
    QColor m_lastTint;
    QColor m_paintedScrim; // the scrim's colour at the last repaint step() asked for
};

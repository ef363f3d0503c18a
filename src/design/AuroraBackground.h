#pragma once

#include "design/QVColor.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <optional>

class QPainter;

// The full-window backdrop: a diagonal three-colour gradient, three large
// blurred glows that drift slowly back and forth (22 s each way; still when
// motion is reduced), a faint 46-point grid fading out towards the bottom,
// and a vignette darkening the edges. Follows the appearance.
//
// The glows are so soft that a move of a few points changes no pixel by a
// visible amount, so the drift is shown in steps: the widget repaints the
// squares the glows cover only once some glow has moved far enough to change
// a pixel by two levels of 8-bit colour, at the time its speed predicts. Every
// such step repaints nearly the whole window, all of it translucent over the
// backdrop, so no finer step is taken than the eye could see.
// Nothing ticks while the backdrop is hidden or motion is reduced.
class AuroraBackground : public QWidget {
    Q_OBJECT
public:
    explicit AuroraBackground(QWidget *parent = nullptr);

    // Centres of the three glows, as offsets from the centre of a W × H
    // backdrop, for a drift position from 0 (first offsets) to 1 (second).
    static std::array<QPointF, 3> glowOffsets(double width, double height, double drift);
    // Positions of the grid lines along an extent: 0, 46, 92, … while ≤ extent.
    static QList<double> gridLines(double extent);
    // Drift position `elapsedSeconds` after the backdrop came on screen.
    static double driftAt(double elapsedSeconds);

    static void paint(QPainter &painter, const QRectF &rect, double drift, QVColorScheme scheme);

    // How far (points) a glow must move before it is shown moved: the distance
    // over which its steepest slope changes a colour by two levels of 8-bit
    // colour, and at least half a point.
    static std::array<double, 3> visibleSteps(double width, QVColorScheme scheme);
    // The square a glow covers at `drift` in a backdrop filling `rect`.
    static QRectF glowSquare(const QRectF &rect, int glow, double drift);

    // Drift position shown now (0 while motion is reduced).
    double drift() const { return m_drift; }
    // Whether the next drift step is scheduled.
    bool isDrifting() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    double currentDrift() const;
    // Shows the drift of now where it moved visibly, and plans the next step.
    void step(bool force);

    static void paintBase(QPainter &painter, const QRectF &rect, QVColorScheme scheme);
    static void paintGlows(QPainter &painter, const QRectF &rect, double drift, QVColorScheme scheme);
    static void paintOverlay(QPainter &painter, const QRectF &rect, QVColorScheme scheme);

    struct Layers {
        QSize size;
        qreal dpr = 0;
        QVColorScheme scheme = QVColorScheme::light;
        QPixmap overlay; // the grid and its vignette, while small enough to keep
        QPixmap whole;   // base, glows and overlay at `wholeDrift`
        double wholeDrift = 0.0;
    };
    Layers m_layers;
    std::optional<qint64> m_shownAtMs;
    double m_drift = 0.0;
    class QTimer *m_stepTimer;
};

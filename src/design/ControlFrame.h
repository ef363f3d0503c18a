#pragma once

#include "design/QVColor.h"

#include <QWidget>

class QPainter;

// The ground of a group of controls: the control fill, bordered inside by the control stroke, on a
// capsule or on a rounded rectangle. Its children are laid out by the caller.
class ControlFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr double capsule = -1;

    // `radius` is the corner radius, or `capsule` for fully rounded ends.
    explicit ControlFrame(double radius, double lineWidth = 0.8, QWidget *parent = nullptr);
    static void paint(QPainter &painter, const QRectF &rect, double radius, double lineWidth, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius;
    double m_lineWidth;
};

#pragma once

#include "design/QVColor.h"
#include "design/QVTheme.h"

#include <QWidget>

class QPainter;

// A filled ground bordered inside its edge, on a capsule or on a rounded rectangle, behind child
// widgets that the caller lays out. By default the ground of a group of controls (the control fill
// and stroke); cards, banners, badges and the wells of text fields take their own fill and border.
class ControlFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr double capsule = -1;

    struct Style {
        // The corner radius, or `capsule` for fully rounded ends.
        double radius = capsule;
        double lineWidth = 0.8;
        QVColor fill = QVTheme::controlFill;
        QVColor stroke = QVTheme::controlStroke;
    };
    // The well a text field sits in: sunken glass bordered by the control stroke or, while `focused`,
    // by a cyan rim.
    static Style field(double radius, double lineWidth, bool focused = false);

    explicit ControlFrame(double radius, double lineWidth = 0.8, QWidget *parent = nullptr);
    explicit ControlFrame(const Style &style, QWidget *parent = nullptr);

    const Style &style() const { return m_style; }
    void setStyle(const Style &style);

    static void paint(QPainter &painter, const QRectF &rect, const Style &style, QVColorScheme scheme);
    static void paint(QPainter &painter, const QRectF &rect, double radius, double lineWidth,
                      QVColorScheme scheme)
    {
        paint(painter, rect, Style{radius, lineWidth}, scheme);
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
};

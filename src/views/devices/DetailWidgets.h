#pragma once

#include "design/FittingLabel.h"
#include "design/QVColor.h"

#include <QAbstractButton>
#include <QFont>
#include <QWidget>

#include <functional>

// Small painted pieces of the detail panel's sections.

// A widget drawn entirely by a function of its rectangle and the appearance, with a fixed height.
class PaintedBox : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter &, const QRectF &, QVColorScheme)>;
    PaintedBox(double height, Painter painter, QWidget *parent = nullptr);
    void setPainter(Painter painter);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter m_painter;
};

// A plain text button (no chrome, no press highlight beyond a dimmer text).
class TextButton : public QAbstractButton {
    Q_OBJECT
public:
    TextButton(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
    QVColor m_colour;
};

#pragma once

#include "design/ElidedLabel.h"
#include "design/QVColor.h"

#include <QAbstractButton>
#include <QFont>
#include <QWidget>

#include <functional>

// Small painted pieces of the detail panel's sections.

// A bare symbol button ("doc.on.doc" for the copy buttons) with a tool tip.
class SymbolButton : public QAbstractButton
{
    Q_OBJECT
public:
    SymbolButton(const QString &symbol, double size, const QVColor &colour, const QString &toolTip,
                 QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_size;
    QVColor m_colour;
};

// A widget drawn entirely by a function of its rectangle and the appearance, with a fixed height.
class PaintedBox : public QWidget
{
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

// A rounded card behind child widgets: filled, with a border stroked inside its edge.
class CardFrame : public QWidget
{
    Q_OBJECT
public:
    CardFrame(double radius, const QVColor &fill, const QVColor &border, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_radius;
    QVColor m_fill;
    QVColor m_border;
};

// A plain text button (no chrome, no press highlight beyond a dimmer text).
class TextButton : public QAbstractButton
{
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

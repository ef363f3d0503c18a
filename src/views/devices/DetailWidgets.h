#pragma once

#include "design/QVColor.h"

#include <QAbstractButton>
#include <QFont>
#include <QWidget>

#include <functional>

// Small painted pieces of the detail panel's sections.

// One line of outside text, drawn as plain text and shortened (in the middle, by default) when too long.
class ElidedText : public QWidget
{
    Q_OBJECT
public:
    ElidedText(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent = nullptr,
               Qt::TextElideMode mode = Qt::ElideMiddle);
    QString text() const { return m_text; }
    // The text as it fits in the current width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QVColor m_colour;
    Qt::TextElideMode m_mode;
};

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

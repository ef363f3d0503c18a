#pragma once

#include "design/QVColor.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QPainter;

// A symbol of the icon font at a size, in a theme colour: what every symbol view and symbol button draws.
struct SymbolGlyph {
    QString name;
    double size = 9;
    QVColor colour;

    // The box its size needs, in whole pixels.
    QSize box() const;
    // Centred in `rect`; `opacity` scales the colour's own.
    void paint(QPainter &painter, const QRectF &rect, QVColorScheme scheme, double opacity = 1) const;
};

// One symbol of the icon font in a theme colour, in the box its size needs, or centred on a filled
// circle (a badge) when it is given one.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString &symbol, double size, const QVColor &colour, QWidget *parent = nullptr);
    // The badge: the symbol centred on a circle of `diameter` filled with `disc`.
    SymbolView(const QString &symbol, double size, const QVColor &colour, double diameter,
               const QVColor &disc, QWidget *parent = nullptr);

    QString symbol() const { return m_glyph.name; }
    QVColor colour() const { return m_glyph.colour; }
    void setSymbol(const QString &symbol);
    void setSymbol(const QString &symbol, const QVColor &colour);
    void setColour(const QVColor &colour);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SymbolGlyph m_glyph;
    double m_diameter = 0;
    std::optional<QVColor> m_disc;
};

// A symbol that is a button, without chrome: clear crosses, copy buttons. The symbol dims while
// pressed. `padding` widens the box that answers the pointer on each side of the symbol's own box.
// It stays out of the Tab chain unless its caller gives it a focus policy.
class SymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    SymbolButton(const QString &symbol, double size, const QVColor &colour, QSizeF padding = QSizeF(0, 0),
                 QWidget *parent = nullptr);

    const SymbolGlyph &glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SymbolGlyph m_glyph;
};

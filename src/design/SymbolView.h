#pragma once

#include "design/QVColor.h"

#include <QWidget>

// One symbol of the icon font in a theme colour, in the box its size needs.
class SymbolView : public QWidget
{
    Q_OBJECT
public:
    SymbolView(const QString &symbol, double size, const QVColor &colour, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    QVColor colour() const { return m_colour; }
    void setSymbol(const QString &symbol);
    void setSymbol(const QString &symbol, const QVColor &colour);
    void setColour(const QVColor &colour);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_size;
    QVColor m_colour;
};

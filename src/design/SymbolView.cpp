#include "design/SymbolView.h"

#include "design/QVSymbols.h"

#include <QPainter>

#include <cmath>

SymbolView::SymbolView(const QString &symbol, double size, const QVColor &colour, QWidget *parent)
    : QWidget(parent), m_symbol(symbol), m_size(size), m_colour(colour)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbol(const QString &symbol)
{
    setSymbol(symbol, m_colour);
}

void SymbolView::setSymbol(const QString &symbol, const QVColor &colour)
{
    if (symbol == m_symbol && colour == m_colour)
        return;
    m_symbol = symbol;
    m_colour = colour;
    update();
}

void SymbolView::setColour(const QVColor &colour)
{
    setSymbol(m_symbol, colour);
}

QSize SymbolView::sizeHint() const
{
    const QSizeF box = QVSymbols::sizeFor(m_size);
    return QSize(int(std::ceil(box.width())), int(std::ceil(box.height())));
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QVSymbols::draw(painter, QRectF(rect()), m_symbol, m_size, m_colour.resolve(this));
}

#include "design/SymbolView.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVButtonKeys.h"
#include "design/QVFocusRing.h"
#include "design/QVSymbols.h"

#include <QPainter>

#include <cmath>

QSize SymbolGlyph::box() const
{
    const QSizeF box = QVSymbols::sizeFor(size);
    return QSize(int(std::ceil(box.width())), int(std::ceil(box.height())));
}

void SymbolGlyph::paint(QPainter &painter, const QRectF &rect, QVColorScheme scheme, double opacity) const
{
    QColor ink = colour.resolve(scheme);
    if (opacity < 1)
        ink.setAlphaF(float(ink.alphaF() * opacity));
    QVSymbols::draw(painter, rect, name, size, ink);
}

SymbolView::SymbolView(const QString &symbol, double size, const QVColor &colour, QWidget *parent)
    : QWidget(parent), m_glyph{symbol, size, colour}
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A symbol beside a text says nothing the text does not.
    QVAccessible::setDecorative(this);
}

SymbolView::SymbolView(const QString &symbol, double size, const QVColor &colour, double diameter,
                       const QVColor &disc, QWidget *parent)
    : SymbolView(symbol, size, colour, parent)
{
    m_diameter = diameter;
    m_disc = disc;
    setFixedSize(sizeHint());
}

void SymbolView::setSymbol(const QString &symbol)
{
    setSymbol(symbol, m_glyph.colour);
}

void SymbolView::setSymbol(const QString &symbol, const QVColor &colour)
{
    if (symbol == m_glyph.name && colour == m_glyph.colour)
        return;
    m_glyph.name = symbol;
    m_glyph.colour = colour;
    update();
}

void SymbolView::setColour(const QVColor &colour)
{
    setSymbol(m_glyph.name, colour);
}

QSize SymbolView::sizeHint() const
{
    if (m_disc) {
        const int side = int(std::ceil(m_diameter));
        return QSize(side, side);
    }
    return m_glyph.box();
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    if (m_disc) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_disc->resolve(scheme));
        painter.drawEllipse(QRectF(rect()));
    }
    m_glyph.paint(painter, QRectF(rect()), scheme);
}

SymbolButton::SymbolButton(const QString &symbol, double size, const QVColor &colour, QSizeF padding,
                           QWidget *parent)
    : QAbstractButton(parent), m_glyph{symbol, size, colour}
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    QVAccessible::install();
    QVFocusRing::follow(this);
    QVButtonKeys::install(this);
    const QSizeF box = QVSymbols::sizeFor(size) + 2 * padding;
    setFixedSize(int(std::ceil(box.width())), int(std::ceil(box.height())));
}

void SymbolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_glyph.paint(painter, QRectF(rect()), QVAppearance::schemeOf(this), isDown() ? 0.6 : 1.0);
    if (QVFocusRing::shows(this))
        QVFocusRing::paintEllipse(painter, QRectF(rect()), QVAppearance::schemeOf(this));
}

#include "design/FittingLabel.h"

#include "design/QVAccessible.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVSymbols.h"
#include "model/SafeText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

FittingLabel::FittingLabel(const QString &text, const Style &style, QWidget *parent)
    : QWidget(parent), m_text(text), m_style(style)
{
    // The widget's own font is the style's: what the label measures with is what it reports.
    setFont(m_style.font);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(m_style.elide == Qt::ElideNone ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                  QSizePolicy::Fixed);
    exposeText();
}

FittingLabel::FittingLabel(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent,
                           Qt::TextElideMode elide)
    : FittingLabel(text, Style{font, colour, Qt::AlignLeft | Qt::AlignVCenter, elide, 1.0}, parent)
{}

FittingLabel *FittingLabel::make(const char *objectName, double size, QVFonts::Weight weight,
                                 QVFonts::Design design, const QVColor &colour, QWidget *parent,
                                 Qt::TextElideMode elide, const QString &text)
{
    auto *label = new FittingLabel(
        text,
        Style{QVFonts::font(size, weight, design), colour, Qt::AlignLeft | Qt::AlignVCenter, elide, 1.0},
        parent);
    if (objectName)
        label->setObjectName(QLatin1String(objectName));
    return label;
}

FittingLabel *FittingLabel::symbol(const QString &name, double size, const QVColor &colour, QWidget *parent)
{
    auto *label = new FittingLabel(
        QVSymbols::text(name),
        Style{QVFonts::symbolFont(size), colour, Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideNone, 1.0},
        parent);
    // A symbol is a mark, not a text a reader could say.
    label->setProperty("fittingSymbol", true);
    QVAccessible::setDecorative(label);
    return label;
}

void FittingLabel::setText(const QString &text)
{
    if (text == m_text && !m_style.outsideName)
        return;
    m_text = text;
    m_style.outsideName = false;
    exposeText();
    updateGeometry();
    update();
}

void FittingLabel::setColour(const QVColor &colour)
{
    m_style.colour = colour;
    update();
}

void FittingLabel::setStyleAlignment(Qt::Alignment alignment)
{
    m_style.alignment = alignment;
    update();
}

void FittingLabel::setCapsule(const Capsule &capsule)
{
    m_capsule = capsule;
    updateGeometry();
    update();
}

QSizeF FittingLabel::padding() const
{
    return m_capsule ? QSizeF(m_capsule->paddingH, m_capsule->paddingV) : QSizeF(0, 0);
}

void FittingLabel::setReservedDescent(double descent)
{
    m_reservedDescent = descent;
    updateGeometry();
}

void FittingLabel::exposeText()
{
    // A screen reader gets the text as it is drawn: an outside name with its controls shown, never the
    // raw characters (an isolate inside the name would otherwise be dropped from what is spoken).
    if (!property("fittingSymbol").toBool())
        QVAccessible::setText(this, m_style.outsideName ? text::shownOnOneLine(text::Outside(m_text)).text()
                                                        : m_text);
}

void FittingLabel::setText(const text::Outside &name)
{
    if (name.raw() == m_text && m_style.outsideName)
        return;
    m_text = name.raw();
    m_style.outsideName = true;
    exposeText();
    updateGeometry();
    update();
}

double FittingLabel::descent() const
{
    return std::max(QFontMetricsF(m_style.font).descent(), m_reservedDescent);
}

FittingLabel::Fit FittingLabel::fit(const QString &whole, const Style &style, double width)
{
    // An outside name is measured as it shows: line breaks and controls as visible marks.
    std::optional<text::Shown> shown;
    if (style.outsideName)
        shown = text::shownOnOneLine(text::Outside(whole));
    const QString &text = shown ? shown->text() : whole;
    Fit result{style.font, text};
    const double natural = QFontMetricsF(style.font).horizontalAdvance(text);
    if (natural <= width || natural <= 0) {
        if (shown)
            result.text = text::isolated(*shown).text();
        return result;
    }
    const double scale = std::max(style.minimumScale, width / natural);
    if (scale < 1.0) {
        result.font.setPointSizeF(style.font.pointSizeF() * scale);
        // Point sizes are rounded by the font engine: shrink a little more until it really fits.
        while (QFontMetricsF(result.font).horizontalAdvance(text) > width &&
               result.font.pointSizeF() > style.font.pointSizeF() * style.minimumScale + 0.05)
            result.font.setPointSizeF(
                std::max(style.font.pointSizeF() * style.minimumScale, result.font.pointSizeF() - 0.1));
    }
    if (shown)
        result.text = QVPlainText::fittedShown(*shown, QFontMetricsF(result.font), width, style.elide).text();
    else if (style.elide != Qt::ElideNone)
        result.text = QFontMetricsF(result.font).elidedText(text, style.elide, std::max(0.0, width));
    return result;
}

QString FittingLabel::shownText() const
{
    return fit(m_text, m_style, std::max(0.0, contentsRect().width() - 2 * padding().width())).text;
}

void FittingLabel::paint(QPainter &painter, const QRectF &rect, const QString &text, const Style &style,
                         double baseline, QVColorScheme scheme)
{
    const Fit fitted = fit(text, style, rect.width());
    const QFontMetricsF metrics(fitted.font);
    const double width = metrics.horizontalAdvance(fitted.text);
    double x = rect.left();
    if (style.alignment & Qt::AlignRight)
        x = rect.right() - width;
    else if (style.alignment & Qt::AlignHCenter)
        x = rect.center().x() - width / 2;
    painter.setFont(fitted.font);
    painter.setPen(style.colour.resolve(scheme));
    painter.drawText(QPointF(x, rect.top() + baseline), fitted.text);
}

void FittingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = contentsRect();
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    if (m_capsule) {
        // A badge: the text centred both ways on its capsule, clear of the rounded ends.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(QVPaint::capsule(QRectF(rect())), m_capsule->fill.resolve(scheme));
        const QFontMetricsF metrics(m_style.font);
        const QRectF inner = box.adjusted(padding().width(), 0, -padding().width(), 0);
        Style centred = m_style;
        centred.alignment = Qt::AlignCenter;
        paint(painter, inner, m_text, centred, (inner.height() - metrics.height()) / 2 + metrics.ascent(),
              scheme);
        return;
    }
    // Bottom-aligned: the baseline sits the reserved descent above the bottom edge.
    paint(painter, box, m_text, m_style, box.height() - descent(), scheme);
}

// One pixel beyond the advance keeps the last glyph's soft edge inside the widget; a capsule's padding
// already does.
QSize FittingLabel::sizeHint() const
{
    const QFontMetricsF metrics(m_style.font);
    const QMargins m = contentsMargins();
    const QString shown = m_style.outsideName ? text::shownOnOneLine(text::Outside(m_text)).text() : m_text;
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    if (m_capsule) {
        const QSizeF pad = padding() * 2;
        return QSizeF(std::ceil(metrics.horizontalAdvance(shown) + pad.width()),
                      std::ceil(metrics.ascent() + descent() + pad.height()))
                   .toSize() +
               margins;
    }
    return QSize(int(std::ceil(metrics.horizontalAdvance(shown))) + 1,
                 int(std::ceil(metrics.ascent() + descent()))) +
           margins;
}

QSize FittingLabel::minimumSizeHint() const
{
    if (m_style.elide == Qt::ElideNone)
        return sizeHint();
    const QFontMetricsF metrics(m_style.font);
    const int ellipsis = int(std::ceil(metrics.horizontalAdvance(QStringLiteral("…"))));
    if (!m_capsule)
        return QSize(ellipsis, sizeHint().height());
    // A badge never asks for more than its whole text (a count may be narrower than "…").
    const QSize whole = sizeHint();
    return QSize(std::min(whole.width(), ellipsis + 1 + int(std::ceil(2 * m_capsule->paddingH))),
                 whole.height());
}

#include "design/QVModifiers.h"

#include "design/QVAccessible.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVScrollHover.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Re-applies a palette change to its widget whenever the appearance in effect
// there may have changed. One per widget and role set.
class SchemeFollower : public QObject {
public:
    using Apply = std::function<void(QWidget *, QVColorScheme)>;

    static void attach(QWidget *widget, const char *name, Apply apply)
    {
        if (auto *old =
                widget->findChild<SchemeFollower *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
            delete old;
        auto *follower = new SchemeFollower(widget, std::move(apply));
        follower->setObjectName(QString::fromLatin1(name));
        follower->reapply();
    }

private:
    SchemeFollower(QWidget *widget, Apply apply)
        : QObject(widget), m_widget(widget), m_apply(std::move(apply))
    {
        connect(&QVAppearance::instance(), &QVAppearance::schemeChanged, this, &SchemeFollower::reapply);
        connect(&QVAppearance::instance(), &QVAppearance::widgetSchemeChanged, this,
                &SchemeFollower::reapply);
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::ParentChange)
            reapply();
        return false;
    }

    void reapply() { m_apply(m_widget, QVAppearance::schemeOf(m_widget)); }

    QWidget *m_widget;
    Apply m_apply;
};

} // namespace

void qvForeground(QWidget *widget, const QVColor &colour)
{
    if (!widget)
        return;
    SchemeFollower::attach(widget, "qvForeground", [colour](QWidget *w, QVColorScheme scheme) {
        QPalette p = w->palette();
        const QColor c = colour.resolve(scheme);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(role, c);
        w->setPalette(p);
    });
}

void qvTint(QWidget *widget, const QVColor &colour)
{
    if (!widget)
        return;
    SchemeFollower::attach(widget, "qvTint", [colour](QWidget *w, QVColorScheme scheme) {
        QPalette p = w->palette();
        const QColor c = colour.resolve(scheme);
        p.setColor(QPalette::Highlight, c);
        w->setPalette(p);
    });
}

void qvTextSelection(QLabel *label)
{
    if (label)
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse |
                                       Qt::TextSelectableByKeyboard);
}

void qvHideScrollBackground(QAbstractScrollArea *area)
{
    if (!area)
        return;
    area->setFrameShape(QFrame::NoFrame);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->viewport()->setAttribute(Qt::WA_TranslucentBackground);
}

void qvSetScrollContent(QScrollArea *area, QWidget *content)
{
    if (!area || !content)
        return;
    area->setWidget(content);
    content->setAutoFillBackground(false);
    qvHoverFollowsScrolling(area);
}

void qvKeepFocusInSight(QScrollArea *area)
{
    if (!area)
        return;
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now, 8, 8);
    });
}

void qvHideScrollIndicators(QAbstractScrollArea *area)
{
    if (!area)
        return;
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

namespace {

// Lays `layout` out in lines of `width`, each `spacing` below the one before, and returns the
// height from the first line's top to the last line's bottom.
double layOutSpaced(QTextLayout &layout, double width, double spacing, Qt::Alignment alignment)
{
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + spacing;
    }
    layout.endLayout();
    return layout.lineCount() > 0 ? y - spacing : 0.0;
}

} // namespace

QVLabel::QVLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    QVAccessible::install(); // its text reaches screen readers without the marks that isolate a name
    setAttribute(Qt::WA_TranslucentBackground);
    setTextFormat(Qt::PlainText);
}

void QVLabel::setForeground(const QVColor &colour)
{
    m_foreground = colour;
    m_gradient.clear();
    qvForeground(this, colour);
    update();
}

void QVLabel::setForegroundGradient(const GradientStops &stops, GradientAxis axis)
{
    m_gradient = stops;
    m_gradientAxis = axis;
    update();
}

void QVLabel::setLineSpacing(double points)
{
    m_lineSpacing = std::max(0.0, points);
    const bool selectable = textInteractionFlags() & Qt::TextSelectableByMouse;
    if (selectable && m_lineSpacing > 0) {
        // A selectable text keeps Qt's own selection: it shows as a paragraph whose lines are
        // spread by the spacing (after each line; the last one's is taken off the height).
        if (m_plainText.isNull())
            m_plainText = text();
        setTextFormat(Qt::RichText);
        setText(
            QStringLiteral("<p style=\"margin:0; white-space:pre-wrap; -qt-line-height-type:line-distance; "
                           "line-height:%1px\">%2</p>")
                .arg(m_lineSpacing)
                .arg(m_plainText.toHtmlEscaped()));
    }
    setAlignment((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    updateGeometry();
    update();
}

bool QVLabel::paintsSpacedLines() const
{
    return m_lineSpacing > 0 && wordWrap() && m_plainText.isNull();
}

int QVLabel::heightForWidth(int width) const
{
    if (m_lineSpacing <= 0)
        return QLabel::heightForWidth(width);
    if (!m_plainText.isNull())
        return std::max(0, QLabel::heightForWidth(width) - int(std::floor(m_lineSpacing)));
    const QMargins m = contentsMargins();
    QTextLayout layout(text(), font());
    const double height =
        layOutSpaced(layout, std::max(0, width - m.left() - m.right()), m_lineSpacing, alignment());
    return int(std::ceil(height)) + m.top() + m.bottom();
}

QSize QVLabel::sizeHint() const
{
    const QSize hint = QLabel::sizeHint();
    return m_lineSpacing > 0 && wordWrap() ? QSize(hint.width(), heightForWidth(hint.width())) : hint;
}

QSize QVLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    return m_lineSpacing > 0 && wordWrap() ? QSize(hint.width(), heightForWidth(hint.width())) : hint;
}

void QVLabel::paintEvent(QPaintEvent *event)
{
    if (paintsSpacedLines()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect box = contentsRect();
        QTextLayout layout(text(), font());
        layOutSpaced(layout, box.width(), m_lineSpacing, alignment());
        layout.draw(&painter, box.topLeft());
        return;
    }
    if (m_gradient.empty()) {
        QLabel::paintEvent(event);
        return;
    }
    // Gradient text: the text's own box, painted leading to trailing or top to bottom.
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    const QRect box = contentsRect();
    const QRect textBox = fontMetrics().boundingRect(box, int(alignment()), text());
    QLinearGradient gradient = m_gradientAxis == GradientAxis::vertical
                                   ? QLinearGradient(textBox.topLeft(), textBox.bottomLeft() + QPoint(0, 1))
                                   : QLinearGradient(textBox.topLeft(), textBox.topRight());
    for (const auto &[at, colour] : m_gradient)
        gradient.setColorAt(std::clamp(at, 0.0, 1.0), colour.resolve(scheme));
    painter.setPen(QPen(QBrush(gradient), 1));
    painter.setFont(font());
    painter.drawText(box, int(alignment()), text());
}

GlassBackground::GlassBackground(Shape shape, QWidget *parent) : QWidget(parent), m_shape(shape)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void GlassBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const QPainterPath shape = m_shape == Shape::capsule ? QVPaint::capsule(r) : QVPaint::roundedRect(r, 0);
    QVPaint::glassMaterial(painter, shape, false, QVAppearance::schemeOf(this));
}

#include "design/QVModifiers.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Re-applies a palette change to its widget whenever the appearance in effect
// there may have changed. One per widget and role set.
class SchemeFollower : public QObject
{
public:
    using Apply = std::function<void(QWidget *, QVColorScheme)>;

    static void attach(QWidget *widget, const char *name, Apply apply)
    {
        if (auto *old = widget->findChild<SchemeFollower *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
            delete old;
        auto *follower = new SchemeFollower(widget, std::move(apply));
        follower->setObjectName(QString::fromLatin1(name));
        follower->reapply();
    }

private:
    SchemeFollower(QWidget *widget, Apply apply) : QObject(widget), m_widget(widget), m_apply(std::move(apply))
    {
        connect(&QVAppearance::instance(), &QVAppearance::schemeChanged, this, &SchemeFollower::reapply);
        connect(&QVAppearance::instance(), &QVAppearance::widgetSchemeChanged, this, &SchemeFollower::reapply);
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
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse
                                       | Qt::TextSelectableByKeyboard);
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
}

void qvHideScrollIndicators(QAbstractScrollArea *area)
{
    if (!area)
        return;
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QVLabel::QVLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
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

void QVLabel::setForegroundGradient(const GradientStops &stops)
{
    m_gradient = stops;
    update();
}

void QVLabel::paintEvent(QPaintEvent *event)
{
    if (m_gradient.empty()) {
        QLabel::paintEvent(event);
        return;
    }
    // Gradient text: the text's own box, painted leading to trailing.
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    const QRect box = contentsRect();
    const QRect textBox = fontMetrics().boundingRect(box, int(alignment()), text());
    QLinearGradient gradient(textBox.topLeft(), textBox.topRight());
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

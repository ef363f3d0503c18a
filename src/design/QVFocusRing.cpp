#include "design/QVFocusRing.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QApplication>
#include <cmath>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHash>
#include <QMultiHash>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace {

// Watches, for the whole application, which widget holds a focus that a keyboard user follows. It sees
// every event as a filter of the application, and only looks at three kinds: focus in, key press, and
// pointer press.
class Tracker : public QObject
{
public:
    static Tracker &instance()
    {
        static Tracker *tracker = [] {
            auto *t = new Tracker;
            if (qApp)
                qApp->installEventFilter(t);
            return t;
        }();
        return *tracker;
    }

    QWidget *ringWidget() const { return m_ring.data(); }

    void addFollower(QWidget *target, QWidget *owner)
    {
        if (follows(target, owner))
            return;
        if (!m_watched.contains(target)) {
            m_watched.insert(target);
            connect(target, &QObject::destroyed, this, [this, target] {
                m_followers.remove(target);
                m_watched.remove(target);
            });
        }
        m_followers.insert(target, owner);
    }

    bool follows(const QWidget *target, const QWidget *owner) const
    {
        if (target == owner)
            return true;
        for (auto it = m_followers.constFind(const_cast<QWidget *>(target)); it != m_followers.cend() && it.key() == target; ++it)
            if (it.value() == owner)
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: keyPressed(static_cast<QKeyEvent *>(event)); break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress: m_keyboard = false; break;
        case QEvent::FocusIn:
            if (watched->isWidgetType())
                focused(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
            break;
        // The ring shows only while its widget has focus: a focus that leaves with its window (a popup,
        // another window) takes the drawn ring with it, and brings it back when it returns.
        case QEvent::FocusOut:
            if (watched == m_ring)
                repaint(m_ring);
            break;
        default: break;
        }
        return false;
    }

private:
    void keyPressed(const QKeyEvent *event)
    {
        m_keyboard = true;
        switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R: return;
        default: break;
        }
        // A key pressed in a control reached by a click shows where the keyboard acts from then on; text
        // fields keep their own focused look while typing.
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus != m_ring && !qobject_cast<QLineEdit *>(focus))
            setRing(focus);
    }

    void focused(QWidget *widget, Qt::FocusReason reason)
    {
        bool shows = false;
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason: shows = true; break;
        case Qt::MouseFocusReason: shows = false; break;
        // Focus coming back with its window keeps the look it had when the ring left that window (for a
        // sheet, say, whose controls the ring then went through).
        case Qt::ActiveWindowFocusReason:
            shows = widget == m_ring || widget == m_lastRing || widget == m_ringLeft.value(widget->window());
            break;
        // Focus the program moves, into a popup or back from it included, follows the last input: after a
        // key, the keyboard user follows it.
        default: shows = m_keyboard; break;
        }
        setRing(shows ? widget : nullptr);
    }

    void setRing(QWidget *widget)
    {
        if (widget == m_ring) {
            repaint(widget);
            return;
        }
        QWidget *before = m_ring.data();
        if (before)
            m_lastRing = before;
        if (before && (!widget || widget->window() != before->window()))
            m_ringLeft.insert(before->window(), before);
        m_ring = widget;
        repaint(before);
        repaint(widget);
    }

    void repaint(QWidget *target)
    {
        if (!target)
            return;
        target->update();
        const auto owners = m_followers.values(target);
        for (const QPointer<QWidget> &owner : owners)
            if (owner)
                owner->update();
        for (const QPointer<QWidget> &owner : owners + QList<QPointer<QWidget>>{target})
            if (owner)
                if (QWidget *layer = m_layers.value(owner.data()))
                    placeLayer(layer, owner);
    }

public:
    QHash<const QWidget *, QPointer<QWidget>> m_layers;
    // The ring of a layer goes around its owner, a gap of 1 point out, clear of the texts that reach
    // the owner's edges.
    static constexpr QMargins layerMargins{5, 5, 5, 5};

    static void placeLayer(QWidget *layer, const QWidget *owner)
    {
        const bool show = QVFocusRing::shows(owner);
        if (show && layer->parentWidget() != owner->window())
            layer->setParent(owner->window());
        if (show) {
            QWidget *parent = layer->parentWidget();
            const QPoint at = owner->mapTo(parent, QPoint(0, 0));
            // A scroll or a layout change moves an ancestor, not the owner: the layer follows those too.
            for (QWidget *above = owner->parentWidget(); above && above != parent;
                 above = above->parentWidget())
                above->installEventFilter(layer);
            layer->setGeometry(QRect(at, owner->size()).marginsAdded(layerMargins));
            layer->raise();
        }
        layer->setVisible(show);
        layer->update();
    }

private:

    QPointer<QWidget> m_ring;
    QPointer<QWidget> m_lastRing;
    // Per window, the widget that had the ring when the ring last left the window. Keys are only
    // compared, never followed.
    QHash<const QWidget *, QPointer<QWidget>> m_ringLeft;
    bool m_keyboard = false;
    // Owners are children or parents of their targets, so a target usually outlives them; the pointers
    // guard the rest.
    QMultiHash<QWidget *, QPointer<QWidget>> m_followers;
    QSet<QWidget *> m_watched;
};

// The layer that draws an owner's ring above everything in its window; it follows the owner's place.
class RingLayer : public QWidget
{
public:
    RingLayer(QWidget *owner, double radius)
        : QWidget(owner->window()), m_owner(owner), m_radius(radius)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        QVAccessible::setDecorative(this);
        hide();
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The owner, or one of its ancestors (see placeLayer), moved or changed size.
        if (m_owner && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible()
            && (watched == m_owner
                || (watched->isWidgetType() && static_cast<QWidget *>(watched)->isAncestorOf(m_owner))))
            Tracker::placeLayer(this, m_owner);
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_owner)
            QVFocusRing::paintIfShown(painter, m_owner, QRectF(rect()), m_radius < 0 ? m_radius : m_radius + Tracker::layerMargins.left());
    }

private:
    QPointer<QWidget> m_owner;
    double m_radius;
};

} // namespace

void QVFocusRing::paintAboveChildren(QWidget *owner, double radius)
{
    Tracker &tracker = Tracker::instance();
    if (!owner || tracker.m_layers.value(owner))
        return;
    auto *layer = new RingLayer(owner, radius);
    tracker.m_layers.insert(owner, layer);
    QObject::connect(owner, &QObject::destroyed, &tracker, [owner, layer = QPointer<QWidget>(layer)] {
        Tracker::instance().m_layers.remove(owner);
        delete layer.data();
    });
    follow(owner);
}


bool QVFocusRing::shows(const QWidget *widget)
{
    if (!widget)
        return false;
    const Tracker &tracker = Tracker::instance();
    QWidget *ring = tracker.ringWidget();
    if (!ring || !ring->hasFocus())
        return false;
    return tracker.follows(ring, widget) || widget->focusProxy() == ring;
}

void QVFocusRing::follow(QWidget *owner, QWidget *target)
{
    Tracker &tracker = Tracker::instance();
    if (!owner)
        return;
    tracker.addFollower(target ? target : owner, owner);
}

namespace {

// `rect` with its edges moved to the nearest whole device pixels, where the painter only moves and scales.
QRectF onDevicePixels(const QPainter &painter, const QRectF &rect)
{
    const QTransform t = painter.deviceTransform();
    if (!t.isAffine() || t.m12() != 0 || t.m21() != 0 || t.m11() <= 0 || t.m22() <= 0)
        return rect;
    const QRectF device = t.mapRect(rect);
    const QRectF snapped(QPointF(std::round(device.left()), std::round(device.top())),
                         QPointF(std::round(device.right()), std::round(device.bottom())));
    return t.inverted().mapRect(snapped);
}

} // namespace

void QVFocusRing::paint(QPainter &painter, const QRectF &unsnapped, double radius, QVColorScheme scheme)
{
    const QRectF rect = onDevicePixels(painter, unsnapped);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QVPaint::strokeInside(painter, rect, radius, width, QVTheme::focusRing.resolve(scheme));
    const QRectF inner = rect.adjusted(width, width, -width, -width);
    if (inner.width() > 0 && inner.height() > 0)
        QVPaint::strokeInside(painter, inner, radius < 0 ? radius : std::max(0.0, radius - width), innerWidth,
                              QVTheme::focusRingInner.resolve(scheme));
    painter.restore();
}

void QVFocusRing::paintEllipse(QPainter &painter, const QRectF &unsnapped, QVColorScheme scheme)
{
    const QRectF rect = onDevicePixels(painter, unsnapped);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QVTheme::focusRing.resolve(scheme), width));
    painter.drawEllipse(rect.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    painter.setPen(QPen(QVTheme::focusRingInner.resolve(scheme), innerWidth));
    const double inset = width + innerWidth / 2; // the line just inside the ring, touching it
    painter.drawEllipse(rect.adjusted(inset, inset, -inset, -inset));
    painter.restore();
}

void QVFocusRing::paintIfShown(QPainter &painter, const QWidget *owner, const QRectF &rect, double radius)
{
    if (shows(owner))
        paint(painter, rect, radius, QVAppearance::schemeOf(owner));
}

#include "design/QVUnderlay.h"

#include "design/QVAppearance.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

QList<QVUnderlay *> &instances()
{
    static QList<QVUnderlay *> list;
    return list;
}

} // namespace

QVUnderlay::QVUnderlay(QWidget *owner) : QObject(owner), m_owner(owner)
{
    instances().append(this);
    m_owner->installEventFilter(this);
    watchAncestors();
    connect(&QVAppearance::instance(), &QVAppearance::schemeChanged, this, [this] { invalidate(); });
    connect(&QVAppearance::instance(), &QVAppearance::widgetSchemeChanged, this, [this] { invalidate(); });
}

QVUnderlay::~QVUnderlay()
{
    instances().removeOne(this);
}

void QVUnderlay::changed()
{
    for (QVUnderlay *underlay : instances())
        underlay->invalidate();
}

QList<QVUnderlay *> QVUnderlay::reaching(const QWidget *widget, const QRegion &region)
{
    // Every other owner in the widget's window over `region` of it.
    QList<QVUnderlay *> found;
    if (!widget || region.isEmpty())
        return found;
    const QWidget *window = widget->window();
    const QRegion inWindow = region.translated(widget->mapTo(window, QPoint(0, 0)));
    for (QVUnderlay *underlay : instances()) {
        const QWidget *owner = underlay->m_owner;
        if (owner != widget && owner->window() == window &&
            inWindow.intersects(QRect(owner->mapTo(window, QPoint(0, 0)), owner->size())))
            found.append(underlay);
    }
    return found;
}

void QVUnderlay::changed(const QWidget *widget, const QRegion &region)
{
    for (QVUnderlay *underlay : reaching(widget, region))
        underlay->invalidate();
}

bool QVUnderlay::isReady() const
{
    return m_key && m_owner->testAttribute(Qt::WA_OpaquePaintEvent) && m_key == currentKey();
}

std::optional<QVUnderlay::Key> QVUnderlay::currentKey() const
{
    const qreal dpr = m_owner->devicePixelRatioF();
    if (m_owner->isWindow() || m_owner->size().isEmpty() || dpr != std::round(dpr))
        return std::nullopt; // a fractional density mixes neighbouring pixels differently at every place
    const QWidget *window = m_owner->window();
    return Key{window,
               window->size(),
               m_owner->mapTo(window, QPoint(0, 0)),
               m_owner->size(),
               dpr,
               int(QVAppearance::schemeOf(m_owner))};
}

void QVUnderlay::watchAncestors()
{
    for (QObject *watched : std::as_const(m_watched))
        watched->removeEventFilter(this);
    m_watched.clear();
    for (QWidget *w = m_owner->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

bool QVUnderlay::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ScreenChangeInternal:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        invalidate();
        break;
    case QEvent::ParentChange:
        if (watched == m_owner || m_watched.contains(watched)) {
            watchAncestors();
            invalidate();
        }
        break;
    default:
        break;
    }
    return false;
}

void QVUnderlay::setOpaque(bool opaque)
{
    if (m_owner->testAttribute(Qt::WA_OpaquePaintEvent) == opaque)
        return;
    m_owner->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    m_owner->setAttribute(Qt::WA_NoSystemBackground, true);
}

void QVUnderlay::invalidate()
{
    ++m_invalidations; // a picture planned before is not taken
    m_takeScheduled = false;
    m_key.reset();
    setOpaque(false);
    // Repainted with what lies beneath it, as any translucent widget, and kept anew.
    m_owner->update();
}

void QVUnderlay::setSuspended(bool suspended)
{
    if (suspended == m_suspended)
        return;
    m_suspended = suspended;
    if (!suspended) {
        invalidate();
        return;
    }
    // No repaint: nothing on screen changes, only what the next paint starts from.
    ++m_invalidations;
    m_takeScheduled = false;
    m_key.reset();
    m_picture = QImage();
    setOpaque(false);
}

bool QVUnderlay::keep()
{
    if (m_owner->testAttribute(Qt::WA_OpaquePaintEvent)) {
        if (m_key && m_key == currentKey())
            return true;
        // Moved or changed unseen: nothing beneath was repainted, so the old picture is the best there
        // is for this paint, and a translucent repaint follows at once.
        invalidate();
        return !m_picture.isNull();
    }
    if (!m_takeScheduled && !m_suspended && currentKey()) {
        // Rendered outside this paint pass, once nothing beneath has said it changed since: widgets
        // beneath may still be painting theirs, and one that moves says so at each of its frames.
        m_takeScheduled = true;
        QMetaObject::invokeMethod(
            this, [this, since = m_invalidations] { take(since); }, Qt::QueuedConnection);
    }
    return false;
}

void QVUnderlay::paintBeneath(QPainter &painter)
{
    if (!keep())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_picture);
    painter.restore();
}

void QVUnderlay::take(qint64 since)
{
    if (since != m_invalidations || m_suspended)
        return; // the repaint that follows an invalidation plans the next one
    m_takeScheduled = false;
    const std::optional<Key> key = currentKey();
    const QWindow *window = m_owner->window()->windowHandle();
    // A grab of a window never shown, or one hidden since, keeps nothing.
    if (!key || m_owner->testAttribute(Qt::WA_OpaquePaintEvent) || !m_owner->isVisible() || !window ||
        !window->isExposed())
        return;
    QImage picture = renderBeneath(*key);
    // Something beneath said it changed while it was drawn: the owner stays translucent and is
    // kept at its next paint.
    if (since != m_invalidations || currentKey() != key)
        return;
    m_picture = std::move(picture);
    m_key = key;
    ++m_generation;
    setOpaque(true);
}

QImage QVUnderlay::renderBeneath(const Key &key) const
{
    // In the order Qt paints the window: each ancestor's own painting, then its children stacked below
    // the one that leads to the owner, each with its own children.
    QImage image(key.size * int(key.dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.dpr);
    image.fill(Qt::transparent);
    QWidget *window = m_owner->window();
    const QRect area(key.place, key.size);
    auto draw = [&](QWidget *widget, QWidget::RenderFlags flags) {
        const QPoint at = widget == window ? QPoint(0, 0) : widget->mapTo(window, QPoint(0, 0));
        const QRegion part = QRegion(area.translated(-at)) & widget->rect();
        if (!part.isEmpty())
            widget->render(&image, at - key.place + part.boundingRect().topLeft(), part, flags);
    };
    QList<QWidget *> branch;
    for (QWidget *w = m_owner; w != window; w = w->parentWidget())
        branch.prepend(w);
    QWidget *ancestor = window;
    for (QWidget *next : std::as_const(branch)) {
        draw(ancestor, ancestor == window ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        for (QObject *child : ancestor->children()) {
            if (child == next)
                break;
            auto *sibling = qobject_cast<QWidget *>(child);
            if (sibling && !sibling->isWindow() && sibling->isVisible())
                draw(sibling, QWidget::DrawChildren);
        }
        ancestor = next;
    }
    return image;
}

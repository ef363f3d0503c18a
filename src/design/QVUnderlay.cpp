#include "design/QVUnderlay.h"

#include "design/QVAppearance.h"

#include <QChildEvent>
#include <QEvent>
#include <QLibraryInfo>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

QList<QVUnderlay *> &instances()
{
    static QList<QVUnderlay *> list;
    return list;
}

// While an underlay renders what lies beneath its owner, the widgets it renders get paint events that
// change nothing on screen.
int rendering = 0;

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

QRect QVUnderlay::placeInWindow() const
{
    return QRect(m_owner->mapTo(m_owner->window(), QPoint(0, 0)), m_owner->size());
}

bool QVUnderlay::reachesPlace(const QWidget *widget, const QRect &rect) const
{
    // `rect` in the widget's coordinates; a pixel around the owner's place counts, as the edge of a
    // change beneath that Qt clipped to the owner's outline.
    const QWidget *window = m_owner->window();
    const QPoint at = widget == window ? QPoint(0, 0) : widget->mapTo(window, QPoint(0, 0));
    return rect.translated(at).intersects(placeInWindow().adjusted(-1, -1, 1, 1));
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
    watchBeneath();
}

void QVUnderlay::watchBeneath()
{
    // The siblings stacked below each widget of the owner's branch that reach the owner's place, with
    // their children: what `renderBeneath` draws, hidden ones included, since they may show.
    for (const QPointer<QWidget> &widget : std::as_const(m_beneath))
        if (widget)
            widget->removeEventFilter(this);
    m_beneath.clear();
    if (m_owner->isWindow())
        return;
    QWidget *window = m_owner->window();
    QWidget *next = m_owner;
    for (QWidget *ancestor = m_owner->parentWidget(); ancestor;
         next = ancestor, ancestor = ancestor == window ? nullptr : ancestor->parentWidget()) {
        for (QObject *child : ancestor->children()) {
            if (child == next)
                break;
            auto *sibling = qobject_cast<QWidget *>(child);
            if (sibling && !sibling->isWindow() && reachesPlace(sibling, sibling->rect()))
                watchWithChildren(sibling);
        }
    }
}

void QVUnderlay::watchWithChildren(QWidget *widget)
{
    widget->installEventFilter(this);
    m_beneath.append(widget);
    for (QObject *child : widget->children()) {
        auto *inner = qobject_cast<QWidget *>(child);
        if (inner && !inner->isWindow())
            watchWithChildren(inner);
    }
}

bool QVUnderlay::screenEventMeasuredOn(const QVersionNumber &version)
{
    return version >= QVersionNumber(6, 4) && version < QVersionNumber(6, 5);
}

bool QVUnderlay::isScreenChange(const QEvent *event)
{
    // Qt 6.4 sends a widget window's widgets QEvent::ScreenChangeInternal, an event it does not
    // document, when the window goes to another screen, and repaints the window at the new density
    // just after; its documented QWindow::screenChanged reaches any other receiver only once that
    // repaint is done. Measured on Qt 6.4.2. On other versions the event is not relied on: the first
    // repaint at a new density finds the picture's density out of date and draws it once more, scaled,
    // before the owner turns translucent (tests/design/UnderlayScreenTests.cpp fails when a measured
    // version no longer sends the event before that repaint).
    static const bool measured = screenEventMeasuredOn(QLibraryInfo::version());
    return measured && event->type() == QEvent::ScreenChangeInternal;
}

void QVUnderlay::noticeRepaint(const QWidget *widget, const QRegion &region)
{
    if (rendering > 0 || m_suspended)
        return;
    const QWidget *window = m_owner->window();
    const QPoint at = widget == window ? QPoint(0, 0) : widget->mapTo(window, QPoint(0, 0));
    const QRegion inWindow = region.translated(at);
    const QRect place = placeInWindow();
    if (!m_owner->testAttribute(Qt::WA_OpaquePaintEvent)) {
        // Translucent, the owner is repainted over a change beneath it in this pass and plans its picture
        // then: one planned before would be rendered while what lies beneath still moves.
        if (inWindow.intersects(place) && !(inWindow - place).isEmpty()) {
            ++m_invalidations;
            m_takeScheduled = false;
        }
        return;
    }
    // A change beneath the owner shows in the ring of pixels around its place: Qt leaves an opaque
    // widget's place out of the repaints of the widgets beneath it, and a change that crosses its edge
    // repaints that ring. What Qt repaints inside the place alone (the owner's own frames, with what
    // lies beneath them where something translucent covers them) is not taken for one, and neither is
    // a pass that gathers such repaints of places far apart. So a change that lies wholly within the
    // place is not seen until the picture is taken anew for another reason.
    const QRegion edge = QRegion(place.adjusted(-1, -1, 1, 1)) - place;
    if (!inWindow.intersects(edge) || m_recheckScheduled)
        return;
    // The widgets beneath are painted in this pass and the owner draws its picture over them once
    // more. Once the pass is over, what lies beneath is rendered again and drawn where it differs: a
    // repaint of what did not change costs a render, and no repaint of anything.
    m_recheckScheduled = true;
    QMetaObject::invokeMethod(this, &QVUnderlay::recheck, Qt::QueuedConnection);
}

bool QVUnderlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_owner && !m_watched.contains(watched)) {
        noticeBeneath(static_cast<QWidget *>(watched), event);
        return false;
    }
    if (isScreenChange(event)) {
        invalidate();
        return false;
    }
    switch (event->type()) {
    case QEvent::Paint:
        if (watched != m_owner)
            noticeRepaint(static_cast<QWidget *>(watched), static_cast<QPaintEvent *>(event)->region());
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        invalidate();
        break;
    case QEvent::ParentChange:
        watchAncestors();
        invalidate();
        break;
    default:
        break;
    }
    return false;
}

void QVUnderlay::noticeBeneath(QWidget *widget, QEvent *event)
{
    bool reached = false;
    switch (event->type()) {
    case QEvent::Paint:
        noticeRepaint(widget, static_cast<QPaintEvent *>(event)->region());
        return;
    case QEvent::Move: {
        const auto *move = static_cast<QMoveEvent *>(event);
        const QRect before = widget->rect().translated(move->oldPos() - move->pos());
        reached = reachesPlace(widget, widget->rect()) || reachesPlace(widget, before);
        break;
    }
    case QEvent::Resize:
        reached = reachesPlace(
            widget, widget->rect() | QRect(QPoint(0, 0), static_cast<QResizeEvent *>(event)->oldSize()));
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        reached = reachesPlace(widget, widget->rect());
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        // Timers and animations come and go as children too.
        reached = static_cast<QChildEvent *>(event)->child()->isWidgetType();
        break;
    case QEvent::ParentChange:
        reached = true;
        break;
    default:
        return;
    }
    if (reached) {
        watchBeneath();
        if (!m_suspended)
            invalidate();
    }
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
    // What is rendered is what is watched.
    watchBeneath();
    ++rendering;
    QImage picture = renderBeneath(*key);
    --rendering;
    // Something beneath said it changed while it was drawn: the owner stays translucent and is
    // kept at its next paint.
    if (since != m_invalidations || currentKey() != key)
        return;
    m_picture = std::move(picture);
    m_key = key;
    ++m_generation;
    setOpaque(true);
}

void QVUnderlay::recheck()
{
    m_recheckScheduled = false;
    const QWindow *window = m_owner->window()->windowHandle();
    if (!isReady() || m_suspended || !m_owner->isVisible() || !window || !window->isExposed())
        return;
    ++rendering;
    QImage picture = renderBeneath(*m_key);
    --rendering;
    if (picture == m_picture)
        return;
    m_picture = std::move(picture);
    ++m_generation;
    m_owner->update();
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

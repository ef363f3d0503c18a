#include "design/QVShadowCaster.h"

#include "design/QVAccessible.h"

#include "design/QVAppearance.h"

#include <QEvent>
#include <QPainter>

QVShadowCaster::QVShadowCaster(QWidget *owner, const QMarginsF &margins, Painter paint, QWidget *host)
    : QWidget(host ? host : owner->parentWidget()), m_owner(owner), m_host(host), m_margins(margins),
      m_paint(std::move(paint))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    QVAccessible::setDecorative(this);
    // Deleted with its owner even while it has no parent of its own.
    connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    watchBranch();
    follow();
}

QWidget *QVShadowCaster::hostWidget() const
{
    return m_host ? m_host.data() : (m_owner ? m_owner->parentWidget() : nullptr);
}

void QVShadowCaster::watchBranch()
{
    for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
    QWidget *host = hostWidget();
    for (QWidget *w = m_owner; w && w != host; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

void QVShadowCaster::setHost(QWidget *host)
{
    m_host = host;
    watchBranch();
    follow();
}

void QVShadowCaster::setStackedUnder(QWidget *sibling)
{
    m_under = sibling;
    follow();
}

void QVShadowCaster::setMargins(const QMarginsF &margins)
{
    if (m_margins == margins)
        return;
    m_margins = margins;
    follow();
    update();
}

QRectF QVShadowCaster::shapeRect() const
{
    if (!m_owner || !parentWidget())
        return {};
    const QPoint at = m_owner->mapTo(parentWidget(), QPoint(0, 0));
    return QRectF(QPointF(at - pos()), QSizeF(m_owner->size()));
}

void QVShadowCaster::follow()
{
    QWidget *host = hostWidget();
    if (!m_owner || !host || (host != m_owner->parentWidget() && !host->isAncestorOf(m_owner))) {
        hide();
        return;
    }
    if (parentWidget() != host)
        setParent(host);
    // The branch of the host that holds the owner: the caster lies just below it.
    QWidget *branch = m_owner;
    while (branch->parentWidget() != host)
        branch = branch->parentWidget();
    const QRect box(m_owner->mapTo(host, QPoint(0, 0)), m_owner->size());
    setGeometry(QRectF(box).marginsAdded(m_margins).toAlignedRect());
    stackUnder(m_under && m_under->parentWidget() == host ? m_under.data() : branch);
    setVisible(m_owner->isVisibleTo(host));
}

bool QVShadowCaster::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        if (watched == m_owner || m_watched.contains(qobject_cast<QWidget *>(watched)))
            watchBranch();
        follow();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {
constexpr qint64 keptBytesAtMost = 1 << 20;
} // namespace

void QVShadowCaster::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintShadow(painter);
}

void QVShadowCaster::paintShadow(QPainter &painter)
{
    if (!m_owner || !m_paint)
        return;
    const KeptKey key{size(), devicePixelRatioF(), int(QVAppearance::schemeOf(this)), m_stamp};
    // A large caster (a panel's, 7 MB at scale 2, most of it clear) keeps nothing: its shadow's few
    // pieces are drawn again, only where the paint reaches, for the same pixels.
    if (qint64(size().width() * key.dpr) * qint64(size().height() * key.dpr) * 4 > keptBytesAtMost) {
        m_kept.drop();
        m_paint(painter, shapeRect());
        return;
    }
    m_kept.paint(painter, key, QSizeF(size()), key.dpr, [this](QPainter &p) { m_paint(p, shapeRect()); });
}

void QVShadowCaster::refresh()
{
    ++m_stamp;
    update();
}

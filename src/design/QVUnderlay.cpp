#include "design/QVUnderlay.h"

#include "design/QVAppearance.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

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
    connect(&QVAppearance::instance(), &QVAppearance::schemeChanged, this, &QVUnderlay::invalidate);
    connect(&QVAppearance::instance(), &QVAppearance::widgetSchemeChanged, this, &QVUnderlay::invalidate);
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
    return m_key && m_owner->testAttribute(Qt::WA_OpaquePaintEvent) && *m_key == currentKey();
}

QVUnderlay::Key QVUnderlay::currentKey() const
{
    const QWidget *window = m_owner->window();
    return Key{window->size(), m_owner->isWindow() ? QPoint() : m_owner->mapTo(window, QPoint(0, 0)),
               m_owner->size(), m_owner->devicePixelRatioF(), int(QVAppearance::schemeOf(m_owner))};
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
    if (m_key) {
        m_key.reset();
        m_picture = QPixmap();
    }
    if (m_owner->testAttribute(Qt::WA_OpaquePaintEvent)) {
        setOpaque(false);
        // Repainted with what lies beneath it, as any translucent widget.
        m_owner->update();
    }
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, &QVUnderlay::rebuild);
}

void QVUnderlay::rebuild()
{
    m_scheduled = false;
    if (!m_owner->isVisible() || m_owner->isWindow() || m_owner->size().isEmpty())
        return; // drawn when shown again: the show event invalidates
    QWidget *window = m_owner->window();
    const Key key = currentKey();
    const QRect area(key.place, key.size);
    QImage image((QSizeF(key.size) * key.dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.dpr);
    image.fill(Qt::transparent);
    // The window's own repaint of the owner's rectangle, the owner drawing nothing.
    m_rendering = true;
    window->render(&image, QPoint(), QRegion(area), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    m_rendering = false;
    m_picture = QPixmap::fromImage(std::move(image));
    m_key = key;
    // What is on screen now is what an opaque paint draws: no repaint needed.
    setOpaque(true);
}

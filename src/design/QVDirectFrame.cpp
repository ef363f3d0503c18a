#include "design/QVDirectFrame.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstring>

namespace {

struct Layer {
    QPointer<QWidget> widget;
    std::function<void(QPainter &)> paint;
};

QList<Layer> &layers()
{
    static QList<Layer> list;
    return list;
}

const Layer *layerFor(const QWidget *widget)
{
    for (const Layer &layer : layers())
        if (layer.widget == widget)
            return &layer;
    return nullptr;
}

// Frames painted and not yet sent, per window.
QList<std::pair<QPointer<QWidget>, QRegion>> &pending()
{
    static QList<std::pair<QPointer<QWidget>, QRegion>> list;
    return list;
}

QRegion areaOf(const QWidget *widget)
{
    return widget->mask().isEmpty() ? QRegion(widget->geometry()) : widget->mask().translated(widget->pos());
}

// Whether a visible child of `widget` overlaps `region` (the widget's coordinates).
bool childOverlaps(const QWidget *widget, const QRegion &region)
{
    for (const QObject *object : widget->children()) {
        const auto *child = qobject_cast<const QWidget *>(object);
        if (child && !child->isWindow() && child->isVisible() && areaOf(child).intersects(region))
            return true;
    }
    return false;
}

} // namespace

QVDirectFrame::QVDirectFrame(QWidget *owner) : m_owner(owner) {}

void QVDirectFrame::setLayer(QWidget *layer, std::function<void(QPainter &)> paint)
{
    QList<Layer> &list = layers();
    list.removeIf([layer](const Layer &l) { return !l.widget || l.widget == layer; });
    if (layer && paint)
        list.append({QPointer<QWidget>(layer), std::move(paint)});
}

std::optional<QVDirectFrame::Place> QVDirectFrame::currentPlace(const QRect &area) const
{
    const qreal dpr = m_owner->devicePixelRatioF();
    if (area.isEmpty() || dpr != std::round(dpr))
        return std::nullopt; // a fractional density mixes neighbouring pixels
    QWidget *window = m_owner->window();
    return Place{window, m_owner->mapTo(window, QPoint(0, 0)), area, dpr};
}

void QVDirectFrame::forget()
{
    m_place.reset();
    m_beneath = QImage();
    m_kept = QRegion();
}

bool QVDirectFrame::holds(const QRegion &region) const
{
    return m_place && (region - m_kept).isEmpty();
}

void QVDirectFrame::keepBeneath(QPainter &painter, const QRegion &painted, const QRect &area)
{
    const std::optional<Place> place = currentPlace(area);
    if (!place) {
        forget();
        return;
    }
    if (m_place != place) {
        forget();
        m_place = place;
    }
    // Only a paint into the window's own backing store shows what lies beneath (not a grab).
    QBackingStore *store = place->window->backingStore();
    QPaintEngine *engine = painter.paintEngine();
    if (!store || !engine || !engine->paintDevice() || engine->paintDevice() != store->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return;
    const QTransform toDevice = painter.deviceTransform();
    const QPointF origin = QPointF(place->offset) * place->dpr;
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != place->dpr || toDevice.m22() != place->dpr ||
        toDevice.dx() != origin.x() || toDevice.dy() != origin.y())
        return;
    const auto *image = static_cast<const QImage *>(engine->paintDevice());
    const int dpr = int(place->dpr);
    if (m_beneath.isNull() || m_beneath.format() != image->format()) {
        m_beneath = QImage(area.size() * dpr, image->format());
        m_beneath.setDevicePixelRatio(dpr);
        m_kept = QRegion();
    }
    const int bytesPerPixel = image->depth() / 8;
    for (const QRect &rect : painted & area) {
        const QRect source = QRect((rect.topLeft() + place->offset) * dpr, rect.size() * dpr);
        if (!image->rect().contains(source))
            continue;
        const QPoint target = (rect.topLeft() - area.topLeft()) * dpr;
        for (int row = 0; row < source.height(); ++row)
            std::memcpy(m_beneath.scanLine(target.y() + row) + target.x() * bytesPerPixel,
                        image->constScanLine(source.y() + row) + source.x() * bytesPerPixel,
                        std::size_t(source.width() * bytesPerPixel));
        m_kept += rect;
    }
}

std::optional<QRegion> QVDirectFrame::shownRegion(
    const QRegion &region, QList<std::pair<QWidget *, const std::function<void(QPainter &)> *>> &above) const
{
    QRegion shown = region & m_owner->rect();
    for (const QWidget *widget = m_owner; !widget->isWindow();) {
        if (widget->graphicsEffect())
            return std::nullopt; // drawn through an offscreen picture
        const QWidget *parent = widget->parentWidget();
        shown.translate(widget->pos());
        shown &= parent->rect();
        // Siblings painted after this one lie above it.
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(widget)) + 1; i < siblings.size(); ++i) {
            auto *sibling = qobject_cast<QWidget *>(siblings[i]);
            if (!sibling || sibling->isWindow() || !sibling->isVisible() || !areaOf(sibling).intersects(shown))
                continue;
            const Layer *layer = layerFor(sibling);
            if (!layer || childOverlaps(sibling, shown.translated(-sibling->pos())))
                return std::nullopt;
            above.append({sibling, &layer->paint});
        }
        widget = parent;
    }
    return shown;
}

bool QVDirectFrame::paint(const QRegion &region, const std::function<void(QPainter &)> &draw)
{
    if (!m_place || !holds(region) || !m_owner->isVisible())
        return false;
    if (currentPlace(m_place->area) != m_place) {
        forget(); // moved, or on another screen: kept again at the next ordinary repaint
        return false;
    }
    QWidget *window = m_place->window;
    QWindow *handle = window->windowHandle();
    QBackingStore *store = window->backingStore();
    if (!handle || !handle->isExposed() || !store)
        return false;
    QList<std::pair<QWidget *, const std::function<void(QPainter &)> *>> above;
    const std::optional<QRegion> shown = shownRegion(region, above);
    if (!shown || shown->isEmpty())
        return false; // nothing of it shows: the ordinary repaint paints nothing and asks for no next frame
    store->beginPaint(*shown);
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) {
        store->endPaint();
        return false;
    }
    {
        QPainter painter(device);
        painter.setClipRegion(*shown);
        painter.translate(m_place->offset);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(m_place->area.topLeft(), m_beneath);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.save();
        draw(painter);
        painter.restore();
        for (const auto &[layer, paintLayer] : above) {
            painter.save();
            painter.resetTransform();
            painter.translate(layer->mapTo(window, QPoint(0, 0)));
            painter.setClipRect(layer->rect(), Qt::IntersectClip);
            if (!layer->mask().isEmpty())
                painter.setClipRegion(layer->mask(), Qt::IntersectClip);
            (*paintLayer)(painter);
            painter.restore();
        }
    }
    store->endPaint();
    auto &list = pending();
    for (auto &[w, r] : list) {
        if (w == window) {
            r += *shown;
            return true;
        }
    }
    list.append({QPointer<QWidget>(window), *shown});
    return true;
}

void QVDirectFrame::flushPending()
{
    const auto list = std::exchange(pending(), {});
    for (const auto &[window, region] : list) {
        if (!window || !window->windowHandle() || !window->backingStore())
            continue;
        window->backingStore()->flush(region, window->windowHandle());
    }
}

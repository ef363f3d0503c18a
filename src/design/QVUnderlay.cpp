#include "design/QVUnderlay.h"

#include "design/QVAppearance.h"

#include <QPainter>
#include <QWidget>

namespace {
quint64 s_generation = 0;
} // namespace

void QVUnderlay::changed()
{
    ++s_generation;
}

quint64 QVUnderlay::generation()
{
    return s_generation;
}

QImage QVUnderlay::render(QWidget *widget, qreal dpr)
{
    QImage image((QSizeF(widget->size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    if (widget->isWindow())
        return image;

    // The branch from the window down to the widget: each level paints itself, then the children it
    // stacks below the next level, as the window's own repaint would.
    QList<QWidget *> chain;
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        chain.prepend(w);
    QWidget *window = chain.first();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    auto draw = [&](QWidget *w, QWidget::RenderFlags flags) {
        const QRect placed(w->mapTo(window, QPoint(0, 0)), w->size());
        const QRect part = placed & area;
        if (part.isEmpty())
            return;
        w->render(&image, part.topLeft() - area.topLeft(), QRegion(part.translated(-placed.topLeft())), flags);
    };
    for (int level = 0; level + 1 < chain.size(); ++level) {
        QWidget *ancestor = chain[level];
        draw(ancestor, level == 0 ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        for (QObject *object : ancestor->children()) {
            if (object == chain[level + 1])
                break;
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow() && child->isVisible())
                draw(child, QWidget::DrawChildren);
        }
    }
    return image;
}

const QPixmap &QVUnderlay::picture()
{
    const QWidget *window = m_owner->window();
    const Key key{window,
                  window->size(),
                  m_owner->isWindow() ? QPoint() : m_owner->mapTo(window, QPoint(0, 0)),
                  m_owner->size(),
                  m_owner->devicePixelRatioF(),
                  int(QVAppearance::schemeOf(m_owner)),
                  s_generation};
    if (m_key != key) {
        m_picture = QPixmap::fromImage(render(m_owner, key.dpr));
        m_key = key;
    }
    return m_picture;
}

void QVUnderlay::paint(QPainter &painter)
{
    const QPixmap &beneath = picture();
    painter.save();
    // A copy, not a blend: the owner repaints its area from nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, beneath);
    painter.restore();
}

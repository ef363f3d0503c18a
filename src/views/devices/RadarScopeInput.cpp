#include "views/devices/RadarScopeView.h"

#include "views/devices/RadarScopeLayers.h"

#include "design/QVPlainText.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

using namespace radarscope;

// Pointing at the dots and clicking them.

std::optional<QPointF> RadarScopeView::dotCentre(const QString &deviceID) const
{
    const auto it = m_firstIndex.constFind(deviceID);
    if (it == m_firstIndex.constEnd())
        return std::nullopt;
    const Geometry g = geometryFor(QSizeF(size()));
    return g.centre + animatedOffset(deviceID, *it, int(m_devices.size())) * g.maxRadius;
}

std::optional<QString> RadarScopeView::deviceAt(const QPointF &point) const
{
    auto hits = [&](const QString &id) {
        const auto c = dotCentre(id);
        return c && QLineF(*c, point).length() <= hitDiameter / 2;
    };
    if (m_selectedID && hits(*m_selectedID))
        return m_selectedID;
    for (int i = int(m_devices.size()) - 1; i >= 0; --i) {
        const QString &id = m_devices[i].id();
        if (m_firstIndex.value(id) == i && hits(id))
            return id;
    }
    return std::nullopt;
}

double RadarScopeView::capsuleOpacity(const QString &id, double selection) const
{
    double opacity = std::clamp(selection, 0.0, 1.0);
    if (m_hoveredID && *m_hoveredID == id)
        opacity = std::max(opacity, m_hoverFade.value());
    if (m_unhoveredID && *m_unhoveredID == id)
        opacity = std::max(opacity, m_unhoverFade.value());
    return opacity;
}

double RadarScopeView::capsuleOpacity(const QString &deviceID) const
{
    const auto m = m_motion.constFind(deviceID);
    const double selection = m != m_motion.constEnd() && m->selection.isRunning() ? m->selection.value()
                             : m_selectedID && *m_selectedID == deviceID          ? 1.0
                                                                                  : 0.0;
    return capsuleOpacity(deviceID, selection);
}

void RadarScopeView::setHovered(const std::optional<QString> &id)
{
    if (id == m_hoveredID)
        return;
    // The capsule that loses the pointer fades out as the new one fades in (ease-out, 0.16 s).
    const double leavingShown = m_hoveredID ? m_hoverFade.value() : 0.0;
    const double returningShown = id && m_unhoveredID == id ? m_unhoverFade.value() : 0.0;
    m_unhoveredID = m_hoveredID;
    m_unhoverFade.reset(leavingShown);
    if (m_unhoveredID)
        m_unhoverFade.setTarget(0.0, QVTransition::Curve::easeOut, 0.16);
    m_hoveredID = id;
    m_hoverFade.reset(returningShown);
    if (id)
        m_hoverFade.setTarget(1.0, QVTransition::Curve::easeOut, 0.16);
    setCursor(id ? Qt::PointingHandCursor : Qt::ArrowCursor);
    ++m_overStamp;
    update();
}

void RadarScopeView::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(deviceAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void RadarScopeView::mousePressEvent(QMouseEvent *event)
{
    m_pressedID = event->button() == Qt::LeftButton ? deviceAt(event->position()) : std::nullopt;
    if (!m_pressedID)
        QWidget::mousePressEvent(event);
}

void RadarScopeView::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<QString> pressed = std::exchange(m_pressedID, std::nullopt);
    if (event->button() == Qt::LeftButton && pressed && deviceAt(event->position()) == pressed) {
        // A click selects; it never clears, also on the selected dot.
        setSelectedDeviceID(pressed);
        emit deviceClicked(*pressed);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RadarScopeView::leaveEvent(QEvent *event)
{
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

bool RadarScopeView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<QString> id = deviceAt(help->pos());
        if (id)
            QToolTip::showText(help->globalPos(),
                               QVPlainText::toolTip(dotToolTip(m_devices[m_firstIndex.value(*id)])), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

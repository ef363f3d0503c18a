#include "views/main/DetailOverlay.h"

#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "views/devices/DeviceDetailView.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Every change of selection moves the overlay with this spring, unless the change is made in an
// animation of its own (the panel closing itself: DashboardView::closeDetail).
QVAnimation selectionAnimation()
{
    const QVAnimation *own = QVTransaction::current();
    return own ? *own : QVAnimation::spring(0.42, 0.86);
}

} // namespace

DetailOverlay::DetailOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("detailOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

QRectF DetailOverlay::panelRect(const QSizeF &size)
{
    const double right = size.width() - panelInsets.right();
    return QRectF(right - panelWidth, panelInsets.top(), panelWidth,
                  std::max(0.0, size.height() - panelInsets.top() - panelInsets.bottom()));
}

void DetailOverlay::present(const std::optional<Device> &device, double monthlyCost, double annualCost)
{
    if (device) {
        m_device = device;
        if (!m_panel) {
            m_panel = new DeviceDetailView(*device, monthlyCost, annualCost, this);
            connect(m_panel, &DeviceDetailView::closeRequested, this, &DetailOverlay::closeRequested);
            connect(m_panel, &DeviceDetailView::renameRequested, this, [this] {
                if (m_device)
                    emit renameRequested(*m_device);
            });
            m_panel->show();
        } else {
            m_panel->setDevice(*device, monthlyCost, annualCost);
        }
        if (m_presence.target() < 1) {
            m_presence.setTarget(1, selectionAnimation());
            setAttribute(Qt::WA_TransparentForMouseEvents, false);
            show();
            raise();
        }
    } else if (m_presence.target() > 0) {
        m_presence.setTarget(0, selectionAnimation());
        // Closing, the overlay takes no more clicks: the spring settles long after the panel has left
        // and the scrim has faded, and a click meant for a card or a chip beneath would only close it
        // again.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    step();
}

void DetailOverlay::step()
{
    if (!m_panel)
        return;
    // Off by the panel's width and its margin when gone.
    const double travel = panelWidth + panelInsets.right();
    // A spring runs for four responses but comes within half a pixel of its place, and within an 8-bit
    // step of the scrim's alpha, in about one: it ends there. Its frames would change nothing on screen,
    // yet the cards under the panel pulse on until it is still and the panel repaints over them, which
    // kept the program busy for two seconds after each opening and closing, answering nothing else (a
    // screen reader's questions about the focus that just moved waited behind every frame).
    if (m_presence.isRunning() && std::abs(m_presence.value() - m_presence.target()) * travel < 0.5)
        m_presence.reset(m_presence.target());
    const double shown = m_presence.value();
    const QRectF rest = panelRect(size());
    const QRect place = rest.translated((1.0 - shown) * travel, 0).toAlignedRect();
    const QColor scrim = scrimColor();
    const bool running = m_presence.isRunning();
    // Frames that move nothing by a pixel nor change the scrim repaint nothing.
    if (place != m_panel->geometry() || scrim != m_paintedScrim || !running) {
        m_panel->setGeometry(place);
        m_paintedScrim = scrim;
        update();
    }
    updateHole();
    if (running) {
        emit coverChanged(QRect());
        if (!m_frameConnection)
            m_frameConnection = connect(&QVClock::instance(), &QVClock::frame, this, &DetailOverlay::step);
        QVClock::instance().requestTick();
        return;
    }
    if (m_frameConnection) {
        disconnect(m_frameConnection);
        m_frameConnection = {};
    }
    if (m_presence.target() <= 0) {
        hide();
        m_device.reset();
        updateHole();
    }
    emit coverChanged(m_presence.value() >= 1.0 ? m_panel->geometry() : QRect());
}

QColor DetailOverlay::scrimColor() const
{
    QColor scrim = QVTheme::scrim.resolve(QVAppearance::schemeOf(this));
    // In the 8 bits a window's pixels hold, so that a step that changes no pixel compares equal.
    scrim.setAlpha(qRound(scrim.alphaF() * std::clamp(m_presence.value(), 0.0, 1.0) * 255.0));
    return scrim;
}

void DetailOverlay::setHole(QWidget *widget, std::function<void(const QColor &)> tint)
{
    if (m_hole)
        m_hole->removeEventFilter(this);
    m_hole = widget;
    m_holeTint = std::move(tint);
    if (m_hole)
        m_hole->installEventFilter(this);
    connect(&QVAppearance::instance(), &QVAppearance::schemeChanged, this, &DetailOverlay::updateHole,
            Qt::UniqueConnection);
    updateHole();
}

void DetailOverlay::updateHole()
{
    if (!m_hole)
        return;
    const bool shown = isVisible() && m_presence.value() > 0;
    const QColor tint = shown ? scrimColor() : QColor(Qt::transparent);
    if (tint != m_lastTint) {
        m_lastTint = tint;
        if (m_holeTint)
            m_holeTint(tint);
    }
    if (!shown) {
        clearMask();
        return;
    }
    // What of the hole the window shows, in this overlay's coordinates.
    QWidget *window = this->window();
    const QRegion hole = m_hole->isVisible()
                             ? m_hole->visibleRegion().translated(m_hole->mapTo(window, QPoint(0, 0)) -
                                                                  mapTo(window, QPoint(0, 0)))
                             : QRegion();
    const QRegion mask = QRegion(rect()) - hole;
    if (mask != this->mask())
        setMask(mask);
}

bool DetailOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_hole || !isVisible())
        return false;
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        updateHole();
        return false;
    default:
        break;
    }
    // Closing, the hole gives its input back as the rest of the overlay does.
    if (!isPresenting())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // As anywhere on the scrim: a click closes and selects nothing else.
        emit closeRequested();
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::ToolTip:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

void DetailOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintScrim(painter);
}

void DetailOverlay::paintScrim(QPainter &painter) const
{
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    painter.fillRect(rect(), scrimColor());
    // The panel's shadow falls on the scrim, outside the panel's own rectangle.
    if (m_panel && m_panel->isVisible())
        DeviceDetailView::paintShadow(painter, QRectF(m_panel->geometry()), scheme);
}

void DetailOverlay::mousePressEvent(QMouseEvent *event)
{
    // The scrim takes every click outside the panel: it closes and selects nothing else.
    if (!m_panel || !m_panel->geometry().contains(event->position().toPoint()))
        emit closeRequested();
    event->accept();
}

void DetailOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    step();
}

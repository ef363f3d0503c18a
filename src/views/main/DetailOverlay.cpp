#include "views/main/DetailOverlay.h"

#include "views/devices/DeviceDetailView.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>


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
        device_ = device;
        if (!panel_) {
            panel_ = new DeviceDetailView(*device, monthlyCost, annualCost, this);
            connect(panel_, &DeviceDetailView::closeRequested, this, &DetailOverlay::closeRequested);
            connect(panel_, &DeviceDetailView::renameRequested, this, [this] {
                if (device_)
                    emit renameRequested(*device_);
            });
            panel_->show();
        } else {
            panel_->setDevice(*device, monthlyCost, annualCost);
        }
        if (presence_.target() < 1) {
            presence_.setTarget(1, selectionAnimation());
            show();
            raise();
        }
    } else if (presence_.target() > 0) {
        presence_.setTarget(0, selectionAnimation());
    }
    step();
}

void DetailOverlay::step()
{
    if (!panel_)
        return;
    const double shown = presence_.value();
    const QRectF rest = panelRect(size());
    // Off by the panel's width and its margin when gone.
    const double away = (1.0 - shown) * (panelWidth + panelInsets.right());
    panel_->setGeometry(rest.translated(away, 0).toAlignedRect());
    update();
    if (presence_.isRunning()) {
        emit coverChanged(QRect());
        if (!frameConnection_)
            frameConnection_ = connect(&QVClock::instance(), &QVClock::frame, this, &DetailOverlay::step);
        QVClock::instance().requestFrame(this);
        return;
    }
    if (frameConnection_) {
        disconnect(frameConnection_);
        frameConnection_ = {};
    }
    if (presence_.target() <= 0) {
        hide();
        device_.reset();
    }
    emit coverChanged(presence_.value() >= 1.0 ? panel_->geometry() : QRect());
}

void DetailOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    QColor scrim = QVTheme::scrim.resolve(scheme);
    scrim.setAlphaF(float(scrim.alphaF() * std::clamp(presence_.value(), 0.0, 1.0)));
    painter.fillRect(rect(), scrim);
    // The panel's shadow falls on the scrim, outside the panel's own rectangle.
    if (panel_ && panel_->isVisible())
        DeviceDetailView::paintShadow(painter, QRectF(panel_->geometry()), scheme);
}

void DetailOverlay::mousePressEvent(QMouseEvent *event)
{
    // The scrim takes every click outside the panel: it closes and selects nothing else.
    if (!panel_ || !panel_->geometry().contains(event->position().toPoint()))
        emit closeRequested();
    event->accept();
}

void DetailOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    step();
}

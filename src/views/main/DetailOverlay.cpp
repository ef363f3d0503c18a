#include "views/main/DetailOverlay.h"

#include "views/main/DashboardWidgets.h"
#include "design/Formatters.h"
#include "design/GlassButtons.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using QVFonts::Design;
using QVFonts::Weight;

namespace {

constexpr double selectionResponse = 0.42;
constexpr double selectionDamping = 0.86;

// A plain panel with the device's name and costs, its close and rename buttons.
class PanelPlaceholder : public QWidget {
public:
    explicit PanelPlaceholder(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("detailPanel"));
        setAttribute(Qt::WA_TranslucentBackground);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        auto *top = new QHBoxLayout;
        name = dashboard::text(QString(), 17, Weight::bold, Design::rounded, QVTheme::textPrimary, this);
        name->setObjectName(QStringLiteral("detailName"));
        top->addWidget(name, 1);
        rename = new GlassIconButton(QStringLiteral("pencil"), this);
        rename->setObjectName(QStringLiteral("detailRenameButton"));
        top->addWidget(rename);
        close = new GlassIconButton(QStringLiteral("xmark"), this);
        close->setObjectName(QStringLiteral("detailCloseButton"));
        top->addWidget(close);
        column->addLayout(top);
        costs = dashboard::text(QString(), 11, Weight::medium, Design::rounded, QVTheme::textSecondary, this);
        column->addWidget(costs);
        column->addStretch(1);
    }
    QVLabel *name;
    QVLabel *costs;
    GlassIconButton *rename;
    GlassIconButton *close;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QVColorScheme scheme = QVAppearance::schemeOf(this);
        const QRectF r(rect());
        QVPaint::glassMaterial(painter, QVPaint::roundedRect(r, 26), true, scheme);
        QVPaint::strokeInside(painter, r, 26, 1, QVTheme::panelStrokeTop.resolve(scheme));
    }
};

} // namespace

DetailOverlay::DetailOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("detailOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *panel = new PanelPlaceholder(this);
    panel_ = panel;
    connect(panel->close, &QAbstractButton::clicked, this, &DetailOverlay::closeRequested);
    connect(panel->rename, &QAbstractButton::clicked, this, [this] {
        if (device_)
            emit renameRequested(*device_);
    });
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
        auto *panel = static_cast<PanelPlaceholder *>(panel_);
        panel->name->setText(device->displayName());
        panel->costs->setText(Formatters::euro(monthlyCost, 2) + QStringLiteral(" / mois · ") +
                              Formatters::euro(annualCost, 0) + QStringLiteral(" / an"));
        if (presence_.target() < 1) {
            presence_.setTarget(1, QVTransition::Curve::spring, selectionResponse, selectionDamping);
            show();
            raise();
        }
    } else if (presence_.target() > 0) {
        presence_.setTarget(0, QVTransition::Curve::spring, selectionResponse, selectionDamping);
    }
    step();
}

void DetailOverlay::step()
{
    const double shown = presence_.value();
    const QRectF rest = panelRect(size());
    // Off by the panel's width and its margin when gone.
    const double away = (1.0 - shown) * (panelWidth + panelInsets.right());
    panel_->setGeometry(rest.translated(away, 0).toAlignedRect());
    update();
    if (presence_.isRunning()) {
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
}

void DetailOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor scrim = QVTheme::scrim.resolve(QVAppearance::schemeOf(this));
    scrim.setAlphaF(float(scrim.alphaF() * std::clamp(presence_.value(), 0.0, 1.0)));
    painter.fillRect(rect(), scrim);
}

void DetailOverlay::mousePressEvent(QMouseEvent *event)
{
    // The scrim takes every click outside the panel: it closes and selects nothing else.
    if (!panel_->geometry().contains(event->position().toPoint()))
        emit closeRequested();
    event->accept();
}

void DetailOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    step();
}

#include "views/main/DashboardTopBar.h"

#include "design/QVAnnouncer.h"
#include "state/RadarViewModel.h"
#include "views/main/DashboardWidgets.h"
#include "views/main/StatusPill.h"
#include "design/AppMark.h"
#include "design/ControlFrame.h"
#include "design/GlassButtons.h"
#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVButtonKeys.h"
#include "design/QVFocusRing.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using QVFonts::Design;
using QVFonts::Weight;

constexpr double markSize = 38;

// The brand block: mark and two lines; the whole rectangle answers a click.
class BrandBlock : public QWidget {
public:
    explicit BrandBlock(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("brand"));
        setAttribute(Qt::WA_TranslucentBackground);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("À propos d'Ombrevalte"));
        setFocusPolicy(Qt::TabFocus);
        QVAccessible::describe(this, QAccessible::Button, QStringLiteral("À propos d'Ombrevalte"));
        QVAccessible::setPressAction(this, [this] {
            if (onClick)
                onClick();
        });
        // The mark reaches the block's left edge: the ring goes above it.
        QVFocusRing::paintAboveChildren(this, 10);
    }
    std::function<void()> onClick;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (!press) {
            QWidget::keyPressEvent(event);
            return;
        }
        if (!event->isAutoRepeat() && onClick)
            onClick();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
};

// "MODE DÉMO" on an amber capsule.
class DemoBadge : public ControlFrame {
public:
    explicit DemoBadge(QWidget *parent)
        : ControlFrame({capsule, 0.8, QVTheme::amber.withOpacity(0.1), QVTheme::amber.withOpacity(0.25)}, parent)
    {
        setObjectName(QStringLiteral("demoBadge"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(7, 3, 7, 3);
        auto *label = dashboard::text(QStringLiteral("MODE DÉMO"), 8, Weight::bold, Design::rounded, QVTheme::amber, this);
        label->setObjectName(QStringLiteral("demoBadgeText"));
        layout->addWidget(label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
};

QWidget *slot(const char *name, QWidget *parent)
{
    auto *place = new QWidget(parent);
    place->setObjectName(QLatin1String(name));
    place->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    place->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return place;
}

} // namespace

DashboardTopBar::DashboardTopBar(RadarViewModel &viewModel, QWidget *parent) : QWidget(parent), viewModel_(viewModel)
{
    setObjectName(QStringLiteral("topBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(height);

    auto *brand = new BrandBlock(this);
    brand->onClick = [this] { emit aboutRequested(); };
    brand_ = brand;
    auto *brandRow = new QHBoxLayout(brand_);
    brandRow->setContentsMargins(0, 0, 0, 0);
    brandRow->setSpacing(10);
    markPlace_ = new QWidget(brand_);
    markPlace_->setFixedSize(int(markSize), int(markSize));
    markPlace_->setAttribute(Qt::WA_TranslucentBackground);
    brandRow->addWidget(markPlace_);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    auto *title = dashboard::text(QStringLiteral("Ombrevalte"), 19, Weight::bold, Design::rounded, QVTheme::textPrimary, brand_);
    title->setObjectName(QStringLiteral("brandTitle"));
    title->setForegroundGradient({{0.0, QVTheme::textPrimary}, {1.0, QVTheme::textPrimary.withOpacity(0.62)}},
                                 QVLabel::GradientAxis::vertical);
    auto *subtitle = dashboard::text(QStringLiteral("Cartographie énergétique du réseau local"), 8.8, Weight::medium,
                                     Design::rounded, QVTheme::textTertiary, brand_);
    lines->addWidget(title);
    lines->addWidget(subtitle);
    brandRow->addLayout(lines);
    // The mark casts a shadow beyond the 44-high row, so it is drawn by a child of a larger host
    // (see hostOverhangsIn), kept over its place in the brand block.
    AppMark::Geometry geometry;
    geometry.size = markSize;
    mark_ = new AppMark(geometry, this);
    mark_->setObjectName(QStringLiteral("brandMark"));
    mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
    markPlace_->installEventFilter(this);

    demoBadge_ = new DemoBadge(this);
    statusPill_ = new StatusPill(this);
    wifiPillSlot_ = slot("wifiPillSlot", this);
    updateBadgeSlot_ = slot("updateBadgeSlot", this);
    wifiPillSlot_->installEventFilter(this);
    updateBadgeSlot_->installEventFilter(this);

    helpButton_ = new GlassIconButton(QStringLiteral("questionmark.circle"), this);
    helpButton_->setObjectName(QStringLiteral("helpButton"));
    helpButton_->setToolTip(QStringLiteral("Aide et FAQ (Ctrl+?)"));
    helpButton_->setAccessibleName(QStringLiteral("Aide et FAQ"));
    connect(helpButton_, &QAbstractButton::clicked, this, &DashboardTopBar::helpRequested);

    settingsButton_ = new GlassIconButton(QStringLiteral("slider.horizontal.3"), this);
    settingsButton_->setObjectName(QStringLiteral("settingsButton"));
    settingsButton_->setToolTip(QStringLiteral("Réglages"));
    settingsButton_->setAccessibleName(QStringLiteral("Réglages"));
    settingsButton_->setAccessibleDescription(QString());

    // The scan button's shadow reaches beyond the row too: the row holds a place the size of the
    // capsule, and the button is kept over it in the larger host, where its shadow has room.
    scanButton_ = new PrimaryActionButton(QString(), this);
    scanButton_->setObjectName(QStringLiteral("scanButton"));
    connect(scanButton_, &QAbstractButton::clicked, this, &DashboardTopBar::onScanClicked);
    scanPlace_ = new QWidget(this);
    scanPlace_->setObjectName(QStringLiteral("scanButtonPlace"));
    scanPlace_->setAttribute(Qt::WA_TranslucentBackground);
    scanPlace_->installEventFilter(this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(brand_);
    row->addStretch(1); // at least the row's spacing on either side
    row->addWidget(demoBadge_);
    row->addWidget(statusPill_);
    row->addWidget(wifiPillSlot_);
    row->addWidget(updateBadgeSlot_);
    row->addWidget(helpButton_);
    row->addWidget(settingsButton_);
    row->addWidget(scanPlace_);

    refresh();
}

QWidget *DashboardTopBar::scanButton() const
{
    return scanButton_;
}

QAbstractButton *DashboardTopBar::settingsButton() const
{
    return settingsButton_;
}

void DashboardTopBar::refresh()
{
    demoBadge_->setVisible(viewModel_.isDemo());
    statusPill_->setStatus(viewModel_.scanStatusText(), viewModel_.phase(), !viewModel_.devices().isEmpty());

    const bool scanning = viewModel_.isScanActive();
    scanButton_->setText(scanning ? QStringLiteral("Arrêter") : QStringLiteral("Scanner le réseau"));
    scanButton_->setSymbol(scanning ? QStringLiteral("stop.fill") : QStringLiteral("arrow.clockwise"), 9, true);
    scanButton_->setStyle({false, scanning ? QVTheme::coral : QVTheme::cyan, std::nullopt});
    scanButton_->setToolTip(scanning ? QStringLiteral("Interrompre le scan") : QStringLiteral("Lancer un scan du réseau local"));
    scanButton_->resize(scanButton_->sizeHint());
    scanPlace_->setFixedSize(scanButton_->size());
    placeOverhangs();

    showPlacesThatHoldSomething();
    sayScanOutcome();
}

void DashboardTopBar::sayScanOutcome()
{
    const bool scanning = viewModel_.isScanActive();
    const std::optional<QString> error = viewModel_.errorMessage();
    if (wasScanning_ && !scanning) // read once the scan's date and devices have followed its end
        QVAnnouncer::announce(this, std::function<QString()>([this] {
                                  if (const std::optional<QString> message = viewModel_.errorMessage())
                                      return *message;
                                  return viewModel_.scanStatusText() + QStringLiteral(", ") +
                                         deviceCountText(viewModel_.devices().size());
                              }));
    else if (!scanning && error && error != shownError_)
        QVAnnouncer::announce(this, *error); // refused before it began
    wasScanning_ = scanning;
    shownError_ = error;
}

void DashboardTopBar::onScanClicked()
{
    // The phase is read again at the click: a click always matches the current state.
    if (viewModel_.isScanActive())
        viewModel_.discovery().stopScan();
    else
        viewModel_.startScan();
}

void DashboardTopBar::showPlacesThatHoldSomething()
{
    // An empty place takes no room and no spacing in the row.
    for (QWidget *place : {wifiPillSlot_, updateBadgeSlot_})
        place->setVisible(!place->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

bool DashboardTopBar::eventFilter(QObject *watched, QEvent *event)
{
    // A child is announced from inside its own constructor: showing the place then would show a
    // half-built widget, which Qt afterwards counts as hidden, so the place is shown on the next turn.
    if ((watched == wifiPillSlot_ || watched == updateBadgeSlot_) && event->type() == QEvent::ChildAdded)
        QMetaObject::invokeMethod(this, &DashboardTopBar::showPlacesThatHoldSomething, Qt::QueuedConnection);
    if ((watched == wifiPillSlot_ || watched == updateBadgeSlot_) && event->type() == QEvent::ChildRemoved)
        showPlacesThatHoldSomething();
    if ((watched == markPlace_ || watched == scanPlace_)
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeOverhangs();
    return QWidget::eventFilter(watched, event);
}

void DashboardTopBar::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placeOverhangs();
}

void DashboardTopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverhangs();
}

void DashboardTopBar::hostOverhangsIn(QWidget *host)
{
    for (QWidget *overhang : {static_cast<QWidget *>(mark_), static_cast<QWidget *>(scanButton_)}) {
        overhang->setParent(host);
        overhang->show();
    }
    placeOverhangs();
}

void DashboardTopBar::placeOverhangs()
{
    const auto place = [](QWidget *widget, QWidget *over, const QMarginsF &margins) {
        QWidget *host = widget->parentWidget();
        if (host != over->parentWidget() && !host->isAncestorOf(over))
            return;
        const QRectF at(over->mapTo(host, QPoint(0, 0)), QSizeF(over->size()));
        widget->setGeometry(at.marginsAdded(margins).toAlignedRect());
        widget->raise();
    };
    place(mark_, markPlace_, QMarginsF());
    place(scanButton_, scanPlace_, QMarginsF());
}

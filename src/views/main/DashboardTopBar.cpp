#include "views/main/DashboardTopBar.h"

#include "design/AppMark.h"
#include "design/ControlFrame.h"
#include "design/GlassButtons.h"
#include "design/QVAccessible.h"
#include "design/QVAnnouncer.h"
#include "design/QVAppearance.h"
#include "design/QVButtonKeys.h"
#include "design/QVFocusRing.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "state/RadarViewModel.h"
#include "views/main/DashboardWidgets.h"
#include "views/main/StatusPill.h"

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
        const bool press =
            event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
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
        : ControlFrame({capsule, 0.8, QVTheme::amber.withOpacity(0.1), QVTheme::amber.withOpacity(0.25)},
                       parent)
    {
        setObjectName(QStringLiteral("demoBadge"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(7, 3, 7, 3);
        auto *label = dashboard::text(QStringLiteral("MODE DÉMO"), 8, Weight::bold, Design::rounded,
                                      QVTheme::amber, this);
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

DashboardTopBar::DashboardTopBar(RadarViewModel &viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("topBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(height);

    auto *brand = new BrandBlock(this);
    brand->onClick = [this] { emit aboutRequested(); };
    m_brand = brand;
    auto *brandRow = new QHBoxLayout(m_brand);
    brandRow->setContentsMargins(0, 0, 0, 0);
    brandRow->setSpacing(10);
    m_markPlace = new QWidget(m_brand);
    m_markPlace->setFixedSize(int(markSize), int(markSize));
    m_markPlace->setAttribute(Qt::WA_TranslucentBackground);
    brandRow->addWidget(m_markPlace);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    auto *title = dashboard::text(QStringLiteral("Ombrevalte"), 19, Weight::bold, Design::rounded,
                                  QVTheme::textPrimary, m_brand);
    title->setObjectName(QStringLiteral("brandTitle"));
    title->setForegroundGradient({{0.0, QVTheme::textPrimary}, {1.0, QVTheme::textPrimary.withOpacity(0.62)}},
                                 QVLabel::GradientAxis::vertical);
    auto *subtitle = dashboard::text(QStringLiteral("Cartographie énergétique du réseau local"), 8.8,
                                     Weight::medium, Design::rounded, QVTheme::textTertiary, m_brand);
    lines->addWidget(title);
    lines->addWidget(subtitle);
    brandRow->addLayout(lines);
    // The mark casts a shadow beyond the 44-high row, so it is drawn by a child of a larger host
    // (see hostOverhangsIn), kept over its place in the brand block.
    AppMark::Geometry geometry;
    geometry.size = markSize;
    m_mark = new AppMark(geometry, this);
    m_mark->setObjectName(QStringLiteral("brandMark"));
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_markPlace->installEventFilter(this);

    m_demoBadge = new DemoBadge(this);
    m_statusPill = new StatusPill(this);
    m_wifiPillSlot = slot("wifiPillSlot", this);
    m_updateBadgeSlot = slot("updateBadgeSlot", this);
    m_wifiPillSlot->installEventFilter(this);
    m_updateBadgeSlot->installEventFilter(this);

    m_helpButton = new GlassIconButton(QStringLiteral("questionmark.circle"), this);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    m_helpButton->setToolTip(QStringLiteral("Aide et FAQ (Ctrl+?)"));
    m_helpButton->setAccessibleName(QStringLiteral("Aide et FAQ"));
    connect(m_helpButton, &QAbstractButton::clicked, this, &DashboardTopBar::helpRequested);

    m_settingsButton = new GlassIconButton(QStringLiteral("slider.horizontal.3"), this);
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    m_settingsButton->setToolTip(QStringLiteral("Réglages"));
    m_settingsButton->setAccessibleName(QStringLiteral("Réglages"));
    m_settingsButton->setAccessibleDescription(QString());

    // The scan button's shadow reaches beyond the row too: the row holds a place the size of the
    // capsule, and the button is kept over it in the larger host, where its shadow has room.
    m_scanButton = new PrimaryActionButton(QString(), this);
    m_scanButton->setObjectName(QStringLiteral("scanButton"));
    connect(m_scanButton, &QAbstractButton::clicked, this, &DashboardTopBar::onScanClicked);
    m_scanPlace = new QWidget(this);
    m_scanPlace->setObjectName(QStringLiteral("scanButtonPlace"));
    m_scanPlace->setAttribute(Qt::WA_TranslucentBackground);
    m_scanPlace->installEventFilter(this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_brand);
    row->addStretch(1); // at least the row's spacing on either side
    row->addWidget(m_demoBadge);
    row->addWidget(m_statusPill);
    row->addWidget(m_wifiPillSlot);
    row->addWidget(m_updateBadgeSlot);
    row->addWidget(m_helpButton);
    row->addWidget(m_settingsButton);
    row->addWidget(m_scanPlace);

    refresh();
}

QWidget *DashboardTopBar::scanButton() const
{
    return m_scanButton;
}

QAbstractButton *DashboardTopBar::settingsButton() const
{
    return m_settingsButton;
}

void DashboardTopBar::refresh()
{
    m_demoBadge->setVisible(m_viewModel.isDemo());
    m_statusPill->setStatus(m_viewModel.scanStatusText(), m_viewModel.phase(),
                            !m_viewModel.devices().isEmpty());

    const bool scanning = m_viewModel.isScanActive();
    m_scanButton->setText(scanning ? QStringLiteral("Arrêter") : QStringLiteral("Scanner le réseau"));
    m_scanButton->setSymbol(scanning ? QStringLiteral("stop.fill") : QStringLiteral("arrow.clockwise"), 9,
                            true);
    m_scanButton->setStyle({false, scanning ? QVTheme::coral : QVTheme::cyan, std::nullopt});
    m_scanButton->setToolTip(scanning ? QStringLiteral("Interrompre le scan")
                                      : QStringLiteral("Lancer un scan du réseau local"));
    m_scanButton->resize(m_scanButton->sizeHint());
    m_scanPlace->setFixedSize(m_scanButton->size());
    placeOverhangs();

    showPlacesThatHoldSomething();
    sayScanOutcome();
}

void DashboardTopBar::sayScanOutcome()
{
    const bool scanning = m_viewModel.isScanActive();
    const std::optional<QString> error = m_viewModel.errorMessage();
    if (m_wasScanning && !scanning) // read once the scan's date and devices have followed its end
        QVAnnouncer::announce(this, std::function<QString()>([this] {
                                  if (const std::optional<QString> message = m_viewModel.errorMessage())
                                      return *message;
                                  return m_viewModel.scanStatusText() + QStringLiteral(", ") +
                                         deviceCountText(m_viewModel.devices().size());
                              }));
    else if (!scanning && error && error != m_shownError)
        QVAnnouncer::announce(this, *error); // refused before it began
    m_wasScanning = scanning;
    m_shownError = error;
}

void DashboardTopBar::onScanClicked()
{
    // The phase is read again at the click: a click always matches the current state.
    if (m_viewModel.isScanActive())
        m_viewModel.discovery().stopScan();
    else
        m_viewModel.startScan();
}

void DashboardTopBar::showPlacesThatHoldSomething()
{
    // An empty place takes no room and no spacing in the row.
    for (QWidget *place : {m_wifiPillSlot, m_updateBadgeSlot})
        place->setVisible(!place->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

bool DashboardTopBar::eventFilter(QObject *watched, QEvent *event)
{
    // A child is announced from inside its own constructor: showing the place then would show a
    // half-built widget, which Qt afterwards counts as hidden, so the place is shown on the next turn.
    if ((watched == m_wifiPillSlot || watched == m_updateBadgeSlot) && event->type() == QEvent::ChildAdded)
        QMetaObject::invokeMethod(this, &DashboardTopBar::showPlacesThatHoldSomething, Qt::QueuedConnection);
    if ((watched == m_wifiPillSlot || watched == m_updateBadgeSlot) && event->type() == QEvent::ChildRemoved)
        showPlacesThatHoldSomething();
    if ((watched == m_markPlace || watched == m_scanPlace) &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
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
    for (QWidget *overhang : {static_cast<QWidget *>(m_mark), static_cast<QWidget *>(m_scanButton)}) {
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
    place(m_mark, m_markPlace, QMarginsF());
    place(m_scanButton, m_scanPlace, QMarginsF());
}

#include "views/main/DeviceAreaView.h"
#include <QPaintEvent>

#include "state/RadarViewModel.h"
#include "views/main/DashboardWidgets.h"
#include "views/main/DeviceCosts.h"
#include "views/main/DeviceGridGeometry.h"
#include "views/main/EmptyStateView.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/DeviceDetailView.h"
#include "design/Formatters.h"
#include "design/GlassButtons.h"
#include "design/GlassPanel.h"
#include "design/QVCrossFade.h"
#include "design/QVItemList.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "design/SymbolView.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using QVFonts::Design;
using QVFonts::Weight;

// A card of the grid with where it is sliding to.
struct GridCard {
    DeviceCardView *view = nullptr;
    QVTransition x{0};
    QVTransition y{0};
    QVTransition presence{1}; // 0 gone … 1 fully in: cards fade and grow in, shrink and fade out
};

namespace {

// The grid's content: paints every card's shadow beneath the cards, so a card's pulse frame repaints
// only its glyph instead of re-rendering the whole card through a graphics effect. It holds the cards as
// one list for the keyboard and screen readers, counting the cards not built yet.
class CardShadowsLayer : public QVItemList {
public:
    explicit CardShadowsLayer(DeviceGridView *grid) : grid_(grid) {}

    int itemCount() const override { return int(grid_->order().size()); }
    QWidget *itemAt(int index) const override
    {
        return index >= 0 && index < grid_->order().size() ? grid_->cardFor(grid_->order()[index]) : nullptr;
    }
    int indexOfItem(const QWidget *item) const override
    {
        const auto *card = qobject_cast<const DeviceCardView *>(item);
        if (!card || grid_->cardFor(card->device().id()) != card)
            return -1;
        return int(grid_->order().indexOf(card->device().id()));
    }
    QString itemName(int index) const override { return grid_->cardName(index); }
    QRect itemRect(int index) const override
    {
        return DeviceGridGeometry::frame(index, grid_->viewport()->width(), DeviceGridView::cardHeight).toRect();
    }
    int columnCount() const override { return DeviceGridGeometry::columnCount(grid_->viewport()->width()); }
    void focusItem(int index, Qt::FocusReason reason) override { grid_->focusCard(index, reason); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QVColorScheme scheme = QVAppearance::schemeOf(this);
        const QMarginsF margins = DeviceCardView::shadowMargins();
        for (QObject *child : children()) {
            auto *card = qobject_cast<DeviceCardView *>(child);
            if (!card || !card->isVisible())
                continue;
            const QRectF cell(card->geometry());
            if (!event->rect().intersects(cell.marginsAdded(margins).toAlignedRect()))
                continue;
            const double presence = card->presence();
            if (presence <= 0)
                continue;
            if (const auto kept = card->restingShadow(scheme)) {
                painter.drawPixmap(card->geometry().topLeft() + kept->offset, kept->picture);
                continue;
            }
            painter.save();
            painter.setOpacity(presence);
            const QRectF shown = DeviceCardView::presentedRect(DeviceCardView::cardRect(cell, card->hoverAmount()),
                                                               presence);
            DeviceCardView::paintShadow(painter, shown, card->content(), card->selectionAmount(), scheme);
            painter.restore();
        }
    }

private:
    DeviceGridView *grid_;
};

} // namespace

DeviceGridView::DeviceGridView(RadarViewModel &viewModel, QWidget *parent) : QScrollArea(parent), viewModel_(viewModel)
{
    setObjectName(QStringLiteral("deviceGrid"));
    qvHideScrollBackground(this);
    qvHideScrollIndicators(this);
    setWidgetResizable(false);
    content_ = new CardShadowsLayer(this);
    content_->setObjectName(QStringLiteral("deviceGridContent"));
    content_->setAccessibleName(QStringLiteral("Appareils"));
    content_->setAttribute(Qt::WA_TranslucentBackground);
    qvSetScrollContent(this, content_);
    // The grid is no Tab stop itself: its current card is.
    setFocusPolicy(Qt::NoFocus);
}

int DeviceGridView::currentIndex() const
{
    return content_->currentIndex();
}

QString DeviceGridView::cardName(int index) const
{
    if (index < 0 || index >= shown_.size())
        return QString();
    const Device &device = shown_[index];
    return DeviceCardView::contentFor(device, devicecosts::monthly(device.power.averageWatts, viewModel_.tariffPerKWh()))
        .accessibleName;
}

void DeviceGridView::focusCard(int index, Qt::FocusReason reason)
{
    if (index < 0 || index >= order_.size())
        return;
    const QRectF frame = DeviceGridGeometry::frame(index, viewport()->width(), cardHeight);
    // The whole card in sight, with room for its shadow where the viewport allows.
    ensureVisible(int(frame.center().x()), int(frame.center().y()), int(frame.width() / 2),
                  int(std::min(frame.height() / 2 + 10, viewport()->height() / 2.0)));
    layoutCards(false);
    content_->setCurrentIndex(index);
    if (QWidget *card = cardFor(order_[index]))
        card->setFocus(reason);
}

bool DeviceGridView::eventFilter(QObject *watched, QEvent *event)
{
    // A card that takes the focus some other way (a click, the panel giving it back) comes into sight.
    if (event->type() == QEvent::FocusIn) {
        if (auto *card = qobject_cast<DeviceCardView *>(watched); card && card->parentWidget() == content_) {
            const QRect at = card->geometry();
            ensureVisible(at.center().x(), at.center().y(), at.width() / 2,
                          std::min(at.height() / 2 + 10, viewport()->height() / 2));
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

QWidget *DeviceGridView::cardFor(const QString &deviceID) const
{
    const GridCard *card = cards_.value(deviceID);
    return card ? card->view : nullptr;
}

DeviceGridView::~DeviceGridView()
{
    qDeleteAll(cards_);
    qDeleteAll(leaving_);
}

bool DeviceGridView::isMoving() const
{
    for (const GridCard *card : std::as_const(cards_)) {
        if (card->x.isRunning() || card->y.isRunning() || card->presence.isRunning())
            return true;
    }
    return !leaving_.isEmpty();
}

void DeviceGridView::refresh()
{
    shown_ = viewModel_.filteredDevices();
    QStringList order;
    order.reserve(shown_.size());
    for (const Device &device : shown_)
        order << device.id();
    const bool reordered = order != order_;
    order_ = order;
    // Cards of devices no longer shown go: shrinking and fading when the change is animated.
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (order_.contains(it.key())) {
            ++it;
            continue;
        }
        GridCard *card = it.value();
        it = cards_.erase(it);
        if (reordered) {
            card->view->setAttribute(Qt::WA_TransparentForMouseEvents);
            card->presence.setTarget(0.0, QVTransition::Curve::easeInOut, moveSeconds);
            leaving_.append(card);
        } else {
            delete card->view;
            delete card;
        }
    }
    layoutCards(reordered);
    content_->itemsChanged();
}

void DeviceGridView::layoutCards(bool animate)
{
    const double width = viewport()->width();
    content_->resize(viewport()->width(),
                     int(std::ceil(DeviceGridGeometry::contentHeight(int(shown_.size()), width, cardHeight))));
    // Build the cards in and near sight: one screen above and below.
    const double top = verticalScrollBar()->value() - viewport()->height();
    const double bottom = verticalScrollBar()->value() + 2.0 * viewport()->height();
    const auto [first, last] = DeviceGridGeometry::visibleRange(int(shown_.size()), width, cardHeight, top, bottom);
    const auto selected = viewModel_.selectedDeviceID();
    const double tariff = viewModel_.tariffPerKWh();
    for (int i = 0; i < shown_.size(); ++i) {
        const Device &device = shown_[i];
        GridCard *card = cards_.value(device.id());
        const bool near = i >= first && i < last;
        if (!card && !near)
            continue;
        const QRectF frame = DeviceGridGeometry::frame(i, width, cardHeight);
        const double monthly = devicecosts::monthly(device.power.averageWatts, tariff);
        const bool isSelected = selected && *selected == device.id();
        if (!card) {
            card = new GridCard;
            card->view = new DeviceCardView(device, monthly, isSelected, content_);
            card->view->setShadowPaintedByParent(true);
            card->view->installEventFilter(this);
            connect(card->view, &DeviceCardView::selectRequested, this,
                    [this](const QString &id) { viewModel_.setSelectedDeviceID(id); });
            connect(card->view, &DeviceCardView::renameRequested, this, [this](const QString &id) {
                for (const Device &d : viewModel_.devices()) {
                    if (d.id() == id) {
                        emit renameRequested(d);
                        return;
                    }
                }
            });
            card->x.reset(frame.x());
            card->y.reset(frame.y());
            if (animate) {
                card->presence.reset(0.0);
                card->presence.setTarget(1.0, QVTransition::Curve::easeInOut, moveSeconds);
            }
            card->view->setPresence(card->presence.value());
            cards_.insert(device.id(), card);
            card->view->show();
        } else if (animate) {
            card->x.setTarget(frame.x(), QVTransition::Curve::easeInOut, moveSeconds);
            card->y.setTarget(frame.y(), QVTransition::Curve::easeInOut, moveSeconds);
        } else if (!card->x.isRunning() && !card->y.isRunning()) {
            card->x.reset(frame.x());
            card->y.reset(frame.y());
        }
        card->view->setDevice(device, monthly);
        card->view->setSelected(isSelected);
        card->view->resize(QSizeF(frame.width(), frame.height()).toSize());
    }
    // A card on its way to a new place passes over the others, never beneath their glyphs: the
    // sliding cards go to the top, cards that stay, come or go lie below them.
    if (animate) {
        for (const QString &id : std::as_const(order_)) {
            GridCard *card = cards_.value(id);
            if (card && (card->x.value() != card->x.target() || card->y.value() != card->y.target()))
                card->view->raise();
        }
    }
    stepMoves();
}

void DeviceGridView::stepMoves()
{
    for (GridCard *card : std::as_const(cards_)) {
        card->view->move(QPointF(card->x.value(), card->y.value()).toPoint());
        card->view->setPresence(card->presence.value());
    }
    for (auto it = leaving_.begin(); it != leaving_.end();) {
        GridCard *card = *it;
        if (card->presence.isRunning()) {
            card->view->setPresence(card->presence.value());
            ++it;
            continue;
        }
        delete card->view;
        delete card;
        it = leaving_.erase(it);
        content_->update();
    }
    if (isMoving())
        content_->update(); // the shadows travel with their cards
    // Frames come from the shared clock only while something slides.
    if (isMoving()) {
        if (!frameConnection_)
            frameConnection_ = connect(&QVClock::instance(), &QVClock::frame, this, &DeviceGridView::stepMoves);
        QVClock::instance().requestFrame(content_);
    } else if (frameConnection_) {
        disconnect(frameConnection_);
        frameConnection_ = {};
    }
    applyCover();
}

void DeviceGridView::setCoveredRect(const QRect &viewportRect)
{
    if (viewportRect == covered_)
        return;
    covered_ = viewportRect;
    applyCover();
}

void DeviceGridView::applyCover()
{
    // What the panel hides for sure: its rectangle but for the rounded corners, where cards show.
    const int corner = int(std::ceil(DeviceDetailView::cornerRadius)) + 1;
    const QRegion hidden = covered_.isEmpty() ? QRegion()
                                              : QRegion(covered_.adjusted(0, corner, 0, -corner)) +
                                                    QRegion(covered_.adjusted(corner, 0, -corner, 0));
    for (GridCard *card : std::as_const(cards_)) {
        const QRect inViewport = card->view->geometry().translated(content_->pos());
        card->view->setPulseHidden(!covered_.isEmpty() && covered_.contains(inViewport));
        card->view->setCoveredArea((hidden & inViewport).translated(-inViewport.topLeft()));
    }
}

void DeviceGridView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutCards(false);
}

void DeviceGridView::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    layoutCards(false);
}

namespace {

// "Aucun appareil ne correspond", with the button that clears the search and the family.
QWidget *makeNoResults(RadarViewModel &viewModel, QWidget *parent)
{
    auto *area = new QWidget(parent);
    area->setObjectName(QStringLiteral("noResults"));
    area->setAttribute(Qt::WA_TranslucentBackground);
    auto *panel = new GlassPanel(GlassPanel::Style{22, QVTheme::cyan, false}, area);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(12);

    column->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 22, QVTheme::cyan.withOpacity(0.7), 62,
                                     QVTheme::cyan.withOpacity(0.08), panel),
                      0, Qt::AlignHCenter);
    column->addWidget(dashboard::text(QStringLiteral("Aucun appareil ne correspond"), 15, Weight::semibold,
                                      Design::rounded, QVTheme::textPrimary, panel), 0, Qt::AlignHCenter);
    column->addWidget(dashboard::text(QStringLiteral("Modifiez la recherche ou réinitialisez les filtres."), 10,
                                      Weight::regular, Design::rounded, QVTheme::textTertiary, panel), 0, Qt::AlignHCenter);
    auto *clear = new PrimaryActionButton(QStringLiteral("Effacer les filtres"), panel);
    clear->setObjectName(QStringLiteral("clearFiltersButton"));
    clear->setStyle({false, QVTheme::cyan, std::nullopt});
    clear->setFixedSize(clear->sizeHint());
    QObject::connect(clear, &QAbstractButton::clicked, area, [&viewModel] {
        const QVTransaction animated(QVAnimation::easeInOut(0.2));
        viewModel.setSearchText(QString());
        viewModel.setSelectedFamily(std::nullopt);
    });
    column->addWidget(clear, 0, Qt::AlignHCenter);

    auto *outer = new QGridLayout(area);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel, 0, 0, Qt::AlignCenter);
    return area;
}

} // namespace

DeviceAreaView::DeviceAreaView(RadarViewModel &viewModel, QWidget *parent) : QWidget(parent), viewModel_(viewModel)
{
    setObjectName(QStringLiteral("deviceArea"));
    setAttribute(Qt::WA_TranslucentBackground);
    empty_ = new EmptyStateView(viewModel_, this);
    noResults_ = makeNoResults(viewModel_, this);
    grid_ = new DeviceGridView(viewModel_, this);
    connect(grid_, &DeviceGridView::renameRequested, this, &DeviceAreaView::renameRequested);
    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(empty_);
    stack->addWidget(noResults_);
    stack->addWidget(grid_);
    refresh();
}

void DeviceAreaView::refresh()
{
    auto *stack = static_cast<QStackedLayout *>(layout());
    const Showing next = viewModel_.devices().isEmpty()           ? Showing::empty
                         : viewModel_.filteredDevices().isEmpty() ? Showing::noResults
                                                                  : Showing::grid;
    // A change made in an animation (a family chip, the filters' reset) cross-fades the page it
    // replaces; any other switches at once.
    if (next != showing_ && QVTransaction::current())
        QVCrossFade::begin(this, *QVTransaction::current());
    showing_ = next;
    if (next == Showing::empty) {
        empty_->refresh();
        stack->setCurrentWidget(empty_);
    } else if (next == Showing::noResults) {
        stack->setCurrentWidget(noResults_);
    } else {
        stack->setCurrentWidget(grid_);
    }
    // The grid keeps its cards in step even while hidden, so it comes back as it was left.
    grid_->refresh();
}

#include "views/main/DeviceAreaView.h"
#include <QPaintEvent>

#include "design/Formatters.h"
#include "design/GlassButtons.h"
#include "design/GlassPanel.h"
#include "design/QVAppearance.h"
#include "design/QVCrossFade.h"
#include "design/QVItemList.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "design/SymbolView.h"
#include "state/RadarViewModel.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/DeviceDetailView.h"
#include "views/main/DashboardWidgets.h"
#include "views/main/DeviceCosts.h"
#include "views/main/DeviceGridGeometry.h"
#include "views/main/EmptyStateView.h"

#include <QMouseEvent>
#include <QPainter>

#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <cmath>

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
    explicit CardShadowsLayer(DeviceGridView *grid) : m_grid(grid) {}

    int itemCount() const override { return int(m_grid->order().size()); }
    QWidget *itemAt(int index) const override
    {
        return index >= 0 && index < m_grid->order().size() ? m_grid->cardFor(m_grid->order()[index])
                                                            : nullptr;
    }
    int indexOfItem(const QWidget *item) const override
    {
        const auto *card = qobject_cast<const DeviceCardView *>(item);
        if (!card || m_grid->cardFor(card->device().id()) != card)
            return -1;
        return int(m_grid->order().indexOf(card->device().id()));
    }
    QString itemName(int index) const override { return m_grid->cardName(index); }
    QRect itemRect(int index) const override
    {
        return DeviceGridGeometry::frame(index, m_grid->viewport()->width(), DeviceGridView::cardHeight)
            .toRect();
    }
    int columnCount() const override { return DeviceGridGeometry::columnCount(m_grid->viewport()->width()); }
    void focusItem(int index, Qt::FocusReason reason) override { m_grid->focusCard(index, reason); }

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
            const QRectF shown =
                DeviceCardView::presentedRect(DeviceCardView::cardRect(cell, card->hoverAmount()), presence);
            DeviceCardView::paintShadow(painter, shown, card->content(), card->selectionAmount(), scheme);
            painter.restore();
        }
    }

private:
    DeviceGridView *m_grid;
};

} // namespace

DeviceGridView::DeviceGridView(RadarViewModel &viewModel, QWidget *parent)
    : QScrollArea(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("deviceGrid"));
    qvHideScrollBackground(this);
    qvHideScrollIndicators(this);
    setWidgetResizable(false);
    m_content = new CardShadowsLayer(this);
    m_content->setObjectName(QStringLiteral("deviceGridContent"));
    m_content->setAccessibleName(QStringLiteral("Appareils"));
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    qvSetScrollContent(this, m_content);
    // The grid is no Tab stop itself: its current card is.
    setFocusPolicy(Qt::NoFocus);
}

int DeviceGridView::currentIndex() const
{
    return m_content->currentIndex();
}

QString DeviceGridView::cardName(int index) const
{
    if (index < 0 || index >= m_shown.size())
        return QString();
    const Device &device = m_shown[index];
    return DeviceCardView::contentFor(
               device, devicecosts::monthly(device.power.averageWatts, m_viewModel.tariffPerKWh()))
        .accessibleName;
}

void DeviceGridView::focusCard(int index, Qt::FocusReason reason)
{
    if (index < 0 || index >= m_order.size())
        return;
    const QRectF frame = DeviceGridGeometry::frame(index, viewport()->width(), cardHeight);
    // The whole card in sight, with room for its shadow where the viewport allows.
    ensureVisible(int(frame.center().x()), int(frame.center().y()), int(frame.width() / 2),
                  int(std::min(frame.height() / 2 + 10, viewport()->height() / 2.0)));
    layoutCards(false);
    m_content->setCurrentIndex(index);
    if (QWidget *card = cardFor(m_order[index]))
        card->setFocus(reason);
}

bool DeviceGridView::eventFilter(QObject *watched, QEvent *event)
{
    // A card that takes the focus some other way (a click, the panel giving it back) comes into sight.
    if (event->type() == QEvent::FocusIn) {
        if (auto *card = qobject_cast<DeviceCardView *>(watched); card && card->parentWidget() == m_content) {
            const QRect at = card->geometry();
            ensureVisible(at.center().x(), at.center().y(), at.width() / 2,
                          std::min(at.height() / 2 + 10, viewport()->height() / 2));
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

QWidget *DeviceGridView::cardFor(const QString &deviceID) const
{
    const GridCard *card = m_cards.value(deviceID);
    return card ? card->view : nullptr;
}

DeviceGridView::~DeviceGridView()
{
    qDeleteAll(m_cards);
    qDeleteAll(m_leaving);
}

bool DeviceGridView::isMoving() const
{
    for (const GridCard *card : std::as_const(m_cards)) {
        if (card->x.isRunning() || card->y.isRunning() || card->presence.isRunning())
            return true;
    }
    return !m_leaving.isEmpty();
}

void DeviceGridView::refresh()
{
    m_shown = m_viewModel.filteredDevices();
    QStringList order;
    order.reserve(m_shown.size());
    for (const Device &device : m_shown)
        order << device.id();
    const bool reordered = order != m_order;
    m_order = order;
    // Cards of devices no longer shown go: shrinking and fading when the change is animated.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (m_order.contains(it.key())) {
            ++it;
            continue;
        }
        GridCard *card = it.value();
        it = m_cards.erase(it);
        if (reordered) {
            card->view->setAttribute(Qt::WA_TransparentForMouseEvents);
            card->presence.setTarget(0.0, QVTransition::Curve::easeInOut, moveSeconds);
            m_leaving.append(card);
        } else {
            delete card->view;
            delete card;
        }
    }
    layoutCards(reordered);
    m_content->itemsChanged();
}

void DeviceGridView::layoutCards(bool animate)
{
    const double width = viewport()->width();
    m_content->resize(
        viewport()->width(),
        int(std::ceil(DeviceGridGeometry::contentHeight(int(m_shown.size()), width, cardHeight))));
    // Build the cards in and near sight: one screen above and below.
    const double top = verticalScrollBar()->value() - viewport()->height();
    const double bottom = verticalScrollBar()->value() + 2.0 * viewport()->height();
    const auto [first, last] =
        DeviceGridGeometry::visibleRange(int(m_shown.size()), width, cardHeight, top, bottom);
    const auto selected = m_viewModel.selectedDeviceID();
    const double tariff = m_viewModel.tariffPerKWh();
    for (int i = 0; i < m_shown.size(); ++i) {
        const Device &device = m_shown[i];
        GridCard *card = m_cards.value(device.id());
        const bool near = i >= first && i < last;
        if (!card && !near)
            continue;
        const QRectF frame = DeviceGridGeometry::frame(i, width, cardHeight);
        const double monthly = devicecosts::monthly(device.power.averageWatts, tariff);
        const bool isSelected = selected && *selected == device.id();
        if (!card) {
            card = new GridCard;
            card->view = new DeviceCardView(device, monthly, isSelected, m_content);
            card->view->setShadowPaintedByParent(true);
            card->view->installEventFilter(this);
            connect(card->view, &DeviceCardView::selectRequested, this,
                    [this](const QString &id) { m_viewModel.setSelectedDeviceID(id); });
            connect(card->view, &DeviceCardView::renameRequested, this, [this](const QString &id) {
                for (const Device &d : m_viewModel.devices()) {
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
            m_cards.insert(device.id(), card);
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
        for (const QString &id : std::as_const(m_order)) {
            GridCard *card = m_cards.value(id);
            if (card && (card->x.value() != card->x.target() || card->y.value() != card->y.target()))
                card->view->raise();
        }
    }
    stepMoves();
}

void DeviceGridView::stepMoves()
{
    for (GridCard *card : std::as_const(m_cards)) {
        card->view->move(QPointF(card->x.value(), card->y.value()).toPoint());
        card->view->setPresence(card->presence.value());
    }
    for (auto it = m_leaving.begin(); it != m_leaving.end();) {
        GridCard *card = *it;
        if (card->presence.isRunning()) {
            card->view->setPresence(card->presence.value());
            ++it;
            continue;
        }
        delete card->view;
        delete card;
        it = m_leaving.erase(it);
        m_content->update();
    }
    if (isMoving())
        m_content->update(); // the shadows travel with their cards
    // Frames come from the shared clock only while something slides.
    if (isMoving()) {
        if (!m_frameConnection)
            m_frameConnection =
                connect(&QVClock::instance(), &QVClock::frame, this, &DeviceGridView::stepMoves);
        QVClock::instance().requestFrame(m_content);
    } else if (m_frameConnection) {
        disconnect(m_frameConnection);
        m_frameConnection = {};
    }
    applyCover();
}

void DeviceGridView::setCoveredRect(const QRect &viewportRect)
{
    if (viewportRect == m_covered)
        return;
    m_covered = viewportRect;
    applyCover();
}

void DeviceGridView::applyCover()
{
    // What the panel hides for sure: its rectangle but for the rounded corners, where cards show.
    const int corner = int(std::ceil(DeviceDetailView::cornerRadius)) + 1;
    const QRegion hidden = m_covered.isEmpty() ? QRegion()
                                               : QRegion(m_covered.adjusted(0, corner, 0, -corner)) +
                                                     QRegion(m_covered.adjusted(corner, 0, -corner, 0));
    for (GridCard *card : std::as_const(m_cards)) {
        const QRect inViewport = card->view->geometry().translated(m_content->pos());
        card->view->setPulseHidden(!m_covered.isEmpty() && m_covered.contains(inViewport));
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

    column->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 22, QVTheme::cyan.withOpacity(0.7),
                                     62, QVTheme::cyan.withOpacity(0.08), panel),
                      0, Qt::AlignHCenter);
    column->addWidget(dashboard::text(QStringLiteral("Aucun appareil ne correspond"), 15, Weight::semibold,
                                      Design::rounded, QVTheme::textPrimary, panel),
                      0, Qt::AlignHCenter);
    column->addWidget(dashboard::text(QStringLiteral("Modifiez la recherche ou réinitialisez les filtres."),
                                      10, Weight::regular, Design::rounded, QVTheme::textTertiary, panel),
                      0, Qt::AlignHCenter);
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

DeviceAreaView::DeviceAreaView(RadarViewModel &viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("deviceArea"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_empty = new EmptyStateView(m_viewModel, this);
    m_noResults = makeNoResults(m_viewModel, this);
    m_grid = new DeviceGridView(m_viewModel, this);
    connect(m_grid, &DeviceGridView::renameRequested, this, &DeviceAreaView::renameRequested);
    auto *stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_empty);
    stack->addWidget(m_noResults);
    stack->addWidget(m_grid);
    refresh();
}

void DeviceAreaView::refresh()
{
    auto *stack = static_cast<QStackedLayout *>(layout());
    const Showing next = m_viewModel.devices().isEmpty()           ? Showing::empty
                         : m_viewModel.filteredDevices().isEmpty() ? Showing::noResults
                                                                   : Showing::grid;
    // A change made in an animation (a family chip, the filters' reset) cross-fades the page it
    // replaces; any other switches at once.
    if (next != m_showing && QVTransaction::current())
        QVCrossFade::begin(this, *QVTransaction::current());
    m_showing = next;
    if (next == Showing::empty) {
        m_empty->refresh();
        stack->setCurrentWidget(m_empty);
    } else if (next == Showing::noResults) {
        stack->setCurrentWidget(m_noResults);
    } else {
        stack->setCurrentWidget(m_grid);
    }
    // The grid keeps its cards in step even while hidden, so it comes back as it was left.
    m_grid->refresh();
}

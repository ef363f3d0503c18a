#include "views/main/DeviceAreaView.h"

#include "state/RadarViewModel.h"
#include "views/main/DashboardWidgets.h"
#include "views/main/DeviceCosts.h"
#include "views/main/DeviceGridGeometry.h"
#include "views/main/EmptyStateView.h"
#include "design/Formatters.h"
#include "design/GlassButtons.h"
#include "design/GlassPanel.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using QVFonts::Design;
using QVFonts::Weight;

// One cell of the grid: a plain glass card with the device's name, address and power. A click
// selects the device; its context menu renames it.
class GridCard : public QWidget {
public:
    GridCard(const Device &device, QWidget *parent) : QWidget(parent), device_(device)
    {
        setObjectName(QStringLiteral("deviceCard.") + device.id());
        setAttribute(Qt::WA_TranslucentBackground);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Cliquer pour ouvrir la fiche énergétique"));
    }
    void set(const Device &device, double monthlyCost, bool selected)
    {
        device_ = device;
        monthlyCost_ = monthlyCost;
        selected_ = selected;
        update();
    }
    const Device &device() const { return device_; }
    bool isSelected() const { return selected_; }

    std::function<void()> onSelect;
    std::function<void()> onRename;
    QVTransition x{0}, y{0};

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QVColorScheme scheme = QVAppearance::schemeOf(this);
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QVPaint::glassMaterial(painter, QVPaint::roundedRect(card, 21), false, scheme);
        QVPaint::strokeInside(painter, card, 21, selected_ ? 1.4 : 1,
                              (selected_ ? QVTheme::cyan.withOpacity(0.85) : QVTheme::surface(0.11, 1)).resolve(scheme));
        painter.setPen(QVTheme::textPrimary.resolve(scheme));
        painter.setFont(QVFonts::font(13, Weight::semibold, Design::rounded));
        const QRectF text = card.adjusted(16, 16, -16, -16);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(device_.displayName(), Qt::ElideRight, int(text.width())));
        painter.setPen(QVTheme::textSecondary.resolve(scheme));
        painter.setFont(QVFonts::font(10, Weight::medium, Design::rounded));
        painter.drawText(text.adjusted(0, 22, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, device_.host.ipAddress);
        painter.setFont(QVFonts::font(26, Weight::bold, Design::rounded));
        painter.setPen(QVTheme::textPrimary.resolve(scheme));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                         Formatters::watts(device_.power.averageWatts) + QStringLiteral(" W · ") +
                             Formatters::euro(monthlyCost_, 2) + QStringLiteral("/mois"));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onSelect)
            onSelect();
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Renommer…"), this, [this] {
            if (onRename)
                onRename();
        });
        menu.addAction(QStringLiteral("Ouvrir la fiche"), this, [this] {
            if (onSelect)
                onSelect();
        });
        menu.exec(event->globalPos());
    }

private:
    Device device_;
    double monthlyCost_ = 0;
    bool selected_ = false;
};

DeviceGridView::DeviceGridView(RadarViewModel &viewModel, QWidget *parent) : QScrollArea(parent), viewModel_(viewModel)
{
    setObjectName(QStringLiteral("deviceGrid"));
    qvHideScrollBackground(this);
    qvHideScrollIndicators(this);
    setWidgetResizable(false);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("deviceGridContent"));
    content_->setAttribute(Qt::WA_TranslucentBackground);
    setWidget(content_);
}

QWidget *DeviceGridView::cardFor(const QString &deviceID) const
{
    return cards_.value(deviceID);
}

bool DeviceGridView::isMoving() const
{
    for (const GridCard *card : cards_) {
        if (card->x.isRunning() || card->y.isRunning())
            return true;
    }
    return false;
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
    // Cards of devices no longer shown go.
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (!order_.contains(it.key())) {
            delete it.value();
            it = cards_.erase(it);
        } else {
            ++it;
        }
    }
    layoutCards(reordered);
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
        if (!card) {
            card = new GridCard(device, content_);
            const QString id = device.id();
            card->onSelect = [this, id] { viewModel_.setSelectedDeviceID(id); };
            card->onRename = [this, id] {
                for (const Device &d : viewModel_.devices()) {
                    if (d.id() == id) {
                        emit renameRequested(d);
                        return;
                    }
                }
            };
            card->x.reset(frame.x());
            card->y.reset(frame.y());
            cards_.insert(id, card);
            card->show();
        } else if (animate) {
            card->x.setTarget(frame.x(), QVTransition::Curve::easeInOut, moveSeconds);
            card->y.setTarget(frame.y(), QVTransition::Curve::easeInOut, moveSeconds);
        } else if (!card->x.isRunning() && !card->y.isRunning()) {
            card->x.reset(frame.x());
            card->y.reset(frame.y());
        }
        card->set(device, devicecosts::monthly(device.power.averageWatts, tariff), selected && *selected == device.id());
        card->resize(QSizeF(frame.width(), frame.height()).toSize());
    }
    stepMoves();
}

void DeviceGridView::stepMoves()
{
    for (GridCard *card : cards_)
        card->move(QPointF(card->x.value(), card->y.value()).toPoint());
    // Frames come from the shared clock only while something slides.
    if (isMoving()) {
        if (!frameConnection_)
            frameConnection_ = connect(&QVClock::instance(), &QVClock::frame, this, &DeviceGridView::stepMoves);
        QVClock::instance().requestFrame(content_);
    } else if (frameConnection_) {
        disconnect(frameConnection_);
        frameConnection_ = {};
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

    class Badge : public QWidget {
    public:
        explicit Badge(QWidget *parent) : QWidget(parent)
        {
            setAttribute(Qt::WA_TranslucentBackground);
            setFixedSize(62, 62);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            const QVColorScheme scheme = QVAppearance::schemeOf(this);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QVTheme::cyan.withOpacity(0.08).resolve(scheme));
            painter.drawEllipse(QRectF(rect()));
            QVSymbols::draw(painter, QRectF(rect()), QStringLiteral("magnifyingglass"), 22,
                            QVTheme::cyan.withOpacity(0.7).resolve(scheme));
        }
    };
    column->addWidget(new Badge(panel), 0, Qt::AlignHCenter);
    column->addWidget(dashboard::text(QStringLiteral("Aucun appareil ne correspond"), 15, Weight::semibold,
                                      Design::rounded, QVTheme::textPrimary, panel), 0, Qt::AlignHCenter);
    column->addWidget(dashboard::text(QStringLiteral("Modifiez la recherche ou réinitialisez les filtres."), 10,
                                      Weight::regular, Design::rounded, QVTheme::textTertiary, panel), 0, Qt::AlignHCenter);
    auto *clear = new PrimaryActionButton(QStringLiteral("Effacer les filtres"), panel);
    clear->setObjectName(QStringLiteral("clearFiltersButton"));
    clear->setStyle({false, QVTheme::cyan, std::nullopt});
    clear->setFixedSize(clear->sizeHint());
    QObject::connect(clear, &QAbstractButton::clicked, area, [&viewModel] {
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
    if (viewModel_.devices().isEmpty()) {
        showing_ = Showing::empty;
        empty_->refresh();
        stack->setCurrentWidget(empty_);
    } else if (viewModel_.filteredDevices().isEmpty()) {
        showing_ = Showing::noResults;
        stack->setCurrentWidget(noResults_);
    } else {
        showing_ = Showing::grid;
        stack->setCurrentWidget(grid_);
    }
    // The grid keeps its cards in step even while hidden, so it comes back as it was left.
    grid_->refresh();
}

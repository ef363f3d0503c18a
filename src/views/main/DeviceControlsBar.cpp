#include "views/main/DeviceControlsBar.h"

#include "design/QVAccessible.h"
#include "design/QVAnnouncer.h"

#include "design/GlassChip.h"
#include "design/GlassFields.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVSheet.h"
#include "design/QVTheme.h"
#include "design/SymbolView.h"
#include "state/RadarViewModel.h"
#include "views/main/DashboardWidgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

using QVFonts::Design;
using QVFonts::Weight;

namespace {

constexpr QVColor computingTint = QVColor::adaptive(0x7EB6FF, 0x7EB6FF, 1, 1);

// A chip's tap changes the family filter in this animation: the chips' looks and the device area
// follow it.
const QVAnimation familyAnimation = QVAnimation::easeInOut(0.18);

// A row of the sort popover, its background filled while it is the current order.
class SortRow : public PlainButton {
public:
    SortRow(DeviceSort sort, bool current, QWidget *parent) : PlainButton(parent), m_current(current)
    {
        setObjectName(QStringLiteral("sortRow.") + devicesort::rawValue(sort));
        QVAccessible::describe(this, QAccessible::RadioButton, DeviceControlsBar::sortLabel(sort));
        QVAccessible::setChecked(this, current);
        setCheckable(false);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 6, 8, 6);
        row->addWidget(dashboard::text(DeviceControlsBar::sortLabel(sort), 10.5, Weight::medium,
                                       Design::rounded,
                                       current ? QVTheme::textPrimary : QVTheme::textSecondary, this));
        row->addStretch(1);
        if (current) {
            auto *check = new SymbolView(QStringLiteral("checkmark"), 8, QVTheme::cyan, this);
            check->setObjectName(QStringLiteral("sortCheckmark"));
            row->addWidget(check);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_current) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(QVPaint::roundedRect(QRectF(rect()), 6),
                             QVTheme::controlFillHover.resolve(QVAppearance::schemeOf(this)));
        }
        paintFocusRing(painter);
    }

public:
    bool isCurrent() const { return m_current; }

private:
    bool m_current;
};

} // namespace

DeviceControlsBar::DeviceControlsBar(RadarViewModel &viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("deviceControls"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(height);

    m_search = new GlassSearchField(this);
    m_search->setObjectName(QStringLiteral("deviceSearch"));
    m_search->setFixedWidth(206);
    connect(m_search, &GlassSearchField::textChanged, this, [this](const QString &text) {
        if (text != m_viewModel.searchText())
            m_viewModel.setSearchText(text);
    });

    // The chips scroll sideways when the row is narrow; no indicator shows.
    auto *chipScroll = new QScrollArea(this);
    chipScroll->setObjectName(QStringLiteral("familyChips"));
    chipScroll->setFocusPolicy(Qt::NoFocus); // its chips are the Tab stops
    qvHideScrollBackground(chipScroll);
    qvHideScrollIndicators(chipScroll);
    chipScroll->setWidgetResizable(true);
    auto *chips = new QWidget;
    chips->setAttribute(Qt::WA_TranslucentBackground);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 2, 0, 2);
    chipRow->setSpacing(6);
    m_allChip =
        new GlassChip({QStringLiteral("Tous"), QString(), 0, GlassChipStyle::selected, QVTheme::cyan}, chips);
    m_allChip->setObjectName(QStringLiteral("chip.all"));
    connect(m_allChip, &QAbstractButton::clicked, this, [this] {
        const QVTransaction animated(familyAnimation);
        m_viewModel.setSelectedFamily(std::nullopt);
    });
    chipRow->addWidget(m_allChip);
    for (const DeviceFamily family : DeviceFamily::allCases()) {
        auto *chip =
            new GlassChip({title(family), symbol(family), 0, GlassChipStyle::normal, tint(family)}, chips);
        chip->setObjectName(QStringLiteral("chip.") + family.rawValue());
        connect(chip, &QAbstractButton::clicked, this, [this, family] {
            const QVTransaction animated(familyAnimation);
            const auto current = m_viewModel.selectedFamily();
            m_viewModel.setSelectedFamily(current && *current == family ? std::nullopt
                                                                        : std::optional(family));
        });
        m_familyChips << chip;
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    qvSetScrollContent(chipScroll, chips);
    chipScroll->setFixedHeight(height);

    m_count = dashboard::text(QString(), 8.5, Weight::semibold, Design::rounded, QVTheme::textTertiary, this);
    m_count->setFont(QVFonts::monospacedDigits(m_count->font()));
    m_count->setObjectName(QStringLiteral("deviceCount"));

    // The sort button: its capsule is the hit area.
    auto *sortBackground = new ControlFrame(ControlFrame::capsule, 0.8, this);
    auto *sortLayout = new QHBoxLayout(sortBackground);
    sortLayout->setContentsMargins(0, 0, 0, 0);
    m_sortButton = new PlainButton(sortBackground);
    m_sortButton->setObjectName(QStringLiteral("sortButton"));
    m_sortButton->setFocusRingRadius(-1);
    sortLayout->addWidget(m_sortButton);
    auto *label = new QHBoxLayout(m_sortButton);
    label->setContentsMargins(9, 6, 9, 6);
    label->setSpacing(5);
    label->addWidget(
        new SymbolView(QStringLiteral("arrow.up.arrow.down"), 8, QVTheme::textSecondary, m_sortButton));
    m_sortTitle =
        dashboard::text(QString(), 9, Weight::medium, Design::rounded, QVTheme::textSecondary, m_sortButton);
    m_sortTitle->setObjectName(QStringLiteral("sortTitle"));
    label->addWidget(m_sortTitle);
    label->addWidget(new SymbolView(QStringLiteral("chevron.down"), 7, QVTheme::textSecondary, m_sortButton));
    sortBackground->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_sortButton, &QAbstractButton::clicked, this, &DeviceControlsBar::toggleSort);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_search, 0, Qt::AlignVCenter);
    row->addWidget(chipScroll, 1);
    row->addSpacing(2 + 8); // the flexible gap before the count: at least 2, plus the row's spacing
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addWidget(sortBackground, 0, Qt::AlignVCenter);

    refresh();
}

QVColor DeviceControlsBar::tint(DeviceFamily family)
{
    switch (family) {
    case DeviceFamily::screens:
        return QVTheme::cyan;
    case DeviceFamily::computing:
        return computingTint;
    case DeviceFamily::smartHome:
        return QVTheme::mint;
    case DeviceFamily::other:
        return QVTheme::violet;
    }
    return QVTheme::violet;
}

QString DeviceControlsBar::title(DeviceFamily family)
{
    switch (family) {
    case DeviceFamily::screens:
        return QStringLiteral("Écrans");
    case DeviceFamily::computing:
        return QStringLiteral("Informatique");
    case DeviceFamily::smartHome:
        return QStringLiteral("Maison");
    case DeviceFamily::other:
        return QStringLiteral("Autres");
    }
    return QString();
}

QString DeviceControlsBar::symbol(DeviceFamily family)
{
    switch (family) {
    case DeviceFamily::screens:
        return QStringLiteral("display");
    case DeviceFamily::computing:
        return QStringLiteral("memorychip");
    case DeviceFamily::smartHome:
        return QStringLiteral("house.fill");
    case DeviceFamily::other:
        return QStringLiteral("questionmark.circle");
    }
    return QString();
}

QString DeviceControlsBar::sortLabel(DeviceSort sort)
{
    switch (sort) {
    case DeviceSort::power:
        return QStringLiteral("Puissance");
    case DeviceSort::name:
        return QStringLiteral("Nom");
    case DeviceSort::category:
        return QStringLiteral("Catégorie");
    case DeviceSort::ip:
        return QStringLiteral("Adresse IP");
    }
    return QString();
}

QString DeviceControlsBar::countText(qsizetype shown, qsizetype total)
{
    return QString::number(shown) + QLatin1Char('/') + QString::number(total);
}

QString DeviceControlsBar::spokenCountText(qsizetype shown, qsizetype total)
{
    return QString::number(shown) +
           (shown >= 2 ? QStringLiteral(" appareils sur ") : QStringLiteral(" appareil sur ")) +
           QString::number(total);
}

void DeviceControlsBar::refresh()
{
    if (m_search->text() != m_viewModel.searchText())
        m_search->setText(m_viewModel.searchText());
    const auto selected = m_viewModel.selectedFamily();
    m_allChip->setContent({QStringLiteral("Tous"), QString(), int(m_viewModel.devices().size()),
                           selected ? GlassChipStyle::normal : GlassChipStyle::selected, QVTheme::cyan});
    for (int i = 0; i < m_familyChips.size(); ++i) {
        const DeviceFamily family = DeviceFamily::allCases()[std::size_t(i)];
        m_familyChips[i]->setContent(
            {title(family), symbol(family), m_viewModel.count(family),
             selected && *selected == family ? GlassChipStyle::selected : GlassChipStyle::normal,
             tint(family)});
        m_familyChips[i]->setFixedSize(m_familyChips[i]->sizeHint());
    }
    m_allChip->setFixedSize(m_allChip->sizeHint());
    const qsizetype shown = m_viewModel.filteredDevices().size();
    m_count->setText(countText(shown, m_viewModel.devices().size()));
    // A new search or family changes the count the user reads beside the chips: screen readers hear it,
    // with the family when that changed.
    const bool familyChanged = m_shownSearch && m_shownFamily != selected;
    if (m_shownSearch && (familyChanged || *m_shownSearch != m_viewModel.searchText()))
        QVAnnouncer::announce(this,
                              (familyChanged ? QStringLiteral("Filtre ") +
                                                   (selected ? title(*selected) : QStringLiteral("Tous")) +
                                                   QStringLiteral(", ")
                                             : QString()) +
                                  spokenCountText(shown, m_viewModel.devices().size()));
    m_shownSearch = m_viewModel.searchText();
    m_shownFamily = selected;
    m_sortTitle->setText(sortLabel(m_viewModel.sortOption()));
    const QString sortName = QStringLiteral("Trier par : ") + sortLabel(m_viewModel.sortOption());
    if (m_sortButton->accessibleName() != sortName)
        m_sortButton->setAccessibleName(sortName);
    // The capsule around the button follows the title's width.
    m_sortButton->updateGeometry();
    m_sortButton->parentWidget()->updateGeometry();
}

bool DeviceControlsBar::isSortShown() const
{
    return m_sortPopover && m_sortPopover->isVisible();
}

void DeviceControlsBar::toggleSort()
{
    if (isSortShown()) {
        m_sortPopover->close();
        return;
    }
    auto *popover = new SortPopover(m_viewModel.sortOption(), this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    m_sortPopover = popover;
    connect(popover, &SortPopover::chosen, this, [this, popover](DeviceSort sort) {
        m_viewModel.setSortOption(sort);
        popover->close();
    });
    popover->popUp(m_sortButton);
}

SortPopover::SortPopover(DeviceSort current, QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("sortPopover"));
    QVAppearance::setWidgetScheme(this, QVAppearance::schemeOf(parent));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    auto *header = dashboard::text(QStringLiteral("Trier par"), 8, Weight::bold, Design::rounded,
                                   QVTheme::textTertiary, this);
    header->setContentsMargins(8, 5, 8, 5);
    column->addWidget(header);
    for (const DeviceSort sort : devicesort::allCases()) {
        auto *row = new SortRow(sort, sort == current, this);
        connect(row, &QAbstractButton::clicked, this, [this, sort] { emit chosen(sort); });
        column->addWidget(row);
    }
    setFixedWidth(popoverWidth);
}

void SortPopover::popUp(QWidget *anchor)
{
    // A sheet over the window blocks its popovers.
    if (QVSheet::isOpenOver(anchor)) {
        close();
        return;
    }
    adjustSize();
    const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
    QPoint at(below.x() - width() / 2, below.y() + 4);
    if (const QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    move(at);
    show();
    // Opened from the keyboard or not, the keys act on the current order first.
    for (auto *row : findChildren<SortRow *>()) {
        if (row->isCurrent())
            row->setFocus(Qt::OtherFocusReason);
    }
}

void SortPopover::paintEvent(QPaintEvent *)
{
    // An opaque body (a translucent popup would grab as transparent offscreen), with the glass over it.
    QPainter painter(this);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    painter.fillRect(rect(), QVTheme::backgroundTop.resolve(scheme));
    QVPaint::glassMaterial(painter, QVPaint::roundedRect(QRectF(rect()), 0), false, scheme);
    QVPaint::strokeInside(painter, QRectF(rect()), 0, 0.8, QVTheme::controlStroke.resolve(scheme));
}

#include "views/main/SidebarEnergySection.h"
#include "model/SafeText.h"

#include "design/FittingLabel.h"
#include "design/Formatters.h"
#include "design/PowerPalette.h"
#include "design/QVPlainText.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "state/RadarViewModel.h"
#include "views/main/FigureTexts.h"
#include "views/main/SidebarPieces.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using Weight = QVFonts::Weight;
using Design = QVFonts::Design;

namespace {

// Bottom-aligned labels of different sizes share their last baseline when each keeps the largest descent.
void shareBaseline(std::initializer_list<FittingLabel *> labels)
{
    double descent = 0;
    for (FittingLabel *label : labels)
        descent = std::max(descent, QFontMetricsF(label->style().font).descent());
    for (FittingLabel *label : labels)
        label->setReservedDescent(descent);
}

} // namespace

SidebarEnergyGroup::SidebarEnergyGroup(QWidget *parent) : QWidget(parent)
{
    auto *group = bare<QVBoxLayout>(this, 12);

    // Load: title and count; watts with the month's energy and cost; range.
    auto *total = new QWidget(this);
    auto *totalStack = bare<QVBoxLayout>(total, 4);
    auto *head = new QWidget(total);
    auto *headRow = bare<QHBoxLayout>(head, 8);
    headRow->addWidget(new SectionLabel(QStringLiteral("Charge estimée"), QStringLiteral("bolt.fill"), head));
    headRow->addStretch(1);
    m_count = FittingLabel::make("sidebarDeviceCount", 8.2, Weight::medium, Design::rounded,
                                 QVTheme::textTertiary, head);
    headRow->addWidget(m_count);
    totalStack->addWidget(head);

    auto *load = new QWidget(total);
    auto *loadRow = bare<QHBoxLayout>(load, 4);
    m_watts = FittingLabel::make("sidebarTotalWatts", 31, Weight::bold, Design::rounded, QVTheme::textPrimary,
                                 load);
    auto *unit = FittingLabel::make(nullptr, 11, Weight::semibold, Design::rounded, QVTheme::textTertiary,
                                    load, Qt::ElideNone, QStringLiteral("W"));
    // The month's two lines take all the width the watts leave and paint against its right edge. Sized
    // to their own texts instead, they would keep the width of the previous texts until the nested
    // layouts caught up, and a longer figure would lose its first digits meanwhile.
    auto *month = new QWidget(load);
    auto *monthStack = bare<QVBoxLayout>(month, 1);
    m_monthlyEnergy = FittingLabel::make("sidebarMonthlyEnergy", 9.5, Weight::semibold, Design::rounded,
                                         QVTheme::textSecondary, month, Qt::ElideRight);
    m_monthlyCost = FittingLabel::make("sidebarMonthlyCost", 8.5, Weight::medium, Design::rounded,
                                       QVTheme::textTertiary, month, Qt::ElideRight);
    m_monthlyEnergy->setStyleAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_monthlyCost->setStyleAlignment(Qt::AlignRight | Qt::AlignVCenter);
    monthStack->addWidget(m_monthlyEnergy);
    monthStack->addWidget(m_monthlyCost);
    shareBaseline({m_watts, unit, m_monthlyCost});
    loadRow->addWidget(m_watts, 0, Qt::AlignBottom);
    loadRow->addWidget(unit, 0, Qt::AlignBottom);
    loadRow->addWidget(month, 1, Qt::AlignBottom);
    totalStack->addWidget(load);

    m_range = FittingLabel::make("sidebarRange", 8, Weight::regular, Design::rounded, QVTheme::textTertiary,
                                 total, Qt::ElideRight);
    totalStack->addWidget(m_range);
    group->addWidget(total);

    // The yearly tile.
    m_annualTile = new AnnualTileBackground(this);
    m_annualTile->setObjectName(QStringLiteral("sidebarAnnualTile"));
    auto *tile = bare<QVBoxLayout>(m_annualTile, 5);
    tile->setContentsMargins(10, 10, 10, 10);
    auto *yearHead = new QWidget(m_annualTile);
    auto *yearHeadRow = bare<QHBoxLayout>(yearHead, 6);
    yearHeadRow->addWidget(
        new SectionLabel(QStringLiteral("Projection annuelle"), QStringLiteral("calendar"), yearHead), 0,
        Qt::AlignVCenter);
    yearHeadRow->addStretch(1);
    m_annualCost =
        FittingLabel::make("sidebarAnnualCost", 17, Weight::bold, Design::rounded, QVTheme::mint, yearHead);
    yearHeadRow->addWidget(m_annualCost);
    tile->addWidget(yearHead);

    auto *yearLine = new QWidget(m_annualTile);
    auto *yearLineRow = bare<QHBoxLayout>(yearLine, 4);
    m_annualEnergy = FittingLabel::make("sidebarAnnualEnergy", 9, Weight::semibold, Design::rounded,
                                        QVTheme::textSecondary, yearLine);
    auto *dot = FittingLabel::make(nullptr, 9, Weight::regular, Design::standard, QVTheme::textTertiary,
                                   yearLine, Qt::ElideNone, QStringLiteral("·"));
    m_annualNetwork = FittingLabel::make("sidebarAnnualNetwork", 8.4, Weight::medium, Design::rounded,
                                         QVTheme::textTertiary, yearLine, Qt::ElideMiddle);
    yearLineRow->addWidget(m_annualEnergy);
    yearLineRow->addWidget(dot);
    yearLineRow->addWidget(m_annualNetwork, 1);
    tile->addWidget(yearLine);
    tile->addWidget(FittingLabel::make(
        "sidebarAnnualNote", 8, Weight::regular, Design::rounded, QVTheme::textTertiary, m_annualTile,
        Qt::ElideRight, QStringLiteral("Tous les appareils du réseau affiché, sur 365 jours.")));
    group->addWidget(m_annualTile);
}

void SidebarEnergyGroup::refresh(const RadarViewModel &viewModel)
{
    m_count->setText(deviceCountText(viewModel.devices().size()));
    m_watts->setText(Formatters::watts(viewModel.totalAverageWatts()));
    m_monthlyEnergy->setText(Formatters::energy(viewModel.monthlyEnergyKWh()) + QStringLiteral(" kWh/mois"));
    m_monthlyCost->setText(Formatters::euro(viewModel.monthlyCost(), 2) + QStringLiteral(" / mois"));
    m_range->setText(figuretexts::sidebarRange(viewModel.totalLowWatts(), viewModel.totalHighWatts()));

    const QString network = viewModel.networkLabel();
    m_annualCost->setText(Formatters::euro(viewModel.annualCost(), 0));
    m_annualEnergy->setText(Formatters::energy(viewModel.annualEnergyKWh()) + QStringLiteral(" kWh/an"));
    m_annualNetwork->setText(text::Outside(network));
    QVPlainText::setToolTip(m_annualTile, figuretexts::sidebarAnnualToolTip(
                                              network, viewModel.annualEnergyKWh(), viewModel.annualCost()));
}

SidebarLegendGroup::SidebarLegendGroup(QWidget *parent) : QWidget(parent)
{
    auto *group = bare<QVBoxLayout>(this, 12);

    auto *legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("sidebarLegend"));
    auto *legendStack = bare<QVBoxLayout>(legend, 4);
    legendStack->setContentsMargins(0, 2, 0, 0);
    legendStack->addWidget(new PowerLegendBar(legend));
    auto *marks = new QWidget(legend);
    auto *marksRow = bare<QHBoxLayout>(marks, 8);
    const std::pair<const char *, Qt::Alignment> labels[] = {
        {"0 W", Qt::AlignLeft}, {"35 W", Qt::AlignHCenter}, {"80 W +", Qt::AlignRight}};
    for (const auto &[text, alignment] : labels) {
        auto *mark = FittingLabel::make(nullptr, 7.2, Weight::medium, Design::rounded, QVTheme::textTertiary,
                                        marks, Qt::ElideRight, QString::fromUtf8(text));
        mark->setStyleAlignment(alignment | Qt::AlignVCenter);
        mark->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); // three equal widths
        marksRow->addWidget(mark, 1);
    }
    legendStack->addWidget(marks);
    group->addWidget(legend);

    m_topConsumers = new QWidget(this);
    m_topConsumers->setObjectName(QStringLiteral("sidebarTopConsumers"));
    auto *top = bare<QVBoxLayout>(m_topConsumers, 5);
    top->setContentsMargins(0, 1, 0, 0);
    top->addWidget(
        new SectionLabel(QStringLiteral("Plus énergivores"), QStringLiteral("flame.fill"), m_topConsumers));
    for (int i = 0; i < topCount; ++i) {
        auto *rowWidget = new ShareBarBackground(m_topConsumers);
        rowWidget->setObjectName(QStringLiteral("sidebarTopConsumer%1").arg(i));
        rowWidget->setFixedHeight(20);
        auto *row = bare<QHBoxLayout>(rowWidget, 5);
        row->setContentsMargins(6, 0, 6, 0);
        auto *name = FittingLabel::make("sidebarTopConsumerName", 8.4, Weight::medium, Design::rounded,
                                        QVTheme::textSecondary, rowWidget, Qt::ElideRight);
        auto *watts = FittingLabel::make("sidebarTopConsumerWatts", 8.4, Weight::semibold, Design::rounded,
                                         QVTheme::textPrimary.withOpacity(0.78), rowWidget);
        // The row paints the dot here. A spacer takes none of the layout's spacing, so the 5 between
        // the dot and the name come with it.
        row->addSpacing(int(std::ceil(ShareBarBackground::dotDiameter + 5)));
        row->addWidget(name, 1);
        row->addSpacing(4);
        row->addWidget(watts);
        top->addWidget(rowWidget);
        m_rows[i] = ConsumerRow{rowWidget, name, watts};
    }
    group->addWidget(m_topConsumers);
}

void SidebarLegendGroup::refresh(const RadarViewModel &viewModel)
{
    const QList<Device> top = viewModel.topConsumers(topCount);
    m_topConsumers->setVisible(!top.isEmpty());
    for (int i = 0; i < topCount; ++i) {
        const bool shown = i < top.size();
        m_rows[i].row->setVisible(shown);
        if (!shown)
            continue;
        const Device &device = top[i];
        m_rows[i].row->setShare(viewModel.shareOfTotal(device),
                                PowerPalette::color(device.power.averageWatts));
        m_rows[i].name->setText(text::Outside(device.displayName()));
        m_rows[i].watts->setText(Formatters::watts(device.power.averageWatts) + QStringLiteral(" W"));
    }
}

#include "views/main/MetricsGridView.h"

#include "design/FittingLabel.h"
#include "design/Formatters.h"
#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "design/QVTheme.h"
#include "model/DeviceCategory.h"
#include "state/RadarViewModel.h"
#include "views/main/FigureTexts.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using Weight = QVFonts::Weight;
using Design = QVFonts::Design;

MetricsGridView::MetricsGridView(RadarViewModel &viewModel, QWidget *parent)
    : GlassPanel(GlassPanel::Style{20, QVTheme::mint, false}, parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("metricsGrid"));
    const QMargins shadow = contentsMargins();
    setFixedHeight(stripHeight + shadow.top() + shadow.bottom());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 13, 4, 13); // inside the glass: the panel's margins hold its shadow
    row->setSpacing(0);

    m_devices = addTile("devices", QStringLiteral("Appareils"),
                        QStringLiteral("dot.radiowaves.left.and.right"), QVTheme::cyan, QString());
    m_power = addTile("power", QStringLiteral("Puissance"), QStringLiteral("bolt.fill"), QVTheme::mint,
                      QStringLiteral("W"));
    m_energy = addTile("energy", QStringLiteral("Énergie / 30 j"), QStringLiteral("leaf.fill"),
                       QVTheme::violet, QStringLiteral("kWh"));
    m_cost = addTile("cost", QStringLiteral("Coût / mois"), QStringLiteral("eurosign.circle"), QVTheme::amber,
                     QString());
    m_annual = addTile("annual", QStringLiteral("Projection / an"), QStringLiteral("chart.bar.fill"),
                       QVTheme::violet, QString());
    m_energy.subtitle->setText(QStringLiteral("projection à 30 jours"));

    connect(&m_viewModel, &RadarViewModel::changed, this, &MetricsGridView::refresh);
    refresh();
}

MetricsGridView::Tile MetricsGridView::addTile(const char *key, const QString &label, const QString &symbol,
                                               const QVColor &tint, const QString &unit)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    if (row->count() > 0)
        row->addWidget(new Divider(this), 0, Qt::AlignVCenter);

    const QString name = QString::fromLatin1(key);
    auto *tile = new QWidget(this);
    tile->setObjectName(name + QStringLiteral("Metric"));
    tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // the five share the width
    auto *stack = new QVBoxLayout(tile);
    stack->setContentsMargins(10, 0, 10, 0);
    stack->setSpacing(4);

    auto *head = new QWidget(tile);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(5);
    headRow->addWidget(FittingLabel::symbol(symbol, 8, tint.withOpacity(0.9), head));
    auto *title = FittingLabel::make(nullptr, 8, Weight::bold, Design::rounded, QVTheme::textTertiary, head,
                                     Qt::ElideRight, label.toUpper());
    title->setObjectName(name + QStringLiteral("MetricLabel"));
    headRow->addWidget(title, 1);
    stack->addWidget(head);

    auto *figure = new QWidget(tile);
    auto *figureRow = new QHBoxLayout(figure);
    figureRow->setContentsMargins(0, 0, 0, 0);
    figureRow->setSpacing(3);
    auto *value = new FittingLabel(QString(),
                                   FittingLabel::Style{QVFonts::font(21, Weight::bold, Design::rounded),
                                                       QVTheme::textPrimary, Qt::AlignLeft | Qt::AlignVCenter,
                                                       Qt::ElideRight, 0.6},
                                   figure);
    value->setObjectName(name + QStringLiteral("MetricValue"));
    figureRow->addWidget(value, 0, Qt::AlignBottom);
    if (!unit.isEmpty()) {
        auto *unitLabel = FittingLabel::make(nullptr, 9, Weight::semibold, Design::rounded,
                                             QVTheme::textTertiary, figure, Qt::ElideNone, unit);
        unitLabel->setObjectName(name + QStringLiteral("MetricUnit"));
        const double descent = std::max(QFontMetricsF(value->style().font).descent(),
                                        QFontMetricsF(unitLabel->style().font).descent());
        value->setReservedDescent(descent);
        unitLabel->setReservedDescent(descent);
        figureRow->addWidget(unitLabel, 0, Qt::AlignBottom);
    }
    figureRow->addStretch(1);
    stack->addWidget(figure);

    auto *subtitle = new FittingLabel(
        QString(),
        FittingLabel::Style{QVFonts::font(7.6, Weight::regular, Design::rounded), QVTheme::textTertiary,
                            Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideRight, 0.72},
        tile);
    subtitle->setObjectName(name + QStringLiteral("MetricSubtitle"));
    stack->addWidget(subtitle);
    row->addWidget(tile, 1);
    return Tile{value, subtitle};
}

void MetricsGridView::refresh()
{
    const RadarViewModel &vm = m_viewModel;
    m_devices.value->setText(QString::number(vm.devices().size()));
    m_devices.subtitle->setText(figuretexts::homeDevices(vm.count(DeviceFamily::smartHome)));
    m_power.value->setText(Formatters::watts(vm.totalAverageWatts()));
    m_power.subtitle->setText(figuretexts::stripRange(vm.totalLowWatts(), vm.totalHighWatts()));
    m_energy.value->setText(Formatters::energy(vm.monthlyEnergyKWh()));
    m_cost.value->setText(Formatters::euro(vm.monthlyCost(), 2));
    m_cost.subtitle->setText(figuretexts::tariff(vm.tariffPerKWh()));
    m_annual.value->setText(Formatters::euro(vm.annualCost(), 0));
    m_annual.subtitle->setText(Formatters::energy(vm.annualEnergyKWh()) + QStringLiteral(" kWh/an"));
    QVPlainText::setToolTip(
        this, figuretexts::stripAnnualToolTip(vm.networkLabel(), vm.annualEnergyKWh(), vm.annualCost()));
}

MetricsGridView::Divider::Divider(QWidget *parent) : QWidget(parent)
{
    setFixedSize(1, 42);
    setAttribute(Qt::WA_TranslucentBackground);
}

void MetricsGridView::Divider::paint(QPainter &painter, const QRectF &rect, QVColorScheme scheme)
{
    const QColor highlight = QVTheme::glassHighlight.withOpacity(0.55).resolve(scheme);
    QColor clear = highlight;
    clear.setAlpha(0);
    const QRectF line(rect.center().x() - 0.35, rect.top(), 0.7, rect.height());
    painter.fillRect(line, QVPaint::linear(line.topLeft(), line.bottomLeft(), {clear, highlight, clear}));
}

void MetricsGridView::Divider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(rect()), QVAppearance::schemeOf(this));
}

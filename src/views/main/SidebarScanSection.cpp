#include "views/main/SidebarScanSection.h"
#include "model/SafeText.h"

#include "design/FittingLabel.h"
#include "design/GlassFields.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"
#include "state/RadarViewModel.h"
#include "views/main/FigureTexts.h"
#include "views/main/SidebarPieces.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

using Weight = QVFonts::Weight;
using Design = QVFonts::Design;

namespace {

QHBoxLayout *row(QWidget *owner, int spacing)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

SidebarScanStatus::SidebarScanStatus(QWidget *parent) : QWidget(parent)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // Progress: dot, caption, percentage, then the bar.
    m_progress = new QWidget(this);
    m_progress->setObjectName(QStringLiteral("sidebarScanProgressVariant"));
    auto *progress = new QVBoxLayout(m_progress);
    progress->setContentsMargins(0, 2, 0, 2);
    progress->setSpacing(6);
    auto *line = new QWidget(m_progress);
    auto *lineLayout = row(line, 6);
    m_scanningDot = new ScanningDot(line);
    m_caption = FittingLabel::make("sidebarScanCaption", 9.5, Weight::semibold, Design::rounded,
                                   QVTheme::textSecondary, line, Qt::ElideRight);
    m_percent =
        FittingLabel::make("sidebarScanPercent", 8.5, Weight::bold, Design::rounded, QVTheme::cyan, line);
    lineLayout->addWidget(m_scanningDot);
    lineLayout->addWidget(m_caption, 1);
    lineLayout->addWidget(m_percent);
    m_bar = new GlassProgressBar(0, QVTheme::cyan, 3, m_progress);
    m_bar->setObjectName(QStringLiteral("sidebarScanProgressBar"));
    progress->addWidget(line);
    progress->addWidget(m_bar);
    stack->addWidget(m_progress);

    // Warning: the amber triangle and the whole message on up to three lines.
    m_warning = new QWidget(this);
    m_warning->setObjectName(QStringLiteral("sidebarScanWarningVariant"));
    auto *warning = row(m_warning, 6);
    auto *triangle =
        FittingLabel::symbol(QStringLiteral("exclamationmark.triangle.fill"), 8.5, QVTheme::amber, m_warning);
    // Plain text: the engine's message can carry outside text.
    auto *error = new LineLimitedLabel(3, QVTheme::textTertiary, m_warning);
    error->setObjectName(QStringLiteral("sidebarScanError"));
    error->setFont(QVFonts::font(8.8, Weight::regular, Design::rounded));
    m_error = error;
    warning->addWidget(triangle, 0, Qt::AlignTop);
    warning->addWidget(m_error, 1);
    stack->addWidget(m_warning);

    // Status: dot, the view model's line, then time and duration of the last scan.
    m_status = new QWidget(this);
    m_status->setObjectName(QStringLiteral("sidebarScanStatusVariant"));
    auto *status = row(m_status, 6);
    m_statusDot = new StatusDot(m_status);
    m_statusDot->setObjectName(QStringLiteral("sidebarStatusDot"));
    m_statusText = FittingLabel::make("sidebarScanStatusText", 9, Weight::medium, Design::rounded,
                                      QVTheme::textTertiary, m_status, Qt::ElideRight);
    m_lastScan = FittingLabel::make("sidebarLastScan", 8, Weight::regular, Design::rounded,
                                    QVTheme::textTertiary.withOpacity(0.8), m_status);
    status->addWidget(m_statusDot);
    status->addWidget(m_statusText, 1);
    status->addWidget(m_lastScan);
    stack->addWidget(m_status);

    m_progress->hide();
    m_warning->hide();
}

SidebarScanStatus::Variant SidebarScanStatus::variantFor(const RadarViewModel &viewModel)
{
    if (viewModel.isScanActive())
        return Variant::progress;
    if (viewModel.errorMessage() && viewModel.devices().isEmpty())
        return Variant::warning;
    return Variant::status;
}

void SidebarScanStatus::refresh(const RadarViewModel &viewModel)
{
    m_variant = variantFor(viewModel);
    m_progress->setVisible(m_variant == Variant::progress);
    m_warning->setVisible(m_variant == Variant::warning);
    m_status->setVisible(m_variant == Variant::status);
    m_scanningDot->setRunning(m_variant == Variant::progress);

    switch (m_variant) {
    case Variant::progress: {
        const int percent = viewModel.progressPercent();
        m_caption->setText(scanPhaseLabel(viewModel.phase()));
        m_percent->setText(QString::number(percent) + QStringLiteral(" %"));
        // The bar shows the same value as the figure.
        m_bar->setValue(percent / 100.0);
        break;
    }
    case Variant::warning:
        m_error->setText(viewModel.errorMessage().value_or(QString()));
        break;
    case Variant::status: {
        m_statusDot->setLit(!viewModel.devices().isEmpty());
        m_statusText->setText(viewModel.scanStatusText());
        const auto last = figuretexts::lastScan(viewModel.lastScanDate(), viewModel.lastScanDuration());
        m_lastScan->setText(last.value_or(QString()));
        m_lastScan->setVisible(last.has_value());
        break;
    }
    }
}

SidebarInterfaceRows::SidebarInterfaceRows(QWidget *parent) : QWidget(parent)
{
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(5);
    m_network = addRow(QStringLiteral("Réseau"), "sidebarNetworkValue", false);
    m_kind = addRow(QStringLiteral("Type"), "sidebarKindValue", false);
    m_interface = addRow(QStringLiteral("Interface"), "sidebarInterfaceValue", true);
    m_subnet = addRow(QStringLiteral("Sous-réseau"), "sidebarSubnetValue", true);
    m_gateway = addRow(QStringLiteral("Passerelle"), "sidebarGatewayValue", true);

    m_limitedNote = new QWidget(this);
    m_limitedNote->setObjectName(QStringLiteral("sidebarLimitedNote"));
    auto *note = row(m_limitedNote, 4);
    note->setContentsMargins(0, 1, 0, 0);
    const QVColor amber = QVTheme::amber.withOpacity(0.8);
    note->addWidget(
        FittingLabel::symbol(QStringLiteral("exclamationmark.circle"), 7.5, amber, m_limitedNote));
    note->addWidget(FittingLabel::make("sidebarLimitedText", 8, Weight::medium, Design::rounded, amber,
                                       m_limitedNote, Qt::ElideRight,
                                       QStringLiteral("Scan limité à ") + QString::number(512) +
                                           QStringLiteral(" hôtes")),
                    1);
    stack->addWidget(m_limitedNote);

    m_noInterface =
        FittingLabel::make("sidebarNoInterface", 9, Weight::regular, Design::rounded, QVTheme::textTertiary,
                           this, Qt::ElideRight, QStringLiteral("Interface non encore analysée."));
    stack->addWidget(m_noInterface);
}

SidebarInterfaceRows::Row SidebarInterfaceRows::addRow(const QString &label, const char *valueName,
                                                       bool monospaced)
{
    auto *line = new QWidget(this);
    auto *lineLayout = row(line, 8);
    auto *title = FittingLabel::make(nullptr, 8.5, Weight::medium, Design::rounded, QVTheme::textTertiary,
                                     line, Qt::ElideNone, label);
    auto *value =
        FittingLabel::make(valueName, 8.8, Weight::medium, monospaced ? Design::monospaced : Design::rounded,
                           QVTheme::textSecondary, line, Qt::ElideRight);
    value->setStyleAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineLayout->addWidget(title);
    lineLayout->addSpacing(4);
    lineLayout->addWidget(value, 1);
    static_cast<QVBoxLayout *>(this->layout())->addWidget(line);
    return Row{line, value};
}

void SidebarInterfaceRows::refresh(const RadarViewModel &viewModel)
{
    m_network.value->setText(text::Outside(viewModel.networkLabel())); // an SSID comes from the air
    m_kind.value->setText(viewModel.networkKind());
    const auto &info = viewModel.interfaceInfo();
    m_interface.row->setVisible(info.has_value());
    m_subnet.row->setVisible(info.has_value());
    m_gateway.row->setVisible(info && viewModel.gateway());
    m_limitedNote->setVisible(info && info->isLimited);
    m_noInterface->setVisible(!info);
    if (info) {
        m_interface.value->setText(figuretexts::interfaceRow(*info));
        m_subnet.value->setText(figuretexts::subnetRow(*info));
    }
    m_gateway.value->setText(viewModel.gateway().value_or(QString()));
}

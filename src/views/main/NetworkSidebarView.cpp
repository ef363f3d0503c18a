#include "views/main/NetworkSidebarView.h"

#include "design/FittingLabel.h"
#include "design/HairlineDivider.h"
#include "design/QVModifiers.h"
#include "design/QVPlainText.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "state/RadarViewModel.h"
#include "views/devices/RadarScopeView.h"
#include "views/main/SidebarEnergySection.h"
#include "views/main/SidebarPieces.h"
#include "views/main/SidebarScanSection.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using Weight = QVFonts::Weight;
using Design = QVFonts::Design;

NetworkSidebarView::NetworkSidebarView(RadarViewModel &viewModel, QWidget *parent)
    : GlassPanel(GlassPanel::Style{26, QVTheme::cyan, true}, parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("networkSidebar"));
    auto *frame = bare<QVBoxLayout>(this, 0); // inside the glass: the panel's margins hold its shadow

    m_scroll = new QScrollArea(this);
    m_scroll->setFocusPolicy(Qt::NoFocus); // what it holds takes the focus, not the area
    m_scroll->setObjectName(QStringLiteral("sidebarScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true); // at least the panel's height: the spacer pushes the credits down
    qvHideScrollIndicators(m_scroll);
    qvHideScrollBackground(m_scroll);
    frame->addWidget(m_scroll);

    auto *content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("sidebarContent"));
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto *stack = bare<QVBoxLayout>(content, 12);
    stack->setContentsMargins(16, 16, 16, 16);

    m_scanStatus = new SidebarScanStatus(content);
    m_interfaceRows = new SidebarInterfaceRows(content);
    m_energy = new SidebarEnergyGroup(content);
    m_legend = new SidebarLegendGroup(content);

    stack->addWidget(buildHeader(content));
    stack->addWidget(buildRadar(content));
    stack->addWidget(m_scanStatus);
    stack->addWidget(new HairlineDivider(content));
    stack->addWidget(m_interfaceRows);
    stack->addWidget(new HairlineDivider(content));
    stack->addWidget(m_energy);
    stack->addWidget(m_legend);
    stack->addStretch(1);
    stack->addWidget(buildCredits(content));
    qvSetScrollContent(m_scroll, content);

    // The window's Tab walk sets the focus itself, so the area never scrolls on its own.
    qvKeepFocusInSight(m_scroll);

    connect(&m_viewModel, &RadarViewModel::changed, this, &NetworkSidebarView::refresh);
    refresh();
}

QWidget *NetworkSidebarView::buildHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = bare<QHBoxLayout>(header, 8);
    m_wifiTitle = new SectionLabel(QStringLiteral("Réseau Wi-Fi"), QStringLiteral("wifi"), header);
    m_wifiTitle->setObjectName(QStringLiteral("sidebarTitleWiFi"));
    m_localTitle = new SectionLabel(QStringLiteral("Réseau local"), QStringLiteral("wifi"), header);
    m_localTitle->setObjectName(QStringLiteral("sidebarTitleLocal"));
    // The interface name on a capsule.
    m_interfaceBadge = new FittingLabel(QString(), QVFonts::font(8.5, Weight::bold, Design::monospaced),
                                        QVTheme::textTertiary, header);
    m_interfaceBadge->setCapsule({QVTheme::surface(0.06, 1), 6, 2});
    m_interfaceBadge->setObjectName(QStringLiteral("sidebarInterfaceBadge"));
    row->addWidget(m_wifiTitle);
    row->addWidget(m_localTitle);
    row->addStretch(1);
    row->addWidget(m_interfaceBadge);
    return header;
}

QWidget *NetworkSidebarView::buildRadar(QWidget *parent)
{
    m_radar = new RadarScopeView(parent);
    m_radar->setObjectName(QStringLiteral("sidebarRadar"));
    m_radar->setFixedHeight(radarHeight);
    m_radar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A tap on a dot selects the device in the whole window; the view model owns the selection.
    connect(m_radar, &RadarScopeView::deviceClicked, this,
            [this](const QString &id) { m_viewModel.setSelectedDeviceID(id); });
    return m_radar;
}

QWidget *NetworkSidebarView::buildCredits(QWidget *parent)
{
    auto *credits = new QWidget(parent);
    credits->setObjectName(QStringLiteral("sidebarCredits"));
    auto *stack = bare<QVBoxLayout>(credits, 5);

    auto *note = new QWidget(credits);
    auto *noteRow = bare<QHBoxLayout>(note, 5);
    noteRow->addWidget(FittingLabel::symbol(QStringLiteral("info.circle"), 8, QVTheme::textTertiary, note));
    noteRow->addWidget(
        FittingLabel::make("sidebarDisclaimer", 8.2, Weight::regular, Design::rounded, QVTheme::textTertiary,
                           note, Qt::ElideRight,
                           QStringLiteral("Estimations indicatives, sans mesure au compteur.")),
        1);
    stack->addWidget(note);

    auto *button = new ChildrenButton(credits);
    button->setObjectName(QStringLiteral("sidebarCreditButton"));
    QVPlainText::setToolTip(button, QStringLiteral("À propos d'Ombrevalte"));
    button->setAccessibleName(QStringLiteral("Créé par Orvandel Pradeck"));
    auto *buttonRow = bare<QHBoxLayout>(button, 4);
    const QList<FittingLabel *> parts = {
        FittingLabel::make(nullptr, 7.6, Weight::regular, Design::rounded, QVTheme::textTertiary, button,
                           Qt::ElideNone, QStringLiteral("Créé par")),
        FittingLabel::make("sidebarCreditName", 7.6, Weight::semibold, Design::rounded,
                           QVTheme::cyan.withOpacity(0.85), button, Qt::ElideNone,
                           QStringLiteral("Orvandel Pradeck")),
    };
    for (FittingLabel *part : parts) {
        part->setAttribute(
            Qt::WA_TransparentForMouseEvents); // the gap and the texts all belong to the button
        buttonRow->addWidget(part);
    }
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedSize(buttonRow->sizeHint());
    connect(button, &QAbstractButton::clicked, this, &NetworkSidebarView::aboutRequested);
    stack->addWidget(button, 0, Qt::AlignLeft);
    return credits;
}

void NetworkSidebarView::refresh()
{
    const bool onWiFi = m_viewModel.hasWiFiNetwork();
    m_wifiTitle->setVisible(onWiFi);
    m_localTitle->setVisible(!onWiFi);
    const auto &info = m_viewModel.interfaceInfo();
    m_interfaceBadge->setVisible(info.has_value());
    m_interfaceBadge->setText(info ? info->name : QString());

    // Every device, whatever the grid's search or filter shows.
    m_radar->setDevices(m_viewModel.devices());
    m_radar->setScanning(m_viewModel.isScanActive());
    m_radar->setSelectedDeviceID(m_viewModel.selectedDeviceID());

    m_scanStatus->refresh(m_viewModel);
    m_interfaceRows->refresh(m_viewModel);
    m_energy->refresh(m_viewModel);
    m_legend->refresh(m_viewModel);
}

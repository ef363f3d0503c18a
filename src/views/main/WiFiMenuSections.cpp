#include "views/main/WiFiMenuView.h"

#include "design/QVFocusRing.h"

// The menu's parts, built once: the header, the network list, the join panel and the footer.

#include "design/ControlFrame.h"
#include "design/GlassButtons.h"
#include "design/HairlineDivider.h"
#include "design/QVAppearance.h"
#include "design/QVItemList.h"
#include "design/QVKeyPress.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "views/main/PopoverParts.h"
#include "views/main/WiFiMenuButtons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QWidget *margined(QWidget *child, const QMargins &margins, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    layout->addWidget(child);
    return holder;
}

} // namespace

QWidget *WiFiMenuView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 13, 14, 13);
    row->setSpacing(10);
    m_badge = new SymbolView(QStringLiteral("wifi"), 12, QVTheme::cyan, 30, QVTheme::cyan.withOpacity(0.12),
                             header);
    m_badge->setObjectName(QStringLiteral("wifiMenuBadge"));
    row->addWidget(m_badge);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(popover::text(QStringLiteral("Réseau Wi-Fi"), 13.5, QVFonts::Weight::bold,
                                    QVTheme::textPrimary, header));
    m_subtitle = popover::text(QString(), 8.8, QVFonts::Weight::medium, QVTheme::textTertiary, header);
    m_subtitle->setObjectName(QStringLiteral("wifiSubtitle"));
    titles->addWidget(m_subtitle);
    row->addLayout(titles);
    row->addStretch(1);
    row->addSpacing(6);

    m_refresh = new WiFiRefreshButton(header);
    m_refresh->setObjectName(QStringLiteral("wifiRefreshButton"));
    m_refresh->setToolTip(QStringLiteral("Actualiser la liste des réseaux"));
    m_refresh->setAccessibleName(QStringLiteral("Actualiser la liste des réseaux"));
    row->addWidget(m_refresh);
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { m_wifi.scan(); });
    return header;
}

QWidget *WiFiMenuView::buildNetworkList()
{
    auto *list = new QWidget(this);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(14, 11, 14, 6);
    heading->addWidget(new SectionLabel(QStringLiteral("Réseaux à proximité"),
                                        QStringLiteral("antenna.radiowaves.left.and.right"), list));
    heading->addStretch(1);
    m_count = popover::text(QString(), 8, QVFonts::Weight::bold, QVTheme::textTertiary, list);
    m_count->setObjectName(QStringLiteral("networkCount"));
    heading->addWidget(m_count);
    column->addLayout(heading);

    m_note = popover::text(QString(), 9, QVFonts::Weight::regular, QVTheme::textTertiary, list);
    m_note->setObjectName(QStringLiteral("networksNote"));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignCenter);
    m_noteHolder = margined(m_note, QMargins(14, 18, 14, 18), list);
    column->addWidget(m_noteHolder);

    m_scroll = new QScrollArea(list);
    m_scroll->setObjectName(QStringLiteral("networkScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus); // no Tab stop: the focused row scrolls itself into view
    // The glass behind shows through: no frame and no fill (a translucent viewport would be
    // drawn black when the popover is grabbed).
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    qvHideScrollIndicators(m_scroll);
    // The networks are one Tab stop; the arrow keys move among them.
    auto *rows = new QVItemList(m_scroll);
    rows->setObjectName(QStringLiteral("networkRows"));
    rows->setAccessibleName(QStringLiteral("Réseaux à proximité"));

    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(8, 0, 8, 4);
    m_rowsLayout->setSpacing(2);
    m_rowsLayout->addStretch(1);
    qvSetScrollContent(m_scroll, rows);
    column->addWidget(m_scroll);
    return list;
}

QWidget *WiFiMenuView::buildConnectPanel()
{
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("joinPanel"));
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(8);
    column->addWidget(new HairlineDivider(m_panel));

    auto *title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(new SymbolView(QStringLiteral("wifi"), 9, QVTheme::cyan, m_panel));
    m_panelTitle =
        new FittingLabel(QString(), QVFonts::font(10.5, QVFonts::Weight::semibold, QVFonts::Design::rounded),
                         QVTheme::textPrimary, m_panel, Qt::ElideMiddle);
    m_panelTitle->setObjectName(QStringLiteral("joinTitle"));
    title->addWidget(m_panelTitle, 1);
    m_panelLock = new SymbolView(QStringLiteral("lock.fill"), 8, QVTheme::textTertiary, m_panel);
    m_panelLock->setObjectName(QStringLiteral("joinLock"));
    title->addWidget(m_panelLock);
    column->addLayout(title);

    m_passwordBox = new ControlFrame(ControlFrame::field(8, 0.8), m_panel);
    m_passwordBox->setFixedHeight(28);
    auto *boxLayout = new QHBoxLayout(m_passwordBox);
    boxLayout->setContentsMargins(9, 0, 9, 0);
    m_password = new QLineEdit(m_passwordBox);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setFrame(false);
    m_password->setPlaceholderText(QStringLiteral("Mot de passe du réseau"));
    m_password->setAccessibleName(m_password->placeholderText());
    m_password->setFont(QVFonts::font(10, QVFonts::Weight::regular, QVFonts::Design::rounded));
    m_password->setAttribute(Qt::WA_TranslucentBackground);
    m_password->setStyleSheet(QStringLiteral("background: transparent;"));
    // Neither completion nor input methods should see what is typed.
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    qvForeground(m_password, QVTheme::textPrimary);
    m_password->installEventFilter(this);
    // The well shows the ring of its field, above the field that fills it.
    QVFocusRing::follow(m_passwordBox, m_password);
    QVFocusRing::paintAboveChildren(m_passwordBox, 8);
    // Return joins once per press: a held Return would send the join, password and all, again and again.
    QVRepeatGuard::install(m_password);
    boxLayout->addWidget(m_password);
    column->addWidget(m_passwordBox);
    connect(m_password, &QLineEdit::returnPressed, this, &WiFiMenuView::connectSelected);
    connect(m_password, &QLineEdit::textChanged, this, &WiFiMenuView::refreshConnectPanel);

    m_openNote = popover::text(QStringLiteral("Réseau ouvert : aucun mot de passe requis."), 8.8,
                               QVFonts::Weight::regular, QVTheme::textTertiary, m_panel);
    m_openNote->setObjectName(QStringLiteral("openNetworkNote"));
    column->addWidget(m_openNote);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto *cancel =
        new CapsuleButton(QStringLiteral("Annuler"),
                          popover::plainText(9.5, QVFonts::Weight::medium, QVTheme::textTertiary), m_panel);
    cancel->setObjectName(QStringLiteral("cancelJoinButton"));
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    m_requirePassword =
        new CapsuleButton(QStringLiteral("Ce réseau demande un mot de passe"),
                          popover::plainText(8.2, QVFonts::Weight::medium, QVTheme::textTertiary), m_panel);
    m_requirePassword->setObjectName(QStringLiteral("requirePasswordButton"));
    buttons->addWidget(m_requirePassword);
    m_join = new WiFiJoinButton(m_panel);
    m_join->setObjectName(QStringLiteral("joinButton"));
    m_join->setStyle(PrimaryActionButton::Style{false, QVTheme::cyan, std::nullopt});
    buttons->addWidget(m_join);
    column->addLayout(buttons);

    m_association = popover::text(QString(), 8.4, QVFonts::Weight::medium, QVTheme::textTertiary, m_panel);
    m_association->setObjectName(QStringLiteral("associationLine"));
    m_association->setWordWrap(true);
    column->addWidget(m_association);

    auto *note = popover::text(
        QStringLiteral("Le mot de passe est remis à NetworkManager ; Ombrevalte ne le stocke pas."), 8,
        QVFonts::Weight::regular, QVTheme::textTertiary, m_panel);
    note->setWordWrap(true);
    column->addWidget(note);

    connect(cancel, &QAbstractButton::clicked, this, &WiFiMenuView::cancelJoin);
    connect(m_requirePassword, &QAbstractButton::clicked, this, [this] {
        m_requiresPasswordForOpen = true;
        refreshConnectPanel();
        m_password->setFocus();
    });
    connect(m_join, &QAbstractButton::clicked, this, &WiFiMenuView::connectSelected);
    m_panel->hide();
    return m_panel;
}

QWidget *WiFiMenuView::buildFooter()
{
    auto *footer = new QWidget(this);
    auto *column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HairlineDivider(footer));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(8);
    CapsuleButton::Style link = popover::capsuleAction(QStringLiteral("gearshape"), 8.5, 9, 9, 5, 0.8);
    link.textWeight = QVFonts::Weight::medium;
    auto *settings = new CapsuleButton(QStringLiteral("Réglages Wi-Fi…"), link, footer);
    settings->setObjectName(QStringLiteral("wifiSettingsButton"));
    row->addWidget(settings);
    row->addStretch(1);
    row->addWidget(popover::text(QStringLiteral("Le système peut refuser l'association directe."), 7.8,
                                 QVFonts::Weight::regular, QVTheme::textTertiary, footer));
    column->addLayout(row);
    connect(settings, &QAbstractButton::clicked, this, [this] { m_wifi.openWiFiSettings(); });
    return footer;
}

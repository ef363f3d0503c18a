#include "views/main/WiFiMenuView.h"

#include "model/SafeText.h"
#include "design/GlassButtons.h"
#include "design/GlassFields.h"
#include "design/HairlineDivider.h"
#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "network/wifi/LocationAuthorization.h"
#include "network/wifi/WiFiManager.h"
#include "views/main/PopoverParts.h"
#include "views/main/WiFiCallouts.h"
#include "views/main/WiFiNetworkRow.h"
#include "views/main/WiFiSignalBars.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

// The header's refresh button: a glass circle with the arrow, or a small spinner while a scan runs.
class WiFiRefreshButton : public QAbstractButton
{
public:
    explicit WiFiRefreshButton(QWidget *parent) : QAbstractButton(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
    }

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy)
    {
        if (busy == m_busy)
            return;
        m_busy = busy;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QVColorScheme scheme = QVAppearance::schemeOf(this);
        if (!m_busy) {
            GlassIconButton::paint(painter, QRectF(rect()), QStringLiteral("arrow.clockwise"), 1.0, scheme);
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        QVPaint::glassMaterial(painter, circle, false, scheme);
        QVPaint::strokeInside(painter, QRectF(rect()), -1, 1.0, QVTheme::controlStroke.resolve(scheme));
        // The small spinner (16) scaled to 0.72 in its 28 × 28 frame.
        const double side = 16 * 0.72;
        const QRectF spinner(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        ActivitySpinner::paint(painter, spinner, ActivitySpinner::turnAt(QVClock::instance().nowMs()),
                               QVTheme::textSecondary.resolve(scheme));
        QVClock::instance().requestFrame(this);
    }
    bool hitButton(const QPoint &pos) const override
    {
        const QPointF d = QPointF(pos) - QRectF(rect()).center();
        return d.x() * d.x() + d.y() * d.y() <= 16.0 * 16.0;
    }

private:
    bool m_busy = false;
};

// The join panel's call to action: "Se connecter" with its arrow, or "Connexion…" with a spinner
// while a join runs; dimmed while a secured network has no password yet.
class WiFiJoinButton : public PrimaryActionButton
{
public:
    explicit WiFiJoinButton(QWidget *parent) : PrimaryActionButton(QStringLiteral("Se connecter"), parent)
    {
        setSymbol(QStringLiteral("arrow.right.circle.fill"), 9);
    }

    bool isDimmed() const { return m_dimmed; }
    void setDimmed(bool dimmed)
    {
        m_dimmed = dimmed;
        update();
    }
    void setConnecting(bool connecting)
    {
        setBusy(connecting);
        setText(connecting ? QStringLiteral("Connexion…") : QStringLiteral("Se connecter"));
    }

    QSize sizeHint() const override
    {
        // Wide enough for either label, so the row does not move when a join starts.
        return capsuleSize(Label{QStringLiteral("Se connecter"), QStringLiteral("arrow.right.circle.fill"), 9})
            .expandedTo(capsuleSize(Label{QStringLiteral("Connexion…"), QStringLiteral("wifi"), 9}))
            .toSize();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_dimmed ? 0.55 : 1.0);
        const QVColorScheme scheme = QVAppearance::schemeOf(this);
        const QRectF capsule(rect());
        if (!style().isBusy) {
            paintCapsule(painter, capsule, Label{text(), QStringLiteral("arrow.right.circle.fill"), 9}, style(), 1.0,
                         scheme);
            return;
        }
        // Busy: the capsule alone, then the mini spinner (scaled 0.65) and the text in the busy ink.
        paintCapsule(painter, capsule, Label{QString(), QString(), 9}, style(), 1.0, scheme);
        const QFont font = QVFonts::font(13, QVFonts::Weight::semibold, QVFonts::Design::rounded);
        const double spinnerSide = 10 * 0.65 + 2;
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
        double x = capsule.center().x() - (spinnerSide + 5 + textWidth) / 2;
        const QColor ink = QVTheme::textSecondary.resolve(scheme);
        ActivitySpinner::paint(painter, QRectF(x, capsule.center().y() - spinnerSide / 2, spinnerSide, spinnerSide),
                               ActivitySpinner::turnAt(QVClock::instance().nowMs()), ink);
        x += spinnerSide + 5;
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(x, capsule.top(), capsule.right() - x, capsule.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text());
        QVClock::instance().requestFrame(this);
    }

private:
    bool m_dimmed = false;
};

namespace {

// The password field's rounded well.
class PasswordBox : public QWidget
{
public:
    explicit PasswordBox(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QVColorScheme scheme = QVAppearance::schemeOf(this);
        const QRectF r(rect());
        painter.fillPath(QVPaint::roundedRect(r, 8), QVTheme::sunken(0.18, std::nullopt).resolve(scheme));
        QVPaint::strokeInside(painter, r, 8, 0.8, QVTheme::controlStroke.resolve(scheme));
    }
};

bool isAuthorized(const WiFiManager &wifi)
{
    return LocationAuthorization::isAuthorized(wifi.locationStatus());
}

bool isNamed(const WiFiManager &wifi)
{
    return wifi.currentSSID() && !wifi.currentSSID()->isEmpty();
}

bool isCurrent(const WiFiManager &wifi, const QString &ssid)
{
    return wifi.currentSSID() && *wifi.currentSSID() == ssid;
}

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

WiFiMenuView::WiFiMenuView(WiFiManager &wifi, QWidget *parent) : QWidget(parent), m_wifi(wifi)
{
    setObjectName(QStringLiteral("wifiMenu"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(menuWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(buildHeader());
    column->addWidget(new HairlineDivider(this));

    m_statusHolder = new QWidget(this);
    m_statusHolder->setObjectName(QStringLiteral("wifiStatusSection"));
    m_statusLayout = new QVBoxLayout(m_statusHolder);
    m_statusLayout->setContentsMargins(14, 10, 14, 0);
    column->addWidget(m_statusHolder);

    m_errorHolder = new QWidget(this);
    m_errorHolder->setObjectName(QStringLiteral("wifiErrorSection"));
    auto *errorLayout = new QVBoxLayout(m_errorHolder);
    errorLayout->setContentsMargins(14, 10, 14, 0);
    column->addWidget(m_errorHolder);

    column->addWidget(buildNetworkList());
    column->addWidget(buildConnectPanel());
    column->addWidget(buildFooter());

    connect(&m_wifi, &WiFiManager::stateChanged, this, &WiFiMenuView::refresh);
    refresh();
}

WiFiMenuView::~WiFiMenuView()
{
    // The typed password goes with the menu.
    m_password->clear();
}

QString WiFiMenuView::subtitle(const WiFiManager &wifi)
{
    if (!wifi.hasWiFiInterface())
        return QStringLiteral("Aucune interface Wi-Fi");
    if (!wifi.isPoweredOn())
        return QStringLiteral("Wi-Fi désactivé");
    if (isNamed(wifi)) {
        return QStringLiteral("Connecté · ") + wifisignal::headerWords(wifi.currentRSSI())
            + (wifi.currentIsSecure() ? QStringLiteral(" · sécurisé") : QString());
    }
    if (isAuthorized(wifi))
        return QStringLiteral("Aucun réseau Wi-Fi associé");
    return QStringLiteral("Nom du réseau masqué par le système");
}

WiFiMenuView::StatusSection WiFiMenuView::statusSection(const WiFiManager &wifi)
{
    if (!isAuthorized(wifi) && wifi.hasWiFiInterface() && !isNamed(wifi))
        return StatusSection::location;
    if (wifi.statusHint())
        return StatusSection::hint;
    return StatusSection::none;
}

QWidget *WiFiMenuView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 13, 14, 13);
    row->setSpacing(10);
    m_badge = new SymbolBadge(30, QVTheme::cyan.withOpacity(0.12), QStringLiteral("wifi"), 12, QVTheme::cyan, header);
    m_badge->setObjectName(QStringLiteral("wifiMenuBadge"));
    row->addWidget(m_badge);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(popover::text(QStringLiteral("Réseau Wi-Fi"), 13.5, QVFonts::Weight::bold, QVTheme::textPrimary, header));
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
    // The glass behind shows through: no frame and no fill (a translucent viewport would be
    // drawn black when the popover is grabbed).
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    qvHideScrollIndicators(m_scroll);
    auto *rows = new QWidget(m_scroll);
    rows->setObjectName(QStringLiteral("networkRows"));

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
    m_panelTitle = new ElidedLabel(QString(), QVFonts::font(10.5, QVFonts::Weight::semibold, QVFonts::Design::rounded),
                                         QVTheme::textPrimary, m_panel, Qt::ElideMiddle);
    m_panelTitle->setObjectName(QStringLiteral("joinTitle"));
    title->addWidget(m_panelTitle, 1);
    m_panelLock = new SymbolView(QStringLiteral("lock.fill"), 8, QVTheme::textTertiary, m_panel);
    m_panelLock->setObjectName(QStringLiteral("joinLock"));
    title->addWidget(m_panelLock);
    column->addLayout(title);

    m_passwordBox = new PasswordBox(m_panel);
    m_passwordBox->setFixedHeight(28);
    auto *boxLayout = new QHBoxLayout(m_passwordBox);
    boxLayout->setContentsMargins(9, 0, 9, 0);
    m_password = new QLineEdit(m_passwordBox);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setFrame(false);
    m_password->setPlaceholderText(QStringLiteral("Mot de passe du réseau"));
    m_password->setFont(QVFonts::font(10, QVFonts::Weight::regular, QVFonts::Design::rounded));
    m_password->setAttribute(Qt::WA_TranslucentBackground);
    m_password->setStyleSheet(QStringLiteral("background: transparent;"));
    // Neither completion nor input methods should see what is typed.
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    qvForeground(m_password, QVTheme::textPrimary);
    m_password->installEventFilter(this);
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
    auto *cancel = new CapsuleButton(QStringLiteral("Annuler"),
                                     popover::plainText(9.5, QVFonts::Weight::medium, QVTheme::textTertiary), m_panel);
    cancel->setObjectName(QStringLiteral("cancelJoinButton"));
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    m_requirePassword = new CapsuleButton(QStringLiteral("Ce réseau demande un mot de passe"),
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

    auto *note = popover::text(QStringLiteral("Le mot de passe est remis à NetworkManager ; Ombrevalte ne le stocke pas."),
                               8, QVFonts::Weight::regular, QVTheme::textTertiary, m_panel);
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

void WiFiMenuView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each opening refreshes the current network; it scans only while nothing has been listed.
    if (m_appeared)
        return;
    m_appeared = true;
    m_wifi.refreshCurrentNetwork();
    if (m_wifi.networks().isEmpty())
        m_wifi.scan();
}

bool WiFiMenuView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_password && event->type() == QEvent::KeyPress) {
        // Escape first empties a typed password; the next one reaches the popover, which closes.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && !m_password->text().isEmpty()) {
            m_password->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WiFiMenuView::refresh()
{
    const bool on = m_wifi.isPoweredOn();
    m_badge->setSymbol(on ? QStringLiteral("wifi") : QStringLiteral("wifi.slash"), on ? QVTheme::cyan : QVTheme::coral);
    m_subtitle->setText(subtitle(m_wifi));
    m_refresh->setBusy(m_wifi.isScanning());
    m_refresh->setEnabled(!m_wifi.isScanning());
    refreshStatus();
    refreshError();
    refreshRows();
    refreshConnectPanel();
}

void WiFiMenuView::refreshStatus()
{
    const StatusSection section = statusSection(m_wifi);
    if (section != m_statusShown) {
        delete m_locationCallout;
        delete m_hintCallout;
        m_statusShown = section;
        if (section == StatusSection::location) {
            m_locationCallout = new WiFiLocationCallout(m_statusHolder);
            m_locationCallout->setObjectName(QStringLiteral("locationCallout"));
            m_statusLayout->addWidget(m_locationCallout);
            connect(m_locationCallout, &WiFiLocationCallout::permissionClicked, this,
                    &WiFiMenuView::locationPermissionClicked);
            connect(m_locationCallout, &WiFiLocationCallout::settingsClicked, this,
                    [this] { m_wifi.openLocationSettings(); });
        } else if (section == StatusSection::hint) {
            const QString title = m_wifi.hasWiFiInterface() ? QStringLiteral("Wi-Fi indisponible")
                                                            : QStringLiteral("Aucune interface Wi-Fi");
            m_hintCallout = new WiFiCallout(QStringLiteral("wifi.slash"), QVTheme::amber, title,
                                            m_wifi.statusHint().value_or(QString()), m_statusHolder);
            m_hintCallout->setObjectName(QStringLiteral("statusCallout"));
            m_statusLayout->addWidget(m_hintCallout);
        }
    }
    if (m_locationCallout)
        m_locationCallout->setLocationStatus(m_wifi.locationStatus());
    if (m_hintCallout) {
        const QString title = m_wifi.hasWiFiInterface() ? QStringLiteral("Wi-Fi indisponible")
                                                        : QStringLiteral("Aucune interface Wi-Fi");
        if (m_hintCallout->title() != title) {
            // The title decides the callout's look: build it again.
            m_statusShown = StatusSection::none;
            refreshStatus();
            return;
        }
        m_hintCallout->setMessage(m_wifi.statusHint().value_or(QString()));
    }
    m_statusHolder->setVisible(section != StatusSection::none);
}

void WiFiMenuView::refreshError()
{
    const auto message = m_wifi.errorMessage();
    if (!message) {
        delete m_errorCallout;
        m_errorHolder->hide();
        return;
    }
    if (!m_errorCallout) {
        m_errorCallout = new WiFiCallout(QStringLiteral("exclamationmark.triangle.fill"), QVTheme::coral,
                                         QStringLiteral("Connexion impossible"), *message, m_errorHolder);
        m_errorCallout->setObjectName(QStringLiteral("errorCallout"));
        m_errorHolder->layout()->addWidget(m_errorCallout);
        connect(m_errorCallout, &WiFiCallout::dismissRequested, this, [this] { m_wifi.setErrorMessage(std::nullopt); });
    }
    m_errorCallout->setMessage(*message);
    m_errorHolder->show();
}

void WiFiMenuView::refreshRows()
{
    const QList<WiFiNetwork> networks = m_wifi.networks();
    m_count->setVisible(!networks.isEmpty());
    m_count->setText(QString::number(networks.size()));
    m_noteHolder->setVisible(networks.isEmpty());
    m_scroll->setVisible(!networks.isEmpty());
    m_note->setText(m_wifi.isScanning()
                        ? QStringLiteral("Recherche des réseaux Wi-Fi…")
                        : QStringLiteral("Aucun réseau visible. Actualisez ou vérifiez que le Wi-Fi est activé."));

    // Rows are kept per network (its name's bytes), so a row keeps its hover while its network stays
    // listed, and two names that only show alike are still two rows.
    QHash<QByteArray, WiFiNetworkRow *> kept;
    for (const WiFiNetwork &network : networks) {
        const QByteArray key = ssidKey(network);
        WiFiNetworkRow *row = m_rows.take(key);
        const bool current = isCurrent(m_wifi, network.ssid);
        const bool selected = m_selected && ssidKey(*m_selected) == key;
        if (!row) {
            row = new WiFiNetworkRow(network, current, selected, m_scroll->widget());
            row->setObjectName(QStringLiteral("networkRow"));
            connect(row, &QAbstractButton::clicked, this, [this, key] { rowClicked(key); });
        }
        row->setNetwork(network);
        row->setFlags(current, selected);
        kept.insert(key, row);
    }
    qDeleteAll(m_rows);
    m_rows = kept;
    // Lay the rows out in the manager's order.
    for (const WiFiNetwork &network : networks)
        m_rowsLayout->removeWidget(m_rows.value(ssidKey(network)));
    int index = 0;
    for (const WiFiNetwork &network : networks)
        m_rowsLayout->insertWidget(index++, m_rows.value(ssidKey(network)));

    const int n = int(networks.size());
    const int contentHeight = n * WiFiNetworkRow::rowHeight + std::max(0, n - 1) * 2 + 4;
    m_scroll->setFixedHeight(std::min(listMaxHeight, contentHeight));
}

void WiFiMenuView::refreshConnectPanel()
{
    m_panel->setVisible(m_selected.has_value());
    if (!m_selected)
        return;
    const WiFiNetwork &n = *m_selected;
    m_panelTitle->setText(QStringLiteral("Rejoindre « ") + text::isolatedName(n.ssid) + QStringLiteral(" »"));
    m_panelLock->setVisible(n.isSecure);
    const bool asksPassword = n.isSecure || m_requiresPasswordForOpen;
    m_passwordBox->setVisible(asksPassword);
    m_openNote->setVisible(!asksPassword);
    m_requirePassword->setVisible(!n.isSecure && !m_requiresPasswordForOpen);

    const bool connecting = m_wifi.isConnecting();
    const bool lacksPassword = n.isSecure && m_password->text().isEmpty();
    m_join->setConnecting(connecting);
    m_join->setEnabled(!connecting && !lacksPassword);
    m_join->setDimmed(lacksPassword && !connecting);

    const auto joining = m_wifi.connectingSSID();
    m_association->setVisible(joining.has_value());
    if (joining)
        m_association->setText(QStringLiteral("Association à « ") + text::isolatedName(*joining) +
                                 QStringLiteral(" » en cours…"));
}

void WiFiMenuView::rowClicked(const QByteArray &key)
{
    m_wifi.setErrorMessage(std::nullopt);
    // The password never outlives a change of network or the panel.
    m_password->clear();
    const QList<WiFiNetwork> networks = m_wifi.networks();
    const auto clicked = std::find_if(networks.cbegin(), networks.cend(),
                                      [&key](const WiFiNetwork &network) { return ssidKey(network) == key; });
    if (clicked != networks.cend() && isCurrent(m_wifi, clicked->ssid)) {
        m_selected.reset();
    } else {
        if (clicked != networks.cend())
            m_selected = *clicked;
        m_requiresPasswordForOpen = false;
    }
    refresh();
    if (m_selected && m_passwordBox->isVisible())
        m_password->setFocus();
}

void WiFiMenuView::cancelJoin()
{
    m_selected.reset();
    m_password->clear();
    refresh();
}

void WiFiMenuView::connectSelected()
{
    if (!m_selected)
        return;
    // Sent exactly as typed: spaces belong to a password; only an empty text means none.
    const QString typed = m_password->text();
    m_wifi.connectTo(*m_selected, typed.isEmpty() ? std::nullopt : std::optional<QString>(typed));
}

void WiFiMenuView::locationPermissionClicked()
{
    LocationAuthorization *location = m_wifi.locationManager();
    const int status = location ? location->authorizationStatus() : LocationAuthorization::authorizedAlways;
    if (status == LocationAuthorization::restricted || status == LocationAuthorization::denied) {
        m_wifi.openLocationSettings();
    } else if (status == LocationAuthorization::notDetermined) {
        location->requestWhenInUseAuthorization();
    } else {
        m_wifi.refreshCurrentNetwork();
        m_wifi.scan();
    }
}

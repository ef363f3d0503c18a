#include "views/main/WiFiMenuView.h"

// How the menu follows the Wi-Fi state, and the actions its rows and buttons send back.

#include "design/GlassFields.h"
#include "design/QVAnnouncer.h"
#include "design/QVItemList.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"
#include "model/SafeText.h"
#include "views/main/PopoverParts.h"
#include "views/main/WiFiCallouts.h"
#include "views/main/WiFiMenuButtons.h"
#include "views/main/WiFiNetworkRow.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

void WiFiMenuView::refresh()
{
    // The panel's controls turn off and hide as a join runs and ends; Qt would hand their focus to
    // whatever comes next, "Réglages Wi-Fi…" (where the next Return opens the desktop's settings).
    QWidget *focus = QApplication::focusWidget();
    const bool panelHadFocus = focus && m_panel->isAncestorOf(focus);
    const std::optional<QByteArray> panelNetwork =
        m_selected ? std::optional(wifiKey(*m_selected)) : std::nullopt;
    const bool on = m_wifi.isPoweredOn();
    m_badge->setSymbol(on ? QStringLiteral("wifi") : QStringLiteral("wifi.slash"),
                       on ? QVTheme::cyan : QVTheme::coral);
    m_subtitle->setText(subtitle(m_wifi));
    m_refresh->setBusy(m_wifi.isScanning());
    m_refresh->setEnabled(!m_wifi.isScanning());
    refreshStatus();
    refreshError();
    refreshRows();
    refreshConnectPanel();
    keepFocusThroughJoin(panelHadFocus, panelNetwork);
    sayJoinOutcome();
}

void WiFiMenuView::sayJoinOutcome()
{
    if (!m_joinAsked || m_wifi.isConnecting())
        return;
    if (const auto message = m_wifi.errorMessage()) {
        m_joinAsked.reset();
        QVAnnouncer::announce(this, QStringLiteral("Connexion impossible : ") + *message);
    } else if (m_wifi.isCurrent(*m_joinAsked)) {
        const QString name = m_joinAsked->ssid;
        m_joinAsked.reset();
        QVAnnouncer::announce(this, QStringLiteral("Connecté à « ") + name + QStringLiteral(" »"));
    }
}

void WiFiMenuView::keepFocusThroughJoin(bool panelHadFocus, const std::optional<QByteArray> &panelNetwork)
{
    if (panelHadFocus && panelNetwork) {
        // Qt handed the focus on from a control that turned off or hid: to the network's row instead,
        // which says "connecté" once joined.
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !m_panel->isAncestorOf(focus) || !focus->isVisible()) {
            m_joinFocus = panelNetwork;
            if (WiFiNetworkRow *row = m_rows.value(*panelNetwork))
                row->setFocus(Qt::OtherFocusReason);
        }
    }
    if (!m_joinFocus)
        return;
    // The outcome comes after the join has ended, with the state read anew; a user who moved on meanwhile
    // keeps the focus where they put it.
    WiFiNetworkRow *row = m_rows.value(*m_joinFocus);
    if (!row || QApplication::focusWidget() != row) {
        m_joinFocus.reset();
        return;
    }
    if (m_wifi.isConnecting())
        return;
    if (const auto message = m_wifi.errorMessage();
        message && m_panel->isVisible() && m_passwordBox->isVisible()) {
        // A failed join: back to the password, saying why as the field is announced.
        m_joinFocus.reset();
        m_password->setAccessibleDescription(*message);
        m_password->setFocus(Qt::OtherFocusReason);
    } else if (m_wifi.isCurrent(row->network())) {
        m_joinFocus.reset();
    }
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
        connect(m_errorCallout, &WiFiCallout::dismissRequested, this, [this] { m_wifi.dismissError(); });
    }
    m_errorCallout->setMessage(*message);
    m_errorHolder->show();
}

void WiFiMenuView::refreshRows()
{
    const QList<WiFiNetworkEntry> networks = m_wifi.networks();
    m_count->setVisible(!networks.isEmpty());
    m_count->setText(QString::number(networks.size()));
    m_noteHolder->setVisible(networks.isEmpty());
    m_scroll->setVisible(!networks.isEmpty());
    m_note->setText(
        m_wifi.isScanning()
            ? QStringLiteral("Recherche des réseaux Wi-Fi…")
            : QStringLiteral("Aucun réseau visible. Actualisez ou vérifiez que le Wi-Fi est activé."));

    // Rows are kept per network (its name's bytes), so a row keeps its hover while its network stays
    // listed, and two names that only show alike are still two rows.
    QHash<QByteArray, WiFiNetworkRow *> kept;
    // A name is marked when it can imitate another on its own, or looks like another one listed.
    QStringList names;
    for (const WiFiNetworkEntry &network : networks)
        names << network.ssid;
    const QStringList warnings = text::lookalikeWarnings(names);
    qsizetype at = 0;
    for (const WiFiNetworkEntry &network : networks) {
        const QByteArray key = wifiKey(network);
        WiFiNetworkRow *row = m_rows.take(key);
        const bool current = m_wifi.isCurrent(network);
        const bool selected = m_selected && wifiKey(*m_selected) == key;
        if (!row) {
            row = new WiFiNetworkRow(network, current, selected, m_scroll->widget());
            row->setObjectName(QStringLiteral("networkRow"));
            connect(row, &QAbstractButton::clicked, this, [this, key] { rowClicked(key); });
        }
        row->setNetwork(network);
        row->setWarning(warnings.value(at++));
        row->setFlags(current, selected);
        kept.insert(key, row);
    }
    qDeleteAll(m_rows);
    m_rows = kept;
    // Lay the rows out in the order they are published.
    for (const WiFiNetworkEntry &network : networks)
        m_rowsLayout->removeWidget(m_rows.value(wifiKey(network)));
    int index = 0;
    QList<QWidget *> ordered;
    for (const WiFiNetworkEntry &network : networks) {
        ordered << m_rows.value(wifiKey(network));
        m_rowsLayout->insertWidget(index++, ordered.last());
    }
    // Tab comes to them right after the header and before the join panel (rows made later than the rest
    // of the menu would otherwise come last), on the row that was current while its network stays listed.
    static_cast<QVItemList *>(m_scroll->widget())->setItems(ordered, m_refresh);

    const int n = int(networks.size());
    const int contentHeight = n * WiFiNetworkRow::rowHeight + std::max(0, n - 1) * 2 + 4;
    m_scroll->setFixedHeight(std::min(listMaxHeight, contentHeight));
}

void WiFiMenuView::refreshConnectPanel()
{
    m_panel->setVisible(m_selected.has_value());
    if (!m_selected)
        return;
    const WiFiNetworkEntry &n = *m_selected;
    m_panelTitle->setText(QStringLiteral("Rejoindre « ") + text::isolatedName(text::Outside(n.ssid)).text() +
                          QStringLiteral(" »"));
    m_panelLock->setVisible(n.isSecure);
    const bool asksPassword = n.isSecure || m_requiresPasswordForOpen;
    m_passwordBox->setVisible(asksPassword);
    m_openNote->setVisible(!asksPassword);
    m_requirePassword->setVisible(!n.isSecure && !m_requiresPasswordForOpen);

    const bool connecting = m_wifi.isConnecting();
    const bool lacksPassword = n.isSecure && m_password->text().isEmpty();
    m_join->setConnecting(connecting);
    const bool joinable = !connecting && !lacksPassword;
    // "Se connecter" turning off with the focus would hand it on to what follows, "Réglages Wi-Fi…", which
    // a screen reader would say before the focus moves on again: the network's row takes it first, and
    // keeps it through the join.
    if (!joinable && m_join->hasFocus())
        if (WiFiNetworkRow *row = m_rows.value(wifiKey(n)))
            row->setFocus(Qt::OtherFocusReason);
    m_join->setEnabled(joinable);
    m_join->setDimmed(lacksPassword && !connecting);

    const auto joining = m_wifi.connectingSSID();
    m_association->setVisible(joining.has_value());
    if (joining)
        m_association->setText(QStringLiteral("Association à « ") +
                               text::isolatedName(text::Outside(*joining)).text() +
                               QStringLiteral(" » en cours…"));
}

void WiFiMenuView::rowClicked(const QByteArray &key)
{
    m_wifi.dismissError();
    m_password->setAccessibleDescription(QString());
    // The password never outlives a change of network or the panel.
    m_password->clear();
    const QList<WiFiNetworkEntry> networks = m_wifi.networks();
    const auto clicked =
        std::find_if(networks.cbegin(), networks.cend(),
                     [&key](const WiFiNetworkEntry &network) { return wifiKey(network) == key; });
    if (clicked != networks.cend() && m_wifi.isCurrent(*clicked)) {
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
    // A join turned away (another one runs) has no outcome of its own to say. The outcome of one that
    // starts may come before `join` returns: the join is marked as asked first.
    const std::optional<WiFiNetworkEntry> earlier = m_joinAsked;
    m_joinAsked = m_selected;
    const WiFiNetworkEntry network = *m_selected;
    if (m_wifi.join(network, typed.isEmpty() ? std::nullopt : std::optional<QString>(typed)) ==
        WiFiRequest::alreadyRunning)
        m_joinAsked = earlier;
}

void WiFiMenuView::locationPermissionClicked()
{
    m_wifi.askForLocation();
}

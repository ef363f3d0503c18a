#include "views/main/WiFiMenuView.h"

#include "design/HairlineDivider.h"
#include "design/QVKeyPress.h"
#include "views/main/WiFiSignalBars.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

bool isAuthorized(const WiFiControl &wifi)
{
    return ::isAuthorized(wifi.locationStatus());
}

bool isNamed(const WiFiControl &wifi)
{
    return wifi.currentSSID() && !wifi.currentSSID()->isEmpty();
}

} // namespace

WiFiMenuView::WiFiMenuView(WiFiControl &wifi, QWidget *parent) : QWidget(parent), m_wifi(wifi)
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

    connect(&m_wifi, &WiFiControl::changed, this, &WiFiMenuView::refresh);
    refresh();
}

WiFiMenuView::~WiFiMenuView()
{
    // The typed password goes with the menu.
    m_password->clear();
}

QString WiFiMenuView::subtitle(const WiFiControl &wifi)
{
    if (!wifi.hasWiFiInterface())
        return QStringLiteral("Aucune interface Wi-Fi");
    if (!wifi.isPoweredOn())
        return QStringLiteral("Wi-Fi désactivé");
    if (isNamed(wifi)) {
        return QStringLiteral("Connecté · ") + wifisignal::headerWords(wifi.currentRSSI()) +
               (wifi.currentIsSecure() ? QStringLiteral(" · sécurisé") : QString());
    }
    if (isAuthorized(wifi))
        return QStringLiteral("Aucun réseau Wi-Fi associé");
    return QStringLiteral("Nom du réseau masqué par le système");
}

WiFiMenuView::StatusSection WiFiMenuView::statusSection(const WiFiControl &wifi)
{
    if (!isAuthorized(wifi) && wifi.hasWiFiInterface() && !isNamed(wifi))
        return StatusSection::location;
    if (wifi.statusHint())
        return StatusSection::hint;
    return StatusSection::none;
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

void WiFiMenuView::keyPressEvent(QKeyEvent *event)
{
    // Return presses the focused row or button, once per press. The password field answers its
    // own Return (it joins); anywhere else Return goes on to the popover.
    if (qvkeypress::isReturn(event) && (event->isAutoRepeat() || qvkeypress::focusedButton(this))) {
        if (!event->isAutoRepeat())
            qvkeypress::focusedButton(this)->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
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

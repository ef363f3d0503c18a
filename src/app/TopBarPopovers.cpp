#include "app/TopBarPopovers.h"

#include "app/AuxiliaryWindows.h"
#include "state/RadarViewModel.h"
#include "views/main/PopoverFrame.h"
#include "views/main/SettingsPopover.h"
#include "views/main/WiFiPillView.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLayout>

TopBarPopovers::TopBarPopovers(QWidget &mainWindow, TopBarPlaces places, RadarViewModel &viewModel,
                               UpdateService &updates, AuxiliaryWindows &auxiliary, QObject *parent)
    : QObject(parent), m_window(mainWindow), m_wifiPillSlot(places.wifiPillSlot),
      m_settingsButton(places.settingsButton), m_viewModel(viewModel), m_updates(updates),
      m_auxiliary(auxiliary)
{
    placeWiFiPill();
    if (m_settingsButton)
        connect(m_settingsButton, &QAbstractButton::clicked, this, &TopBarPopovers::toggleSettings);
}

void TopBarPopovers::placeWiFiPill()
{
    QWidget *slot = m_wifiPillSlot;
    WiFiControl *wifi = m_viewModel.wifi().control();
    if (!slot || !wifi)
        return;
    QLayout *layout = slot->layout();
    if (!layout) {
        layout = new QHBoxLayout(slot);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(new WiFiPillView(*wifi, slot));
}

void TopBarPopovers::toggleSettings()
{
    // A click of the mouse on the button while the popover is open never gets here: the popup takes
    // the press and closes (PopoverFrame keeps it from the button).
    if (m_settings && m_settings->isVisible()) {
        m_settings->close();
        return;
    }
    openSettings(PopoverFrame::Opening::byUser);
}

void TopBarPopovers::openSettings(PopoverFrame::Opening opening)
{
    if (m_settings && m_settings->isVisible()) {
        m_settings->raise();
        m_settings->activateWindow();
        return;
    }
    SettingsPopover::Links links{[aux = &m_auxiliary] { aux->showHelp(); },
                                 [aux = &m_auxiliary] { aux->showAbout(); }};
    auto *frame = new PopoverFrame(new SettingsPopover(m_viewModel, m_updates, std::move(links)), &m_window);
    frame->setObjectName(QStringLiteral("settingsPopoverFrame"));
    frame->setAccessibleName(QStringLiteral("Réglages"));
    m_settings = frame;
    if (m_settingsButton && m_settingsButton->isVisible()) {
        frame->popUnder(m_settingsButton, opening);
        return;
    }
    // No button yet: a small anchor at the window's top-right corner.
    const QPoint topRight = m_window.mapToGlobal(QPoint(m_window.width() - 200, 0));
    frame->popUnder(QRect(topRight, QSize(32, 32)), m_window.screen());
}

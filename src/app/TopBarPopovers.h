#pragma once

#include "views/main/PopoverFrame.h"

#include <QObject>
#include <QPointer>

class AuxiliaryWindows;
class QWidget;
class RadarViewModel;
class UpdateService;

// Puts the Wi-Fi pill into the main window's top bar and opens the settings popover under the
// settings button (or under the window's top-right corner while the window has no such button).
// The places are found by their object names: "wifiPillSlot" and "settingsButton".
class TopBarPopovers : public QObject
{
    Q_OBJECT
public:
    TopBarPopovers(QWidget &mainWindow, RadarViewModel &viewModel, UpdateService &updates,
                   AuxiliaryWindows &auxiliary, QObject *parent = nullptr);

    // Opens the settings popover, or brings it forward when it is open.
    void openSettings();
    PopoverFrame *settingsPopover() const { return m_settings; }

private:
    void placeWiFiPill();
    // The settings button: opens the popover, or closes it when open.
    void toggleSettings();

    QWidget &m_window;
    RadarViewModel &m_viewModel;
    UpdateService &m_updates;
    AuxiliaryWindows &m_auxiliary;
    QPointer<PopoverFrame> m_settings;
};

#pragma once

#include "views/main/PopoverFrame.h"

#include <QObject>
#include <QPointer>

class AuxiliaryWindows;
class QAbstractButton;
class QWidget;
class RadarViewModel;
class UpdateService;

// Where the top bar takes what the shell gives it; a place left null gets nothing.
struct TopBarPlaces {
    QWidget *wifiPillSlot = nullptr;
    QAbstractButton *settingsButton = nullptr;
};

// Puts the Wi-Fi pill into the main window's top bar and opens the settings popover under the
// settings button (or under the window's top-right corner while the window has no such button).
class TopBarPopovers : public QObject {
    Q_OBJECT
public:
    TopBarPopovers(QWidget &mainWindow, TopBarPlaces places, RadarViewModel &viewModel,
                   UpdateService &updates, AuxiliaryWindows &auxiliary, QObject *parent = nullptr);

    // Opens the settings popover, or brings it forward when it is open. The program opens it by
    // itself (a launch option) unless told that a press of the user does.
    void openSettings(PopoverFrame::Opening opening = PopoverFrame::Opening::byProgram);
    PopoverFrame *settingsPopover() const { return m_settings; }

private:
    void placeWiFiPill();
    // The settings button: opens the popover, or closes it when open.
    void toggleSettings();

    QWidget &m_window;
    QPointer<QWidget> m_wifiPillSlot;
    QPointer<QAbstractButton> m_settingsButton;
    RadarViewModel &m_viewModel;
    UpdateService &m_updates;
    AuxiliaryWindows &m_auxiliary;
    QPointer<PopoverFrame> m_settings;
};

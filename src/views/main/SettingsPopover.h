#pragma once

#include "state/AppAppearance.h"

#include <QWidget>

#include <functional>

class ActivitySpinner;
class CapsuleButton;
class FittingLabel;
class QSlider;
class QVLabel;
class RadarViewModel;
class UpdateService;

// The content of the settings popover: appearance, price of a kWh, demonstration, update status
// and check, links to the help and About windows, credits. Every change goes straight to the view
// model or the update service; the view keeps no state and follows their changes while open.
class SettingsPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int popoverWidth = 316;
    // The slider works in steps of 0.005 €/kWh between 0.05 and 0.60.
    static constexpr int sliderMinimum = 10;
    static constexpr int sliderMaximum = 120;
    static constexpr double sliderStep = 0.005;

    struct Links {
        std::function<void()> showHelp;
        std::function<void()> showAbout;
    };

    SettingsPopover(RadarViewModel &viewModel, UpdateService &updates, Links links,
                    QWidget *parent = nullptr);

    // "Automatique (réglage du système)", "Mode jour", "Mode nuit".
    static QString appearanceDescription(AppAppearance appearance);
    // "0,250 € / kWh".
    static QString tariffText(double tariff);
    static bool isPresetSelected(double tariff, double preset);
    // The slider position that shows a tariff (clamped to the slider's range).
    static int sliderPosition(double tariff);

private:
    QWidget *buildHeader();
    QWidget *buildAppearance();
    QWidget *buildTariff();
    QWidget *buildDemonstration();
    QWidget *buildUpdates();
    QWidget *buildFooter();
    void refresh();
    void refreshUpdates();
    // Closes the popover, then opens a window a moment later.
    void follow(const std::function<void()> &open);

    RadarViewModel &m_viewModel;
    UpdateService &m_updates;
    Links m_links;

    QVLabel *m_appearanceDescription;
    QList<QPair<AppAppearance, CapsuleButton *>> m_appearanceChips;
    QVLabel *m_tariff;
    QVLabel *m_notKept; // shown while the preferences cannot be written
    QSlider *m_slider;
    QList<QPair<double, CapsuleButton *>> m_presets;
    CapsuleButton *m_demo;
    ActivitySpinner *m_updateSpinner;
    QVLabel *m_statusLine;
    FittingLabel *m_feedLine;
    CapsuleButton *m_check;
};

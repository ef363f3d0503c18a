#pragma once

#include "design/QVColor.h"
#include "state/ScanValues.h"

#include <QWidget>

class GlassPanel;
class GlassProgressBar;
class PrimaryActionButton;
class QVLabel;
class RadarViewModel;

// What the device area shows while there is no device at all, in three forms: a scan in progress
// (progress bar and phase line), at rest ("Scanner le réseau", "Voir la démo") and after a failure
// ("Scan impossible" with the engine's message and "Réessayer"). A glass panel as wide as the area
// up to 580, centred in it, its content centred inside.
class EmptyStateView : public QWidget {
    Q_OBJECT
public:
    enum class Situation { scanning, atRest, failed };
    static constexpr int maximumPanelWidth = 580;
    static constexpr int panelPadding = 26;
    static constexpr int maximumSubtitleWidth = 430;

    explicit EmptyStateView(RadarViewModel &viewModel, QWidget *parent = nullptr);

    void refresh();

    static Situation situation(const ScanPhase &phase);
    static QString title(Situation situation);
    static QString subtitle(Situation situation, const std::optional<QString> &errorMessage);
    // "Analyse des services · 62 %": the phase caption and the whole percent, truncated; a progress
    // outside 0…1 or not a number is clamped first.
    static QString progressLine(const ScanPhase &phase, double progress);
    static QString emblemSymbol(Situation situation);

    Situation shownSituation() const { return m_situation; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The subtitle takes its natural width, up to 430 and to the room inside the panel, and all the
    // lines it needs there.
    void fitSubtitle();

    RadarViewModel &m_viewModel;
    Situation m_situation = Situation::atRest;
    GlassPanel *m_panel;
    QWidget *m_emblem;
    QVLabel *m_title;
    QVLabel *m_subtitle;
    QWidget *m_progressBlock;
    GlassProgressBar *m_progressBar;
    QVLabel *m_progressLine;
    QWidget *m_buttonsBlock;
    PrimaryActionButton *m_scanButton;
    QWidget *m_demoButtonBackground;
};

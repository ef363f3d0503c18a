#pragma once

#include <optional>

#include <QWidget>

class AppMark;
class GlassIconButton;
class PrimaryActionButton;
class QAbstractButton;
class QVLabel;
class RadarViewModel;
class StatusPill;

// The first row of the main window, 44 high: the brand (a click asks for About), the "MODE DÉMO"
// badge, the scan status pill, the places of the Wi-Fi pill and the update badge, and the help,
// settings and scan buttons. It reads the view model; the help button and the brand say what they
// want by signals, the scan button starts or stops the scan itself, and the settings button is
// wired by whoever shows the settings. An empty place takes no room.
class DashboardTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 44;

    DashboardTopBar(RadarViewModel &viewModel, QWidget *parent = nullptr);

    // Re-reads everything from the view model (the status text too, which can hold a relative time).
    void refresh();
    // Draws the brand mark and the scan button in `host`, an ancestor larger than the row, so their
    // shadows are not cut at the row's edges.
    void hostOverhangsIn(QWidget *host);

    QWidget *wifiPillSlot() const { return m_wifiPillSlot; }
    QWidget *updateBadgeSlot() const { return m_updateBadgeSlot; }
    QAbstractButton *settingsButton() const;
    // The scan button, which lives in the host given to `hostOverhangsIn`.
    QWidget *scanButton() const;
    StatusPill *statusPill() const { return m_statusPill; }

signals:
    void aboutRequested();
    void helpRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showPlacesThatHoldSomething();
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeOverhangs();
    void onScanClicked();
    // Says a scan's end or failure to screen readers, once, as the status changes.
    void sayScanOutcome();

    RadarViewModel &m_viewModel;
    QWidget *m_brand;
    QWidget *m_markPlace;
    AppMark *m_mark;
    QWidget *m_demoBadge;
    StatusPill *m_statusPill;
    QWidget *m_wifiPillSlot;
    QWidget *m_updateBadgeSlot;
    GlassIconButton *m_helpButton;
    GlassIconButton *m_settingsButton;
    PrimaryActionButton *m_scanButton;
    QWidget *m_scanPlace;
    bool m_wasScanning = false;
    std::optional<QString> m_shownError;
};

#pragma once

#include <QWidget>

class FittingLabel;
class GlassProgressBar;
class QLabel;
class RadarViewModel;
class ScanningDot;
class StatusDot;

// Under the radar: where the scan stands. While a scan runs, the breathing dot, the step's caption,
// the percentage and a bar; when the last scan failed and left no device, the amber warning with
// the whole message; otherwise the status dot, the view model's status line and the time and
// duration of the last scan.
class SidebarScanStatus : public QWidget {
    Q_OBJECT
public:
    enum class Variant { progress, warning, status };

    explicit SidebarScanStatus(QWidget *parent = nullptr);
    static Variant variantFor(const RadarViewModel &viewModel);
    Variant variant() const { return m_variant; }
    void refresh(const RadarViewModel &viewModel);

private:
    Variant m_variant = Variant::status;
    QWidget *m_progress;
    ScanningDot *m_scanningDot;
    FittingLabel *m_caption;
    FittingLabel *m_percent;
    GlassProgressBar *m_bar;
    QWidget *m_warning;
    QLabel *m_error;
    QWidget *m_status;
    StatusDot *m_statusDot;
    FittingLabel *m_statusText;
    FittingLabel *m_lastScan;
};

// Between the separators: the network and the interface the scan uses, as label–value rows, and the
// note when the subnet was larger than the scan covers.
class SidebarInterfaceRows : public QWidget {
    Q_OBJECT
public:
    explicit SidebarInterfaceRows(QWidget *parent = nullptr);
    void refresh(const RadarViewModel &viewModel);

private:
    struct Row {
        QWidget *row;
        FittingLabel *value;
    };
    Row addRow(const QString &label, const char *valueName, bool monospaced);

    Row m_network;
    Row m_kind;
    Row m_interface;
    Row m_subnet;
    Row m_gateway;
    QWidget *m_limitedNote;
    FittingLabel *m_noInterface;
};

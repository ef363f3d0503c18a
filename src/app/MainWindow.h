#pragma once

#include <QMainWindow>

class QLabel;
class QTimer;
class QTreeWidget;
class RadarViewModel;

// The main window: for now a plain list of the view model's devices (name, category, average
// power) under the network name and the scan state. Its identifier ("qv.main") is given by the
// window styling.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(RadarViewModel &viewModel, QWidget *parent = nullptr);

signals:
    // The content is shown (the first time and after each re-show).
    void contentShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void refreshStatus();

    RadarViewModel &viewModel_;
    QLabel *networkLabel_;
    QLabel *statusLabel_;
    QTreeWidget *deviceList_;
    QTimer *statusTimer_;
    bool updatingSelection_ = false;
};

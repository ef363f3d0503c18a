#include "app/MainWindow.h"

#include "state/RadarViewModel.h"
#include "design/Formatters.h"

#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QLabel *plainLabel(const char *objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setTextFormat(Qt::PlainText); // device and network names come from the network
    return label;
}

} // namespace

MainWindow::MainWindow(RadarViewModel &viewModel, QWidget *parent)
    : QMainWindow(parent), viewModel_(viewModel), statusTimer_(new QTimer(this))
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("dashboard"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);

    networkLabel_ = plainLabel("networkLabel", content);
    QFont title = networkLabel_->font();
    title.setPointSizeF(title.pointSizeF() * 1.5);
    title.setBold(true);
    networkLabel_->setFont(title);
    statusLabel_ = plainLabel("scanStatus", content);

    deviceList_ = new QTreeWidget(content);
    deviceList_->setObjectName(QStringLiteral("deviceList"));
    deviceList_->setColumnCount(3);
    deviceList_->setHeaderLabels({QStringLiteral("Appareil"), QStringLiteral("Catégorie"),
                                  QStringLiteral("Puissance moyenne")});
    deviceList_->setRootIsDecorated(false);
    deviceList_->setUniformRowHeights(true);
    deviceList_->setSelectionMode(QAbstractItemView::SingleSelection);
    deviceList_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    deviceList_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    deviceList_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    layout->addWidget(networkLabel_);
    layout->addWidget(statusLabel_);
    layout->addWidget(deviceList_, 1);
    setCentralWidget(content);

    connect(&viewModel_, &RadarViewModel::changed, this, &MainWindow::refresh);
    connect(deviceList_, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (updatingSelection_)
            return;
        const auto items = deviceList_->selectedItems();
        viewModel_.setSelectedDeviceID(items.isEmpty() ? std::nullopt
                                                       : std::optional<QString>(items.first()->data(0, Qt::UserRole).toString()));
    });
    // "Dernier scan il y a …" ages while nothing else changes.
    connect(statusTimer_, &QTimer::timeout, this, &MainWindow::refreshStatus);
    statusTimer_->start(15000);
    refresh();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    emit contentShown();
}

void MainWindow::refreshStatus()
{
    networkLabel_->setText(viewModel_.networkLabel() + QStringLiteral(" · ") + viewModel_.networkKind());
    statusLabel_->setText(viewModel_.scanStatusText());
}

void MainWindow::refresh()
{
    refreshStatus();
    updatingSelection_ = true;
    deviceList_->clear();
    const auto selected = viewModel_.selectedDeviceID();
    for (const Device &device : viewModel_.filteredDevices()) {
        auto *item = new QTreeWidgetItem(deviceList_);
        item->setText(0, device.displayName());
        item->setText(1, device.category.displayName());
        item->setText(2, Formatters::watts(device.power.averageWatts) + QStringLiteral(" W"));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, Qt::UserRole, device.id());
        item->setToolTip(0, device.host.ipAddress.toHtmlEscaped());
        if (selected && *selected == device.id())
            item->setSelected(true);
    }
    updatingSelection_ = false;
}

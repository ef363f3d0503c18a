// One frame of the device grid with 512 cards and of the radar with 512 dots, painted offscreen.
#include "views/devices/DeviceCardView.h"
#include "views/devices/RadarScopeView.h"

#include "design/QVFonts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <benchmark/benchmark.h>

namespace {

// 512 devices spread over two /24 blocks, every category and a wide range of draws.
QList<Device> manyDevices()
{
    QList<Device> devices;
    for (int i = 0; i < 512; ++i) {
        Device d;
        d.host.ipAddress = QStringLiteral("10.0.%1.%2").arg(i / 256).arg(i % 256);
        if (i % 3)
            d.host.macAddress = QStringLiteral("02:00:00:00:%1:%2")
                                    .arg(i / 256, 2, 16, QLatin1Char('0'))
                                    .arg(i % 256, 2, 16, QLatin1Char('0'))
                                    .toUpper();
        if (i % 4 == 0)
            d.host.vendor = QStringLiteral("Samsung");
        if (i % 5 == 0)
            d.host.services = {QStringLiteral("_airplay._tcp"), QStringLiteral("_http._tcp")};
        d.category = DeviceCategory::allCases()[i % DeviceCategory::count];
        d.power.averageWatts = (i * 7) % 160 + 0.5;
        d.power.activeWatts = d.power.averageWatts * 1.5;
        d.power.standbyWatts = 0.8;
        d.power.confidence = (i % 10) / 10.0;
        devices << d;
    }
    return devices;
}

// Every card of the grid painted (all 512, the cost of a full pass), shadows included, at its place in a
// 4-column grid (rows folded into a window-sized picture so the frame's memory stays that of a window).
void BM_CardGrid512(benchmark::State &state)
{
    const QList<Device> devices = manyDevices();
    QList<DeviceCardView::Content> contents;
    for (const Device &d : devices)
        contents << DeviceCardView::contentFor(d, d.power.averageWatts * 0.18);
    QImage frame(1280, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::black);
        QPainter painter(&frame);
        for (int i = 0; i < contents.size(); ++i) {
            const QRectF cell(16 + (i % 4) * 314, 16 + ((i / 4) % 4) * 218, 300, 204);
            DeviceCardView::State s;
            s.selected = i == 7;
            s.pulse = (i % 10) / 10.0;
            DeviceCardView::paintShadow(painter, DeviceCardView::cardRect(cell, 0), contents[i], s.selected,
                                        QVColorScheme::dark);
            DeviceCardView::paint(painter, DeviceCardView::cardRect(cell, 0), contents[i], s,
                                  QVColorScheme::dark);
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel("512 cards");
}
BENCHMARK(BM_CardGrid512)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// What a window shows of a grid of 512 card widgets: the grid scrolled inside a 1280 × 860 view, one
// frame rendered (Qt paints only the cards in view, each with its shadow and pulse).
void BM_CardGridWindow512(benchmark::State &state)
{
    const QList<Device> devices = manyDevices();
    QScrollArea view;
    view.resize(1280, 860);
    auto *grid = new QWidget;
    grid->resize(1264, 16 + 128 * 218);
    for (int i = 0; i < devices.size(); ++i) {
        auto *card = new DeviceCardView(devices[i], devices[i].power.averageWatts * 0.18, i == 7, grid);
        card->setGeometry(16 + (i % 4) * 314, 16 + (i / 4) * 218, 300, 204);
    }
    view.setWidget(grid);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    view.verticalScrollBar()->setValue(218 * 60);
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::black);
        view.viewport()->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel("512 card widgets, one window of them");
}
BENCHMARK(BM_CardGridWindow512)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The sidebar's radar (232 × 232) with 512 dots, a selection and the sweep.
void BM_Radar512(benchmark::State &state)
{
    RadarScopeView::State s;
    s.devices = manyDevices();
    s.scanning = true;
    s.selectedID = s.devices[100].id();
    s.hoveredID = s.devices[200].id();
    QImage frame(232, 232, QImage::Format_ARGB32_Premultiplied);
    double seconds = 1000;
    for (auto _ : state) {
        frame.fill(Qt::black);
        QPainter painter(&frame);
        s.seconds = (seconds += 0.05);
        RadarScopeView::paint(painter, QSizeF(232, 232), s, QVColorScheme::dark);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel("512 dots");
}
BENCHMARK(BM_Radar512)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QVFonts::load();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

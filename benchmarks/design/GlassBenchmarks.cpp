// Painting costs of the glass look. Run with QT_QPA_PLATFORM=offscreen.
#include "design/AppMark.h"
#include "design/AuroraBackground.h"
#include "design/GlassPanel.h"
#include "design/QVTheme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// One 400 × 300 glass panel (shadow, material, fill, tint glow, rim) on a
// backdrop already in the image, as a window redraw paints it.
void BM_GlassPanel400x300(benchmark::State &state)
{
    const bool tinted = state.range(0) != 0;
    const QVColorScheme scheme = state.range(1) ? QVColorScheme::dark : QVColorScheme::light;
    const GlassPanel::Style style{22, tinted ? std::optional<QVColor>(QVTheme::coral) : std::nullopt, tinted};
    const QMarginsF m = GlassPanel::shadowMargins(style.elevated);
    QImage canvas(QSizeF(400 + m.left() + m.right(), 300 + m.top() + m.bottom()).toSize(),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QVTheme::backgroundTop.resolve(scheme));
    const QRectF glass(m.left(), m.top(), 400, 300);
    for (auto _ : state) {
        QPainter painter(&canvas);
        GlassPanel::paint(painter, glass, style, scheme);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_GlassPanel400x300)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The same panel as a widget repaints it once its picture is cached.
void BM_GlassPanelWidgetRepaint(benchmark::State &state)
{
    GlassPanel panel(GlassPanel::Style{22, QVTheme::coral, true});
    const QMarginsF m = GlassPanel::shadowMargins(true);
    panel.resize(QSizeF(400 + m.left() + m.right(), 300 + m.top() + m.bottom()).toSize());
    QImage canvas(panel.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    panel.render(&canvas);
    for (auto _ : state) {
        panel.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_GlassPanelWidgetRepaint)->Unit(benchmark::kMicrosecond);

void BM_AuroraBackground1280x840(benchmark::State &state)
{
    QImage canvas(1280, 840, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        AuroraBackground::paint(painter, QRectF(canvas.rect()), 0.5, QVColorScheme::dark);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_AuroraBackground1280x840)->Unit(benchmark::kMillisecond);

// A drift frame of the backdrop widget: still layers from its pictures, glows painted.
void BM_AuroraWidgetFrame1280x840(benchmark::State &state)
{
    AuroraBackground backdrop;
    backdrop.resize(1280, 840);
    QImage canvas(backdrop.size(), QImage::Format_ARGB32_Premultiplied);
    backdrop.render(&canvas);
    for (auto _ : state) {
        backdrop.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_AuroraWidgetFrame1280x840)->Unit(benchmark::kMillisecond);

void BM_AppMark92(benchmark::State &state)
{
    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        AppMark::paint(painter, QRectF(50, 50, 92, 92), AppMark::Geometry{92});
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_AppMark92)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Painting cost of the help window's illustration cards. Run with QT_QPA_PLATFORM=offscreen.
#include "design/QVFonts.h"
#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// One frame of the help window's cards: the 158 × 102 header card and 122 × 84 answer cards, one of each
// kind (more than the window shows at once), at 1× or 2× pixels.
void BM_HelpWindowCards(benchmark::State &state)
{
    const QVColorScheme scheme = state.range(0) ? QVColorScheme::dark : QVColorScheme::light;
    const int dpr = int(state.range(1));
    QImage canvas(QSize(900, 760) * dpr, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(QVTheme::backgroundTop.resolve(scheme));
    for (auto _ : state) {
        QPainter painter(&canvas);
        FAQArtwork::paint(painter, QRectF(20, 20, 158, 102), FAQArtwork::Kind::scan, scheme);
        int i = 0;
        for (FAQArtwork::Kind kind : FAQArtwork::allCases()) {
            const QPointF at(20 + (i % 4) * 140, 140 + (i / 4) * 100);
            FAQArtwork::paint(painter, QRectF(at, QSizeF(122, 84)), kind, scheme);
            ++i;
        }
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_HelpWindowCards)->ArgsProduct({{0, 1}, {1, 2}})->Unit(benchmark::kMillisecond);

// Each card alone at the answer size.
void BM_AnswerCard(benchmark::State &state)
{
    const auto kind = FAQArtwork::allCases()[size_t(state.range(0))];
    QImage canvas(QSize(122, 84) * 2, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    for (auto _ : state) {
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        FAQArtwork::paint(painter, QRectF(0, 0, 122, 84), kind, QVColorScheme::dark);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.SetLabel(FAQArtwork::rawValue(kind).toStdString());
}
BENCHMARK(BM_AnswerCard)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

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

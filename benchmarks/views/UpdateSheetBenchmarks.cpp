// The largest version files under the 1 MiB cap, each flooding another part of the offer, from the
// decoded bytes to the offer sheet laid out and painted once, offscreen: the work the main thread
// does for a manual check's answer, while the window waits.
#include "views/updates/UpdateOfferView.h"

#include "design/QVFonts.h"
#include "updates/UpdateFeedLoader.h"
#include "updates/UpdateInfo.h"
#include "updates/UpdateOffer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace ombrevalte::updates;

namespace {

QByteArray fill(QByteArray head, const QByteArray &unit, const QByteArray &tail)
{
    const qsizetype cap = NetworkUpdateFeedSource::maximumBodyBytes - 64;
    while (head.size() + unit.size() + tail.size() < cap)
        head += unit;
    return head + tail;
}

QByteArray body(int kind)
{
    switch (kind) {
    case 0: // 1 MiB of one-letter notes
        return fill(R"({"latest_version": "3.1.0", "changelog": ["a")", R"(,"a")", "]}");
    case 1: // one note of 1 MiB
        return fill(R"({"latest_version": "3.1.0", "changelog": [")", "mot ", "\"]}");
    default: // a version, a name and an address of 300 000 characters each
        return R"({"latest_version": "3.1.0-)" + QByteArray(300'000, 'b') + R"(", "name": ")" +
               QByteArray(300'000, 'n') + R"(", "download_url": "https://o.test/)" +
               QByteArray(300'000, 'u') + "\"}";
    }
}

void BM_LargestVersionFileToSheet(benchmark::State &state)
{
    const QByteArray bytes = body(int(state.range(0)));
    QImage canvas(UpdateOfferView::fixedWidth * 2, 1600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const UpdateInfoDecoding decoding = decodeUpdateInfo(bytes);
        const auto *info = std::get_if<UpdateInfo>(&decoding);
        if (!info) {
            state.SkipWithError("the version file does not decode");
            return;
        }
        auto offer = UpdateOffer::make(*info, QStringLiteral("1.0.0"), QStringLiteral("Ombrevalte"),
                                       QStringLiteral("https://o.test/logiciels/"));
        if (!offer) {
            state.SkipWithError("no offer");
            return;
        }
        UpdateOfferView view(
            *offer, [](const std::function<void(bool)> &answer) { answer(true); }, [] {});
        view.adjustSize();
        QPainter painter(&canvas);
        view.render(&painter);
    }
}
BENCHMARK(BM_LargestVersionFileToSheet)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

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

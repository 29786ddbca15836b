// The cost of one repaint of the whole field in the real field view on Qt's offscreen
// platform: a shown TFieldView over a settled world's raster, repainted synchronously, and the
// same view rendered into an image of the screen's format. CPU time is the whole process's:
// Qt may convert large images on its worker threads, beside the window's thread.
//
//   wimmelfeld-fieldview-bench [--benchmark_filter=...]
#include "World.h"
#include "widgets/FieldView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr std::uint32_t SettledSeed = 7;
constexpr int SettleTicks = 20000;

// The settled world of the time-lapse benchmark: seed 7 after 20 000 ticks.
std::unique_ptr<wimmelfeld::TWorld> SettledWorld() {
    auto World = std::make_unique<wimmelfeld::TWorld>(SettledSeed);
    World->NewWorld();
    for (int Tick = 0; Tick < SettleTicks; ++Tick)
        World->StepWorld();
    return World;
}

// One TFieldView per benchmark, shown at the field's size, over the world's raster.
struct TShownView {
    std::unique_ptr<wimmelfeld::TWorld> World = SettledWorld();
    TFieldView View;

    TShownView() {
        View.setFixedSize(wimmelfeld::FieldWidth, wimmelfeld::FieldHeight);
        View.ShowRaster(World->Picture.NativeData());
        View.show();
        QApplication::processEvents();
    }
};

// repaint() paints at once into the window's backing store, as a timer-driven update does.
void BM_RepaintFieldView(benchmark::State& State) {
    TShownView Shown;
    for (auto _ : State)
        Shown.View.repaint();
    State.counters["repaints/s"] =
        benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RepaintFieldView)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The view rendered into an image of the screen's own format, without the backing store.
void BM_RenderFieldViewToImage(benchmark::State& State) {
    TShownView Shown;
    // The format of the backing store on the offscreen platform and on a 24-bit X display.
    QImage Target(wimmelfeld::FieldWidth, wimmelfeld::FieldHeight, QImage::Format_RGB32);
    for (auto _ : State) {
        Shown.View.render(&Target);
        benchmark::DoNotOptimize(Target.constBits());
    }
}
BENCHMARK(BM_RenderFieldViewToImage)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

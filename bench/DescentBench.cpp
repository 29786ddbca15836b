// The line of descent beside the history window's chart, on Qt's offscreen platform: a mouse
// move over the chart of a line of 10^5 generations (the marker moves to the ancestor under
// the pointer and the chart is repainted), and drawing the line's picture anew, as after a
// click on another beast or a resize. CPU time is the whole process's.
//
//   wimmelfeld-descent-bench [--benchmark_filter=...]
#include "Descent.h"
#include "DescentChart.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// A line of Generations ancestors born 800 ticks apart, with chances that wander by a few
// percent per generation and a birthplace that changes every few generations, as long runs
// make them.
wimmelfeld::TDescent LongLine(int Generations) {
    wimmelfeld::TDescent Line;
    std::mt19937 Random(7);
    std::array<int, wimmelfeld::GeneCount> Chances{17, 17, 17, 17, 16, 16};
    for (int G = 1; G <= Generations; ++G) {
        wimmelfeld::TDescentStep Step;
        Step.Id = std::uint64_t(G);
        Step.Origin = std::uint64_t(G - 1) * 800;
        Step.Generation = G;
        const std::size_t From = Random() % 6, To = Random() % 6;
        if (Chances[From] > 0) {
            --Chances[From];
            ++Chances[To];
        }
        Step.Chances = Chances;
        Step.Garden = Random() % 4 == 0;
        Step.Descendants = 30;
        Line.Steps.push_back(Step);
    }
    Line.Living = 30;
    return Line;
}

// The chart at the descent panel's size in the history window, shown, its picture drawn.
struct TShownChart {
    TDescentChart Chart;
    explicit TShownChart(int Generations) {
        Chart.resize(320, 400);
        Chart.SetDescent(LongLine(Generations), std::uint64_t(Generations) * 800);
        Chart.show();
        Chart.repaint();
        QApplication::processEvents();
    }
};

// The pointer moves back and forth across the plot, a pixel at a time, and the chart is
// repainted at once as the window would on its next paint event.
void BM_MouseMove(benchmark::State& State) {
    TShownChart Shown(int(State.range(0)));
    int X = 40;
    int Direction = 1;
    for (auto _ : State) {
        X += Direction;
        if (X < 40 || X > 300)
            Direction = -Direction;
        QMouseEvent Move(QEvent::MouseMove, QPointF(X, 200), QPointF(X, 200), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Shown.Chart, &Move);
        Shown.Chart.repaint();
    }
    State.counters["generations"] = double(State.range(0));
}
BENCHMARK(BM_MouseMove)
    ->Arg(1000)
    ->Arg(100000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The line's picture drawn anew: a new line, or the chart resized.
void BM_DrawLine(benchmark::State& State) {
    TShownChart Shown(int(State.range(0)));
    int Height = 400;
    for (auto _ : State) {
        Height = Height == 400 ? 401 : 400;
        Shown.Chart.resize(320, Height);
        Shown.Chart.repaint();
    }
    State.counters["generations"] = double(State.range(0));
}
BENCHMARK(BM_DrawLine)
    ->Arg(1000)
    ->Arg(100000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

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

// The field overlays' cost: recording after a tick (trails, heat map) and painting a frame, and
// the time-lapse as the window drives it with colours and trails on: as many ticks as fit into
// a frame, the last TTrails::Length of them recorded, then one paint. Counters are per second
// of real time: ticks/s, frames/s, beast-steps/s.
#include "FieldOverlays.h"
#include "Run.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

using namespace wimmelfeld;

namespace {

// A settled world: seed 7 after 600 000 ticks, the README's picture, the garden full of
// circlers and straight runners on the open field.
constexpr std::uint32_t BenchSeed = 7;
constexpr int SettleTicks = 600'000;

void Settle(TRun& Run) {
    Run.KeepHistory(false);
    Run.NewWorld();
    for (int Tick = 0; Tick < SettleTicks; ++Tick)
        Run.Step();
}

// Ticks with What recorded after each; What all off is the plain tick, the yardstick.
void StepAndRecord(benchmark::State& State, TOverlayOptions What) {
    TRun Run(BenchSeed);
    Settle(Run);
    TFieldOverlays Overlays;
    std::int64_t Steps = 0;
    for (auto _ : State) {
        Steps += Run.World().CountBeasts();
        Run.Step();
        if (What.Any())
            Overlays.Record(Run, What);
    }
    State.counters["ticks/s"] =
        benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["beast-steps/s"] =
        benchmark::Counter(double(Steps), benchmark::Counter::kIsRate);
    State.counters["beasts"] = double(Run.World().CountBeasts());
}

void BM_Tick(benchmark::State& State) {
    StepAndRecord(State, {});
}
BENCHMARK(BM_Tick);

void BM_TickRecordTrails(benchmark::State& State) {
    StepAndRecord(State, {.Trails = true});
}
BENCHMARK(BM_TickRecordTrails);

void BM_TickRecordHeat(benchmark::State& State) {
    StepAndRecord(State, {.Heat = true});
}
BENCHMARK(BM_TickRecordHeat);

// One frame painted into the window's buffer, its trails and heat recorded beforehand.
void PaintFrame(benchmark::State& State, TOverlayOptions Options) {
    TRun Run(BenchSeed);
    Settle(Run);
    TFieldOverlays Overlays;
    for (int Tick = 0; Tick < 5000; ++Tick) {
        Run.Step();
        Overlays.Record(Run, {.Trails = true, .Heat = true});
    }
    std::vector<std::uint32_t> Rgb(std::size_t(FieldWidth) * FieldHeight);
    for (auto _ : State) {
        Overlays.Paint(Run, Options, Rgb.data());
        benchmark::DoNotOptimize(Rgb.data());
        benchmark::ClobberMemory();
    }
    State.counters["frames/s"] =
        benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
}

void BM_PaintOff(benchmark::State& State) {
    PaintFrame(State, {});
}
BENCHMARK(BM_PaintOff);

void BM_PaintColours(benchmark::State& State) {
    PaintFrame(State, {.Colours = true});
}
BENCHMARK(BM_PaintColours);

void BM_PaintColoursTrails(benchmark::State& State) {
    PaintFrame(State, {.Colours = true, .Trails = true});
}
BENCHMARK(BM_PaintColoursTrails);

void BM_PaintAll(benchmark::State& State) {
    PaintFrame(State, {.Colours = true, .Trails = true, .Heat = true});
}
BENCHMARK(BM_PaintAll);

// The window's time-lapse without the window: frames of FrameNanoseconds, each ending with the
// trails' ticks recorded and one paint (the field view's own repaint is measured apart, in
// wimmelfeld-fieldview-bench). Heat, when on, is counted in the recorded ticks only.
void TimeLapse(benchmark::State& State, TOverlayOptions Options) {
    using TClock = std::chrono::steady_clock;
    constexpr std::int64_t FrameNanoseconds = 15'000'000; // the window's FrameBudget
    TRun Run(BenchSeed);
    Settle(Run);
    TFieldOverlays Overlays;
    std::vector<std::uint32_t> Rgb(std::size_t(FieldWidth) * FieldHeight);
    const bool Tail = Options.Trails || Options.Heat;
    std::int64_t TailNanoseconds = 0, Ticks = 0;
    for (auto _ : State) {
        const auto Start = TClock::now();
        const auto Elapsed = [Start] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now() - Start)
                .count();
        };
        do {
            Run.Step();
            ++Ticks;
        } while (Elapsed() < FrameNanoseconds - TailNanoseconds);
        if (Tail) {
            const auto TailStart = TClock::now();
            for (int Tick = 0; Tick < TTrails::Length; ++Tick) {
                Run.Step();
                Overlays.Record(Run, Options);
            }
            Ticks += TTrails::Length;
            TailNanoseconds =
                std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now() - TailStart)
                    .count();
        }
        Overlays.Paint(Run, Options, Rgb.data());
        benchmark::DoNotOptimize(Rgb.data());
    }
    State.counters["ticks/s"] = benchmark::Counter(double(Ticks), benchmark::Counter::kIsRate);
    State.counters["frames/s"] =
        benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
}

void BM_TimeLapseOff(benchmark::State& State) {
    TimeLapse(State, {});
}
BENCHMARK(BM_TimeLapseOff)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TimeLapseColoursTrails(benchmark::State& State) {
    TimeLapse(State, {.Colours = true, .Trails = true});
}
BENCHMARK(BM_TimeLapseColoursTrails)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TimeLapseAll(benchmark::State& State) {
    TimeLapse(State, {.Colours = true, .Trails = true, .Heat = true});
}
BENCHMARK(BM_TimeLapseAll)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

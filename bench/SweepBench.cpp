// A sweep of seeds through the runner itself (wimmelfeld-run --seeds ... --jobs N, stdout to
// /dev/null), with one and with several jobs: beast-steps per second of real time over all
// seeds, so that the jobs' figures compare directly. And a sweep of conditions, a grid of
// 3 x 3 combinations of 4 seeds each, the same way.
#include "Run.h"
#include "Runner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using namespace wimmelfeld;

namespace {

constexpr std::uint32_t FirstSeed = 1;
constexpr std::uint32_t Seeds = 24; // enough that the last seeds, run alone, are a small tail
constexpr std::uint64_t Ticks = 40000;

// The beast-steps of the sweep, counted once with worlds of the same seeds: the rules fix
// them, whatever the jobs.
double SweepBeastSteps() {
    static const double Steps = [] {
        double Sum = 0;
        for (std::uint32_t Seed = FirstSeed; Seed < FirstSeed + Seeds; ++Seed) {
            TRun Run(Seed);
            Run.KeepHistory(false);
            Run.NewWorld();
            for (std::uint64_t T = 0; T < Ticks; ++T) {
                Sum += Run.World().CountBeasts();
                Run.Step();
            }
        }
        return Sum;
    }();
    return Steps;
}

void BM_Sweep(benchmark::State& State) {
    const std::string List =
        std::to_string(FirstSeed) + "-" + std::to_string(FirstSeed + Seeds - 1);
    const std::string Jobs = std::to_string(State.range(0));
    const std::string TickText = std::to_string(Ticks);
    const std::vector<std::string_view> Args{"--seeds", List,     "--jobs",  Jobs,
                                             "--ticks", TickText, "--every", "1000"};
    std::FILE* Null = std::fopen("/dev/null", "w");
    const double Steps = SweepBeastSteps();
    for (auto _ : State)
        if (runner::RunProgram(Args, Null, stderr) != runner::ExitDone)
            State.SkipWithError("the run failed");
    std::fclose(Null);
    State.counters["beast-steps/s"] =
        benchmark::Counter(Steps * double(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["seeds/s"] =
        benchmark::Counter(double(Seeds) * double(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Sweep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The grid: garden-radius 20, 49, 80 by food-energy 30, 40, 50, each for seeds 1 to 4, 10^5
// ticks each (36 runs).
constexpr int GridRadius[] = {20, 49, 80};
constexpr int GridFood[] = {30, 40, 50};
constexpr std::uint32_t GridSeeds = 4;
constexpr std::uint64_t GridTicks = 100000;

double GridBeastSteps() {
    static const double Steps = [] {
        double Sum = 0;
        for (const int Radius : GridRadius)
            for (const int Food : GridFood)
                for (std::uint32_t Seed = 1; Seed <= GridSeeds; ++Seed) {
                    TRun Run(Seed);
                    Run.KeepHistory(false);
                    TConditions Conditions;
                    Conditions.GardenRadius = Radius;
                    Conditions.FoodEnergy = Food;
                    Run.SetConditions(Conditions);
                    Run.NewWorld();
                    for (std::uint64_t T = 0; T < GridTicks; ++T) {
                        Sum += Run.World().CountBeasts();
                        Run.Step();
                    }
                }
        return Sum;
    }();
    return Steps;
}

void BM_GridSweep(benchmark::State& State) {
    const std::string Jobs = std::to_string(State.range(0));
    const std::string Seeds = "1-" + std::to_string(GridSeeds);
    const std::string TickText = std::to_string(GridTicks);
    const std::vector<std::string_view> Args{"--vary",  "garden-radius=20,49,80",
                                             "--vary",  "food-energy=30,40,50",
                                             "--seeds", Seeds,
                                             "--jobs",  Jobs,
                                             "--ticks", TickText,
                                             "--every", "1000"};
    std::FILE* Null = std::fopen("/dev/null", "w");
    const double Steps = GridBeastSteps();
    for (auto _ : State)
        if (runner::RunProgram(Args, Null, stderr) != runner::ExitDone)
            State.SkipWithError("the run failed");
    std::fclose(Null);
    const double Runs = double(std::size(GridRadius) * std::size(GridFood) * GridSeeds);
    State.counters["beast-steps/s"] =
        benchmark::Counter(Steps * double(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["runs/s"] =
        benchmark::Counter(Runs * double(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GridSweep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

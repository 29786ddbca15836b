// Throughput of the world's hot paths. Counters are per second of real time so that runs on
// different machines compare directly: ticks/s and beast-steps/s (one beast moved, fed or
// starved once).
#include "GardenDrop.h"
#include "Rules.h"
#include "Run.h"
#include "Statistics.h"
#include "World.h"

#include <benchmark/benchmark.h>

#include <numbers>
#include <vector>

using namespace wimmelfeld;

namespace {

// A settled world: seed 7, past the first die-off and the first divisions.
constexpr std::uint32_t BenchSeed = 7;
constexpr int WarmUpTicks = 5000;

// A full table of beasts with varied genes, for the worst case of a tick.
void FillTable(TWorld& World) {
    World.ClearBeasts();
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot) {
        TBeast& B = World.Beasts[Slot];
        B.Alive = 1;
        B.X = B.OldX = 5 + (Slot * 37) % 790;
        B.Y = B.OldY = 5 + (Slot * 53) % 590;
        B.Direction = std::uint8_t(1 + Slot % 6);
        B.Generation = 1;
        B.Energy = MaxEnergy; // nobody starves during the run
        B.Genes[1 + Slot % 6] = Slot % 7 - 3;
    }
}

// The settled world's ticks, with Lineage told of the seeding and following every tick's deaths
// and divisions when it is not null: the run's cost of keeping who descends from whom.
void StepSettledWorld(benchmark::State& State, TLineage* Lineage) {
    TWorld World(BenchSeed);
    World.KeepLineage(Lineage);
    World.NewWorld();
    std::uint64_t Tick = 0;
    for (int T = 0; T < WarmUpTicks; ++T) {
        if (Lineage)
            Lineage->SetTick(++Tick);
        World.StepWorld();
        if (Lineage)
            Lineage->Follow(World.Events(), World.Conditions());
    }
    std::int64_t Steps = 0;
    for (auto _ : State) {
        Steps += World.CountBeasts();
        if (Lineage)
            Lineage->SetTick(++Tick);
        World.StepWorld();
        if (Lineage)
            Lineage->Follow(World.Events(), World.Conditions());
    }
    State.counters["ticks/s"] =
        benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["beast-steps/s"] =
        benchmark::Counter(double(Steps), benchmark::Counter::kIsRate);
    if (Lineage)
        State.counters["nodes"] = double(Lineage->Nodes().size());
}

void BM_StepWorld(benchmark::State& State) {
    StepSettledWorld(State, nullptr);
}
BENCHMARK(BM_StepWorld);

// The same with the lineage kept, pruned as lines die out (what --phylogeny does).
void BM_StepWorldLineage(benchmark::State& State) {
    TLineage Lineage;
    StepSettledWorld(State, &Lineage);
}
BENCHMARK(BM_StepWorldLineage);

// The table is refilled every RefillTicks ticks, outside the timing, so that divisions and
// ageing do not drift the scenario: within that many ticks no beast reaches the division age
// or loses enough energy to die, and all 300 slots stay taken. Pausing the timer at every tick
// instead put about a quarter of the measured time into reading the process's CPU clock.
constexpr int RefillTicks = 100;
static_assert(RefillTicks < DivisionAge && RefillTicks * StepCost < MaxEnergy);

void BM_StepWorldFullTable(benchmark::State& State) {
    TWorld World(BenchSeed);
    World.NewWorld();
    FillTable(World);
    std::int64_t Steps = 0;
    int Ticks = 0;
    for (auto _ : State) {
        if (++Ticks % RefillTicks == 0) {
            State.PauseTiming();
            if (World.CountBeasts() != MaxBeasts) {
                State.SkipWithError("the full table lost a beast");
                break;
            }
            FillTable(World);
            State.ResumeTiming();
        }
        Steps += MaxBeasts;
        World.StepWorld();
    }
    State.counters["beast-steps/s"] =
        benchmark::Counter(double(Steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepWorldFullTable);

void BM_NewWorld(benchmark::State& State) {
    TWorld World(BenchSeed);
    for (auto _ : State)
        World.NewWorld();
    State.counters["worlds/s"] =
        benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NewWorld)->Unit(benchmark::kMillisecond);

// The garden drops of seed 7's new world, drawn as the food rain draws them.
struct TGardenDrop {
    double Angle, Radius;
};

std::vector<TGardenDrop> NewWorldGardenDrops() {
    TMtRandom Random(BenchSeed);
    std::vector<TGardenDrop> Drops;
    for (int Shower = 0; Shower < NewWorldShowers; ++Shower) {
        for (int Drop = 0; Drop < OpenDropsPerShower; ++Drop) {
            Random.Random(FieldWidth - 1);
            Random.Random(FieldHeight - 1);
        }
        for (int Drop = 0; Drop < GardenDropsPerShower; ++Drop) {
            const double Angle = Random.Random() * 2 * std::numbers::pi;
            Drops.push_back({Angle, double(Random.Random(GardenReach))});
        }
    }
    return Drops;
}

// One garden drop's pixel, without the draws and the raster: GardenPixel against the pixel
// from the correctly rounded sine and cosine alone (ExactGardenPixel), which GardenPixel takes
// only near a rounding tie. Compare drops/s.
template <TGardenPixel (*Pixel)(double, double)> void BM_GardenDrop(benchmark::State& State) {
    const std::vector<TGardenDrop> Drops = NewWorldGardenDrops();
    for (auto _ : State)
        for (const TGardenDrop& Drop : Drops) {
            const TGardenPixel P = Pixel(Drop.Angle, Drop.Radius);
            benchmark::DoNotOptimize(P);
        }
    State.counters["drops/s"] =
        benchmark::Counter(double(State.iterations() * Drops.size()), benchmark::Counter::kIsRate);
}
BENCHMARK_TEMPLATE(BM_GardenDrop, GardenPixel);
BENCHMARK_TEMPLATE(BM_GardenDrop, ExactGardenPixel);

void BM_MakeTurnLottery(benchmark::State& State) {
    TGenes Genes;
    int Round = 0;
    for (auto _ : State) {
        Genes[1 + Round % 6] = Round % 11 - 5;
        ++Round;
        benchmark::DoNotOptimize(MakeTurnLottery(Genes));
    }
}
BENCHMARK(BM_MakeTurnLottery);

// The history's cost per tick: one measurement every THistory::DefaultBaseStride (100) ticks at the
// finest resolution (and fewer as it thins). Compare with BM_StepWorld times that stride.
void BM_MeasureWorld(benchmark::State& State) {
    TWorld World(BenchSeed);
    World.NewWorld();
    for (int T = 0; T < WarmUpTicks; ++T)
        World.StepWorld();
    for (auto _ : State)
        benchmark::DoNotOptimize(MeasureWorld(World));
    State.counters["beasts"] = World.CountBeasts();
}
BENCHMARK(BM_MeasureWorld);

// A tick as the window and the runner drive it: StepWorld, counted, with the history's row
// where one is due. Compare with BM_StepWorld: the difference is the run's bookkeeping.
void BM_RunStep(benchmark::State& State) {
    TRun Run(BenchSeed);
    Run.NewWorld();
    for (int T = 0; T < WarmUpTicks; ++T)
        Run.Step();
    std::int64_t Steps = 0;
    for (auto _ : State) {
        Steps += Run.World().CountBeasts();
        Run.Step();
    }
    State.counters["ticks/s"] =
        benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate);
    State.counters["beast-steps/s"] =
        benchmark::Counter(double(Steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunStep);

} // namespace

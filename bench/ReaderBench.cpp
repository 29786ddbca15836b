// The plotter's reading of the runner's CSV: a row every tick of 8 seeds over 20 000 ticks,
// made once in memory, read in 64 KiB pieces as wimmelfeld-plot reads a file. The counters
// give the rate in CSV bytes and rows, and the memory that the rows read take against the
// CSV's own size (what the README's figure for 1 GiB of CSV rests on).
#include "Run.h"
#include "StatisticsCsv.h"
#include "StatisticsReader.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

using namespace wimmelfeld;

namespace {

constexpr std::uint32_t Seeds = 8;
constexpr std::uint64_t Ticks = 20000;

const std::string& Csv() {
    static const std::string Text = [] {
        std::string Made = std::string(StatisticsHeader) + '\n';
        for (std::uint32_t Seed = 1; Seed <= Seeds; ++Seed) {
            TRun Run(Seed);
            Run.KeepHistory(false);
            Run.KeepLineage(true, false);
            Run.NewWorld();
            for (std::uint64_t Tick = 0; Tick <= Ticks; ++Tick) {
                Made += StatisticsRow({Seed, Run.Ticks(), Run.Measure()});
                Run.Step();
            }
        }
        return Made;
    }();
    return Text;
}

void BM_ReadStatistics(benchmark::State& State) {
    const std::string_view Text = Csv();
    std::size_t Rows = 0, Held = 0;
    for (auto _ : State) {
        plot::TStatisticsReader Reader;
        for (std::size_t At = 0; At < Text.size(); At += 1 << 16)
            Reader.Read(Text.substr(At, 1 << 16));
        const plot::TReadResult Read = Reader.Finish();
        if (Read.Error)
            State.SkipWithError(Read.Error->Reason.c_str());
        Rows = Read.Rows.size();
        Held = Read.Rows.Bytes();
        benchmark::DoNotOptimize(Rows);
    }
    const double Runs = double(State.iterations());
    State.counters["CSV bytes/s"] =
        benchmark::Counter(double(Text.size()) * Runs, benchmark::Counter::kIsRate);
    State.counters["rows/s"] = benchmark::Counter(double(Rows) * Runs, benchmark::Counter::kIsRate);
    State.counters["CSV bytes/row"] = double(Text.size()) / double(Rows);
    State.counters["held bytes/row"] = double(Held) / double(Rows);
    State.counters["held/CSV"] = double(Held) / double(Text.size());
}
BENCHMARK(BM_ReadStatistics)->Unit(benchmark::kMillisecond);

} // namespace

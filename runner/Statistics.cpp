/*
 * Measures a world's living beasts and formats the result as one CSV line matching
 * StatisticsHeader. MeasureWorld counts the population, the beasts in the garden and the highest
 * generation. It averages generation, energy and the percentage chance of each turn from the
 * beast's turn lottery. StatisticsRow writes the means with FormatMean.
 */
#include "Statistics.h"

#include "Rules.h"
#include "Turning.h"

#include <cassert>
#include <charconv>
#include <system_error>

namespace wimmelfeld::runner {

const char StatisticsHeader[] = "seed,tick,population,in_garden,generation_max,generation_mean,"
                                "energy_mean,turn1,turn2,turn3,turn4,turn5,turn6";

bool InGarden(const TBeast& Beast) {
    const int DX = Beast.X - GardenCentreX;
    const int DY = Beast.Y - GardenCentreY;
    // Comparing squared distances avoids a square root; a beast exactly on the radius counts as in
    // the garden.
    return DX * DX + DY * DY <= GardenRadius * GardenRadius;
}

TStatistics MeasureWorld(const TWorld& World) {
    TStatistics Stats;
    std::int64_t GenerationSum = 0;
    std::int64_t EnergySum = 0;
    std::array<double, GeneCount> TurnSum{};
    // The walk starts at slot 1 and stops at the first unoccupied slot.
    for (int Slot = 1; World.Beasts.Occupied(Slot); ++Slot) {
        const TBeast& B = World.Beasts[Slot];
        ++Stats.Population;
        Stats.InGarden += InGarden(B) ? 1 : 0;
        if (B.Generation > Stats.GenerationMax)
            Stats.GenerationMax = B.Generation;
        GenerationSum += B.Generation;
        EnergySum += B.Energy;
        const TTurnLottery Lottery = MakeTurnLottery(B.Genes);
        for (std::size_t K = 0; K < GeneCount; ++K)
            TurnSum[K] += double(Lottery.Share[K]) / Lottery.Total * 100;
    }
    // In an empty world the means stay 0, which avoids dividing by zero.
    if (Stats.Population > 0) {
        Stats.GenerationMean = double(GenerationSum) / Stats.Population;
        Stats.EnergyMean = double(EnergySum) / Stats.Population;
        for (std::size_t K = 0; K < GeneCount; ++K)
            Stats.TurnMean[K] = TurnSum[K] / Stats.Population;
    }
    return Stats;
}

std::string FormatMean(double Value) {
    // to_chars formats as printf("%.2f") does in the C locale, without consulting the
    // process's locale, so a library user that calls setlocale cannot turn '.' into ','.
    // 320 characters hold any double in fixed notation (at most 309 digits before the point).
    char Text[320];
    // Two fixed decimals, so 2.5 becomes "2.50" and 1.005 is rounded from its binary value.
    const auto Result = std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::fixed, 2);
    assert(Result.ec == std::errc());
    return std::string(Text, Result.ptr);
}

std::string StatisticsRow(std::uint32_t Seed, std::uint64_t Tick, const TStatistics& Stats) {
    std::string Row = std::to_string(Seed) + ',' + std::to_string(Tick) + ',' +
                      std::to_string(Stats.Population) + ',' + std::to_string(Stats.InGarden) +
                      ',' + std::to_string(Stats.GenerationMax) + ',';
    // When the population is zero the mean columns stay empty, but every comma is still written,
    // so the row keeps all 13 columns.
    const bool Any = Stats.Population > 0;
    if (Any)
        Row += FormatMean(Stats.GenerationMean);
    Row += ',';
    if (Any)
        Row += FormatMean(Stats.EnergyMean);
    for (double Turn : Stats.TurnMean) {
        Row += ',';
        if (Any)
            Row += FormatMean(Turn);
    }
    Row += '\n';
    return Row;
}

} // namespace wimmelfeld::runner

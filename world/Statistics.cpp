#include "Statistics.h"

#include "Conditions.h"
#include "Rules.h"
#include "Turning.h"
#include "World.h"

namespace wimmelfeld {

namespace {

void AddShares(TTurnMeans& Sum, const TTurnLottery& Lottery) {
    for (std::size_t K = 0; K < GeneCount; ++K)
        Sum[K] += double(Lottery.Share[K]) / Lottery.Total * 100;
}

void Divide(TTurnMeans& Sum, int Count) {
    if (Count > 0)
        for (double& Value : Sum)
            Value /= Count;
}

} // namespace

bool InGarden(int X, int Y, const TConditions& Conditions) {
    // 64-bit: a beast written by hand may stand anywhere.
    const std::int64_t DX = std::int64_t(X) - Conditions.GardenX;
    const std::int64_t DY = std::int64_t(Y) - Conditions.GardenY;
    const std::int64_t R = Conditions.GardenRadius;
    return DX * DX + DY * DY <= R * R;
}

bool InGarden(int X, int Y) {
    return InGarden(X, Y, TConditions{});
}

TStatistics MeasureWorld(const TWorld& World) {
    TStatistics Stats;
    const TConditions& Conditions = World.Conditions();
    std::int64_t GenerationSum = 0;
    std::int64_t EnergySum = 0;
    for (int Slot = 1; World.Beasts.Occupied(Slot); ++Slot) {
        const TBeast& B = World.Beasts[Slot];
        ++Stats.Population;
        if (B.Generation > Stats.GenerationMax)
            Stats.GenerationMax = B.Generation;
        GenerationSum += B.Generation;
        EnergySum += B.Energy;
        const TTurnLottery Lottery = MakeTurnLottery(B.Genes);
        // Summed in slot order within each region, so that a region's mean is the same number
        // whichever other beasts share the world.
        AddShares(Stats.TurnMean, Lottery);
        if (InGarden(B.X, B.Y, Conditions)) {
            ++Stats.InGarden;
            AddShares(Stats.GardenTurnMean, Lottery);
        } else {
            AddShares(Stats.FieldTurnMean, Lottery);
        }
    }
    if (Stats.Population > 0) {
        Stats.GenerationMean = double(GenerationSum) / Stats.Population;
        Stats.EnergyMean = double(EnergySum) / Stats.Population;
    }
    Divide(Stats.TurnMean, Stats.Population);
    Divide(Stats.GardenTurnMean, Stats.InGarden);
    Divide(Stats.FieldTurnMean, Stats.OnField());
    return Stats;
}

} // namespace wimmelfeld

#include "Statistics.h"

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

bool InGarden(int X, int Y) {
    const int DX = X - GardenCentreX;
    const int DY = Y - GardenCentreY;
    return DX * DX + DY * DY <= GardenRadius * GardenRadius;
}

TStatistics MeasureWorld(const TWorld& World) {
    TStatistics Stats;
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
        if (InGarden(B)) {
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

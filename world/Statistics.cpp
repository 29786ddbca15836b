/*
 * Measures a world by walking its occupied slots from 1 up to the first empty one. Each beast adds
 * to the population, generation and energy sums, and its turn lottery's chances to the all-beast
 * sums. It also adds its chances and its habit to either the garden sums or the field sums. After
 * the walk every sum is divided by its region's count. The most recent common ancestor's tick is
 * read only when a lineage exists and every slot has a known id.
 */
#include "Statistics.h"

#include "Conditions.h"
#include "GardenDrop.h"
#include "Lineage.h"
#include "Rules.h"
#include "Turning.h"
#include "World.h"

#include <algorithm>

namespace wimmelfeld {

namespace {

// Adds each turn's chance in percent, so a share of 25 in a lottery of 100 adds 25. Total is the
// sum of six rounded shares and is never 0 for a lottery made by MakeTurnLottery.
void AddShares(TTurnMeans& Sum, const TTurnLottery& Lottery) {
    for (std::size_t K = 0; K < GeneCount; ++K)
        Sum[K] += double(Lottery.Share[K]) / Lottery.Total * 100;
}

// Adds 1 beast's habit: its largest share, split equally among the turns that hold it.
void AddHabit(THabitShares& Sum, const TTurnLottery& Lottery) {
    // Example: shares 40, 40, 10, 10, 0, 0 give Largest 40 and Tied 2, so turns 1 and 2 each gain
    // 50 and the beast adds 100 in all.
    const std::uint8_t Largest = *std::max_element(Lottery.Share.begin(), Lottery.Share.end());
    int Tied = 0;
    for (std::uint8_t Share : Lottery.Share)
        Tied += Share == Largest;
    for (std::size_t K = 0; K < GeneCount; ++K)
        if (Lottery.Share[K] == Largest)
            Sum[K] += 100.0 / Tied;
}

// A region with no beasts keeps its sums at 0 instead of dividing by zero.
void Divide(std::array<double, GeneCount>& Sum, int Count) {
    if (Count > 0)
        for (double& Value : Sum)
            Value /= Count;
}

} // namespace

// Pools each mirrored pair, turns 1 with 5 and 2 with 4. Example: 10, 20, 30, 20, 10, 10 gives 20,
// 40, 30, 10.
TPooled PoolMirrors(const std::array<double, GeneCount>& Turns) {
    return {Turns[0] + Turns[4], Turns[1] + Turns[3], Turns[2], Turns[5]};
}

double MeanTurningAngle(const TTurnMeans& Means) {
    static constexpr std::array<double, GeneCount> Degrees{60, 120, 180, 120, 60, 0};
    // Means are percents, so dividing by 100 gives degrees. Example: 50 on turn 3 and 50 on turn 6
    // give (50 × 180 + 50 × 0) / 100 = 90.
    double Sum = 0;
    for (std::size_t K = 0; K < GeneCount; ++K)
        Sum += Means[K] * Degrees[K];
    return Sum / 100;
}

TStatistics MeasureWorld(const TWorld& World) {
    TStatistics Stats;
    const TConditions& Conditions = World.Conditions();
    std::int64_t GenerationSum = 0;
    std::int64_t EnergySum = 0;
    const TLineage* Lineage = World.Lineage();
    bool Unknown = false; // a beast put in by hand, without id: its line is unknown
    // Stops at the first empty slot, because the table keeps its beasts packed in slots 1..Count.
    for (int Slot = 1; World.Beasts.Occupied(Slot); ++Slot) {
        const TBeast& B = World.Beasts[Slot];
        // Once one slot lacks an id, Unknown stays true for the rest of the walk.
        Unknown = Unknown || (Lineage && Lineage->IdAt(Slot) == 0);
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
            AddHabit(Stats.GardenHabit, Lottery);
        } else {
            AddShares(Stats.FieldTurnMean, Lottery);
            AddHabit(Stats.FieldHabit, Lottery);
        }
    }
    if (Stats.Population > 0) {
        Stats.GenerationMean = double(GenerationSum) / Stats.Population;
        Stats.EnergyMean = double(EnergySum) / Stats.Population;
    }
    Divide(Stats.TurnMean, Stats.Population);
    Divide(Stats.GardenTurnMean, Stats.InGarden);
    Divide(Stats.FieldTurnMean, Stats.OnField());
    Divide(Stats.GardenHabit, Stats.InGarden);
    Divide(Stats.FieldHabit, Stats.OnField());
    // A single beast with an unknown line leaves MrcaTick empty.
    if (Lineage && !Unknown)
        Stats.MrcaTick = Lineage->MrcaOrigin();
    return Stats;
}

} // namespace wimmelfeld

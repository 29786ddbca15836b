/*
 * Computes what a turn panel shows for one row. TurnValues picks a region's means or habit shares
 * and pools mirror turns on request. RegionAngle gives the region's mean turning angle, and
 * StackedShares turns shares into layer tops on a 0 to 100 axis.
 */
#include "TurnView.h"

#include <cassert>

namespace wimmelfeld::figure {

std::size_t TurnLineCount(TTurnView View) {
    return View.Pooled ? std::size_t(PooledCount) : std::size_t(GeneCount);
}

std::optional<TTurnValues> TurnValues(const TStatisticsRow& Row, TRegion Region, TTurnView View) {
    const TStatistics& Stats = Row.Stats;
    const bool Garden = Region == TRegion::Garden;
    if ((Garden ? Stats.InGarden : Stats.OnField()) == 0)
        return std::nullopt;
    const bool Shares = View.Measure == TTurnMeasure::Shares;
    if (Shares && !Stats.HabitsKnown)
        return std::nullopt;
    const std::array<double, GeneCount>& Turns =
        Shares ? (Garden ? Stats.GardenHabit : Stats.FieldHabit)
               : (Garden ? Stats.GardenTurnMean : Stats.FieldTurnMean);
    if (!View.Pooled)
        return Turns;
    const TPooled Pooled = PoolMirrors(Turns);
    TTurnValues Values{};
    // Entries past Pooled's size stay 0.
    for (std::size_t K = 0; K < Pooled.size(); ++K)
        Values[K] = Pooled[K];
    return Values;
}

std::optional<double> RegionAngle(const TStatisticsRow& Row, TRegion Region) {
    const bool Garden = Region == TRegion::Garden;
    if ((Garden ? Row.Stats.InGarden : Row.Stats.OnField()) == 0)
        return std::nullopt;
    return MeanTurningAngle(Garden ? Row.Stats.GardenTurnMean : Row.Stats.FieldTurnMean);
}

TTurnValues StackedShares(const TTurnValues& Shares, std::size_t Count,
                          const TTurnValues& Fallback) {
    assert(Count <= Shares.size());
    double Sum = 0;
    for (std::size_t K = 0; K < Count; ++K)
        Sum += Shares[K];
    // When the first Count shares sum to 0 or less, Fallback is used and the sum is taken from it.
    const TTurnValues& Used = Sum > 0 ? Shares : Fallback;
    if (Sum <= 0)
        for (std::size_t K = 0; K < Count; ++K)
            Sum += Fallback[K];
    TTurnValues Tops{};
    double Below = 0;
    for (std::size_t K = 0; K < Count; ++K) {
        Below += Used[K];
        // Shares 30, 0, 0 with Count 3 give Sum 30 and tops 100, 100, 100; if Fallback also sums
        // to 0, every top stays 0.
        Tops[K] = Sum > 0 ? 100 * Below / Sum : 0;
    }
    // The running sum's rounding must not leave the top layer a hair short of the axis' top.
    if (Count > 0 && Sum > 0)
        Tops[Count - 1] = 100;
    return Tops;
}

} // namespace wimmelfeld::figure

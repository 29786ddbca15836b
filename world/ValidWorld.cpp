#include "ValidWorld.h"

#include "FieldPicture.h"
#include "Rules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

namespace wimmelfeld {

namespace {

// The longest step along either axis that a heading takes.
constexpr int MaxStep = [] {
    int Longest = 0;
    for (const auto* Steps : {&StepX, &StepY})
        for (int Step : *Steps)
            Longest = std::max(Longest, Step < 0 ? -Step : Step);
    return Longest;
}();

// An unmoved beast stands where SeedBeasts put it: the garden's square lies inside the range
// that the check of such a beast allows.
static_assert(SeedGardenMin >= SeedMinX && SeedGardenMax <= SeedMaxX);
static_assert(SeedGardenMin >= SeedMinY && SeedGardenMax <= SeedMaxY);

// True when Value lies in Min..Max; else false with Why "Name Value, allowed Min to Max".
bool InRange(std::int64_t Value, std::int64_t Min, std::int64_t Max, std::string_view Name,
             std::string& Why) {
    if (Value >= Min && Value <= Max)
        return true;
    Why = std::string(Name) + " " + RangeText(Value, Min, Max);
    return false;
}

} // namespace

// ---- The conditions ----

bool CheckConditionRecord(const TConditions& Start, const std::vector<TConditionChange>& Changes,
                          std::uint64_t Ticks, std::string& Why) {
    if (!CheckConditions(Start, Why)) {
        Why.insert(0, "start: ");
        return false;
    }
    const TConditions* Before = &Start;
    for (std::size_t I = 0; I < Changes.size(); ++I) {
        const TConditionChange& Change = Changes[I];
        const std::string Name =
            "change " + std::to_string(I + 1) + " at tick " + std::to_string(Change.Tick);
        if (I > 0 && Change.Tick < Changes[I - 1].Tick) {
            Why = Name + " before change " + std::to_string(I) + " at tick " +
                  std::to_string(Changes[I - 1].Tick);
            return false;
        }
        if (Change.Tick > Ticks) {
            Why = Name + " after the world's tick " + std::to_string(Ticks);
            return false;
        }
        if (!CheckConditions(Change.Conditions, Why)) {
            Why.insert(0, Name + ": ");
            return false;
        }
        if (Change.Conditions == *Before) {
            Why = Name + " leaves every condition as it was";
            return false;
        }
        Before = &Change.Conditions;
    }
    return true;
}

TBeastLimits BeastLimits(const TConditions& Start, const std::vector<TConditionChange>& Changes,
                         std::uint64_t Ticks) {
    TBeastLimits Limits{1, std::max(Start.SeedEnergy, Start.MaxEnergy), 0};
    // Every set that a tick 1..Ticks may have run under: the start and each change made before
    // the world's tick (one superseded at its own tick never ran, but is taken too: the limits
    // only widen by it).
    const auto Take = [&Limits](const TConditions& Ran) {
        Limits.MostEnergy = std::max(Limits.MostEnergy, Ran.MaxEnergy);
        if (Ran.DivisionEnergy == 0)
            Limits.LeastEnergy = 0;
    };
    if (Ticks == 0)
        return Limits;
    const TConditions* FirstTick = &Start; // those in force at tick 1
    Take(Start);
    for (const TConditionChange& Change : Changes) {
        if (Change.Tick < Ticks)
            Take(Change.Conditions);
        if (Change.Tick == 0)
            FirstTick = &Change.Conditions;
    }
    if (FirstTick->DivisionAge == 0)
        Limits.AgeBeyondTicks = 1;
    return Limits;
}

// ---- The beast table ----

std::int32_t MaxAgeAt(std::uint64_t Ticks) {
    return std::int32_t(AgeHold + Ticks % CounterHoldPeriod);
}

std::int32_t MaxGenerationAt(std::uint64_t Ticks) {
    return std::int32_t(GenerationHold + std::uint64_t(MaxBeasts) * (Ticks % CounterHoldPeriod));
}

void HoldCounters(TBeastTable& Beasts) {
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot) {
        TBeast& B = Beasts[Slot];
        B.Age = std::min(B.Age, AgeHold);
        B.Generation = std::min(B.Generation, GenerationHold);
    }
}

// A seeded beast that has not moved yet (age 0) stands where SeedBeasts put it and was drawn
// there. A beast that has moved stands within the borders, X in MinX..MaxX and Y in MinY..MaxY,
// and was last drawn one step back: at most MaxStep columns and rows away (a bounce only takes
// it back towards where it was), inside either range. Genes: any 32-bit value makes a lottery
// (TurnWeights scales by the largest gene in 64-bit arithmetic), and Mutated stops at the ends
// of the range.
bool CheckLivingBeast(const TBeast& B, std::uint64_t Ticks, const TBeastLimits& Limits,
                      std::string& Why) {
    const auto In = [&Why](std::int64_t Value, std::int64_t Min, std::int64_t Max,
                           std::string_view Name) { return InRange(Value, Min, Max, Name, Why); };
    // A beast is never older than the world but as Limits say, nor than the counters' hold
    // lets it be. Ticks is at most MaxTicks (2^63): the sum does not wrap.
    const std::int64_t MaxAge = std::int64_t(std::min<std::uint64_t>(
        Ticks + std::uint64_t(Limits.AgeBeyondTicks), std::uint64_t(MaxAgeAt(Ticks))));
    if (!In(B.Age, 0, MaxAge, "age") ||
        !In(B.Generation, 1, MaxGenerationAt(Ticks), "generation") ||
        !In(B.Energy, Limits.LeastEnergy, Limits.MostEnergy, "energy") ||
        !In(B.Direction, 1, MaxHeading, "heading"))
        return false;
    if (B.Age == 0)
        return In(B.X, SeedMinX, SeedMaxX, "X of an unmoved beast") &&
               In(B.Y, SeedMinY, SeedMaxY, "Y of an unmoved beast") &&
               In(B.OldX, B.X, B.X, "last drawn X of an unmoved beast") &&
               In(B.OldY, B.Y, B.Y, "last drawn Y of an unmoved beast");
    return In(B.X, MinX, MaxX, "X") && In(B.Y, MinY, MaxY, "Y") &&
           In(B.OldX, std::max(MinX, B.X - MaxStep), std::min(SeedMaxX, B.X + MaxStep),
              "last drawn X") &&
           In(B.OldY, std::max(MinY, B.Y - MaxStep), std::min(SeedMaxY, B.Y + MaxStep),
              "last drawn Y");
}

// An empty slot holds what the world left there: a cleared record (all zero, heading 1). It is
// never read while empty and is overwritten whole when a beast is born into it; still, its
// fields stay within the raster and the heading tables, so that whatever looks at it cannot
// index outside them.
bool CheckEmptySlot(const TBeast& B, const TBeastLimits& Limits, std::string& Why) {
    const auto In = [&Why](std::int64_t Value, std::int64_t Min, std::int64_t Max,
                           std::string_view Name) { return InRange(Value, Min, Max, Name, Why); };
    const bool Kept = In(B.X, 0, FieldWidth - 1, "X") && In(B.Y, 0, FieldHeight - 1, "Y") &&
                      In(B.OldX, 0, FieldWidth - 1, "last drawn X") &&
                      In(B.OldY, 0, FieldHeight - 1, "last drawn Y") &&
                      In(B.Direction, 1, MaxHeading, "heading") && In(B.Age, 0, INT32_MAX, "age") &&
                      In(B.Generation, 0, INT32_MAX, "generation") &&
                      In(B.Energy, 0, Limits.MostEnergy, "energy");
    if (!Kept)
        Why.insert(0, "empty slot: ");
    return Kept;
}

// ---- Statistics and the history ----

bool InGardenFits(const TStatistics& S) {
    return S.InGarden >= 0 && S.InGarden <= S.Population;
}

bool MeanInRange(double Mean, double Max) {
    return std::isfinite(Mean) && Mean >= 0 && Mean <= Max;
}

bool CheckStatistics(const TStatistics& S, const TBeastLimits& Limits, TRealText RealText,
                     std::string& Why) {
    if (!InRange(S.Population, 0, MaxBeasts, "population", Why))
        return false;
    if (!InGardenFits(S)) {
        Why = "in the garden " + RangeText(S.InGarden, 0, S.Population);
        return false;
    }
    // An empty world measures all zero; a peopled one has generation 1 or more.
    const int MinGeneration = S.Population > 0 ? 1 : 0;
    const int MaxGeneration = S.Population > 0 ? INT32_MAX : 0;
    if (!InRange(S.GenerationMax, MinGeneration, MaxGeneration, "largest generation", Why))
        return false;
    // The means of integers lie between their extremes, also as rounded doubles.
    const auto Mean = [&Why, RealText](double Value, double Max, std::string_view Name) {
        if (MeanInRange(Value, Max))
            return true;
        Why = std::string(Name) + " " + RealText(Value) + ", allowed 0 to " + RealText(Max);
        return false;
    };
    if (!Mean(S.GenerationMean, S.GenerationMax, "mean generation") ||
        !Mean(S.EnergyMean, S.Population > 0 ? Limits.MostEnergy : 0, "mean energy"))
        return false;
    for (const TTurnMeans* Means : {&S.TurnMean, &S.GardenTurnMean, &S.FieldTurnMean})
        for (double Chance : *Means)
            if (!Mean(Chance, MaxTurnChance, "turn chance"))
                return false;
    return true;
}

bool CheckHistoryRow(const TStatisticsRow& Row, std::uint64_t Ticks, const TBeastLimits& Limits,
                     TRealText RealText, std::string& Why) {
    if (!CheckStatistics(Row.Stats, Limits, RealText, Why))
        return false;
    if (Row.Tick <= Ticks)
        return true;
    Why = "tick " + std::to_string(Row.Tick) + " after the world's tick " + std::to_string(Ticks);
    return false;
}

bool CheckHabitsAndAncestor(const TStatisticsRow& Row, TRealText RealText, std::string& Why) {
    const TStatistics& S = Row.Stats;
    // Each share is a sum of 100 / ties over the region's beasts divided by their count: off
    // 100 by rounding only, far below this.
    constexpr double SumTolerance = 1e-6;
    const std::pair<const THabitShares*, int> Regions[] = {{&S.GardenHabit, S.InGarden},
                                                           {&S.FieldHabit, S.OnField()}};
    for (const auto& [Shares, Count] : Regions) {
        const char* Name = Shares == &S.GardenHabit ? "garden" : "field";
        double Sum = 0;
        for (double Share : *Shares) {
            if (!MeanInRange(Share, MaxTurnChance)) {
                Why = std::string(Name) + " habit share " + RealText(Share) + ", allowed 0 to " +
                      RealText(MaxTurnChance);
                return false;
            }
            Sum += Share;
        }
        const double Expected = Count > 0 ? 100 : 0;
        if (std::abs(Sum - Expected) > SumTolerance) {
            Why = std::string(Name) + " habit shares sum to " + RealText(Sum) + " for " +
                  std::to_string(Count) + " beasts, not " + RealText(Expected);
            return false;
        }
    }
    if (S.MrcaTick && S.Population == 0) {
        Why = "a common ancestor in an empty world";
        return false;
    }
    if (S.MrcaTick && *S.MrcaTick > Row.Tick) {
        Why = "common ancestor born at tick " + std::to_string(*S.MrcaTick) + ", after the row's " +
              std::to_string(Row.Tick);
        return false;
    }
    return true;
}

bool CheckTicks(std::uint64_t Ticks, std::string& Why) {
    if (Ticks <= MaxTicks)
        return true;
    Why = "tick " + std::to_string(Ticks) + ", a run counts to " + std::to_string(MaxTicks);
    return false;
}

bool CheckHistoryFit(const THistory& History, std::uint64_t Ticks, std::string& Why) {
    const std::vector<TStatisticsRow>& Rows = History.Rows();
    const std::uint64_t LastRow = Rows.empty() ? 0 : Rows.back().Tick;
    // The last row lies less than one stride before the world's tick, and not after it. Only a
    // run that "Neu" never started has no rows, and only until the first row is due.
    const std::uint64_t Due = Rows.empty() ? History.BaseStride() : History.Stride();
    if (LastRow <= Ticks && Ticks - LastRow < Due)
        return true;
    Why = (Rows.empty() ? std::string("no rows")
                        : "the last row at tick " + std::to_string(LastRow)) +
          " for the world's tick " + std::to_string(Ticks) + ", a row is due every " +
          std::to_string(Due) + " ticks";
    return false;
}

} // namespace wimmelfeld

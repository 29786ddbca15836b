/*
 * Packs each statistics row into a fixed-size TCompact, held in chunks of ChunkRows, with its
 * doubles stored as whole hundredths when that loses nothing. A row that cannot be packed is also
 * kept whole in Wide. push_back makes this choice for each row, and operator[] either rebuilds the
 * row from the hundredths or returns the copy from Wide.
 */
#include "CompactRows.h"

#include <cmath>
#include <limits>

namespace wimmelfeld {

namespace {

// Value as whole hundredths at most Max, when they give it back exactly (a value that the CSV
// wrote with two decimals, read correctly rounded); false otherwise.
template <typename T> bool Hundredths(double Value, T& Out) {
    // Refuses NaN (it fails >= 0), negative values and -0.0 (signbit), and values whose hundredths
    // exceed T. For example, 12.34 gives 1234.
    if (!(Value >= 0) || std::signbit(Value) || Value * 100 > double(std::numeric_limits<T>::max()))
        return false;
    const double Whole = std::nearbyint(Value * 100);
    // Only exact round trips pack: 0.125 gives 12.5, which nearbyint rounds to the even 12, and
    // 0.12 is not 0.125, so the row goes to Wide.
    if (Whole / 100 != Value)
        return false;
    Out = T(Whole);
    return true;
}

} // namespace

void TCompactRows::push_back(const TStatisticsRow& Row) {
    if (Count % ChunkRows == 0)
        Chunks.push_back(std::make_unique<TCompact[]>(ChunkRows));
    TCompact& C = Chunks.back()[Count % ChunkRows];
    C = TCompact();
    const TStatistics& S = Row.Stats;
    C.Tick = Row.Tick;
    C.Seed = Row.Seed;
    C.Population = S.Population;
    C.InGarden = S.InGarden;
    C.GenerationMax = S.GenerationMax;
    bool Fits =
        Hundredths(S.GenerationMean, C.GenerationMean) && Hundredths(S.EnergyMean, C.EnergyMean);
    std::size_t K = 0;
    for (const auto* Values :
         {&S.TurnMean, &S.GardenTurnMean, &S.FieldTurnMean, &S.GardenHabit, &S.FieldHabit})
        for (const double Value : *Values)
            Fits = Hundredths(Value, C.Percent[K++]) && Fits;
    if (S.HabitsKnown)
        C.Flags |= HabitsKnownFlag;
    if (S.MrcaTick) {
        C.Flags |= MrcaFlag;
        C.Mrca = *S.MrcaTick;
    }
    if (!Fits) {
        C.Flags |= WideFlag;
        // A wide row reuses Mrca as its index in Wide, so operator[] returns that whole copy and
        // ignores the packed fields.
        C.Mrca = Wide.size();
        Wide.push_back(Row);
    }
    ++Count;
}

void TCompactRows::clear() {
    Chunks.clear();
    Chunks.shrink_to_fit();
    Wide.clear();
    Wide.shrink_to_fit();
    Count = 0;
}

TStatisticsRow TCompactRows::operator[](std::size_t I) const {
    const TCompact& C = At(I);
    if (C.Flags & WideFlag)
        return Wide[C.Mrca];
    TStatisticsRow Row;
    TStatistics& S = Row.Stats;
    Row.Tick = C.Tick;
    Row.Seed = C.Seed;
    S.Population = C.Population;
    S.InGarden = C.InGarden;
    S.GenerationMax = C.GenerationMax;
    S.GenerationMean = double(C.GenerationMean) / 100;
    S.EnergyMean = double(C.EnergyMean) / 100;
    std::size_t K = 0;
    for (auto* Values :
         {&S.TurnMean, &S.GardenTurnMean, &S.FieldTurnMean, &S.GardenHabit, &S.FieldHabit})
        for (double& Value : *Values)
            Value = double(C.Percent[K++]) / 100;
    S.HabitsKnown = (C.Flags & HabitsKnownFlag) != 0;
    if (C.Flags & MrcaFlag)
        S.MrcaTick = C.Mrca;
    return Row;
}

std::size_t TCompactRows::Bytes() const {
    return Chunks.size() * ChunkRows * sizeof(TCompact) + Wide.capacity() * sizeof(TStatisticsRow);
}

} // namespace wimmelfeld

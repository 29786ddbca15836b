#include "PageHistory.h"

#include "Descent.h"
#include "HistoryRows.h"

#include <cassert>
#include <cstring>

namespace wimmelfeld {

namespace {

// Whether A and B hold the same bits: NaN, a gap, equals NaN here.
bool SameBits(const std::vector<double>& A, const std::vector<double>& B) {
    return A.size() == B.size() &&
           (A.empty() || std::memcmp(A.data(), B.data(), A.size() * sizeof(double)) == 0);
}

} // namespace

void TPageHistory::Update(const TRun& Run) {
    const std::vector<TStatisticsRow> Rows = RowsUpToNow(Run);
    const std::size_t N = Rows.size();
    FNextValues.assign(N * PageColumnCount, NaN);
    const auto At = [&](TPageColumn Column, std::size_t Row) -> double& {
        return FNextValues[std::size_t(Column) * N + Row];
    };
    const auto Turns = [&](TPageColumn Group, std::size_t Row,
                           const std::array<double, GeneCount>& Values) {
        for (int K = 0; K < GeneCount; ++K)
            FNextValues[(std::size_t(Group) + std::size_t(K)) * N + Row] = Values[std::size_t(K)];
    };
    for (std::size_t I = 0; I < N; ++I) {
        const TStatistics& Stats = Rows[I].Stats;
        At(TPageColumn::Tick, I) = double(Rows[I].Tick);
        At(TPageColumn::Population, I) = Stats.Population;
        At(TPageColumn::InGarden, I) = Stats.InGarden;
        // What the saved history leaves empty stays NaN (StatisticsRow's rule).
        if (Stats.InGarden > 0) {
            Turns(TPageColumn::GardenTurn, I, Stats.GardenTurnMean);
            if (Stats.HabitsKnown)
                Turns(TPageColumn::GardenHabit, I, Stats.GardenHabit);
            At(TPageColumn::GardenAngle, I) = MeanTurningAngle(Stats.GardenTurnMean);
        }
        if (Stats.OnField() > 0) {
            Turns(TPageColumn::FieldTurn, I, Stats.FieldTurnMean);
            if (Stats.HabitsKnown)
                Turns(TPageColumn::FieldHabit, I, Stats.FieldHabit);
            At(TPageColumn::FieldAngle, I) = MeanTurningAngle(Stats.FieldTurnMean);
        }
    }
    FNextChanges.clear();
    for (std::uint64_t Tick : ConditionChangeTicks(Run))
        FNextChanges.push_back(double(Tick));
    FNextCoalescences.clear();
    for (std::uint64_t Tick : MrcaJumps(Rows))
        FNextCoalescences.push_back(double(Tick));
    // The last row is the run's now: its ancestor is the one shown beside the chart.
    const std::optional<std::uint64_t> Mrca =
        Rows.empty() ? Run.Measure().MrcaTick : Rows.back().Stats.MrcaTick;
    const double MrcaTick = Mrca ? double(*Mrca) : NaN;

    const bool Same = N == FRows && SameBits(FNextValues, FValues) &&
                      SameBits(FNextChanges, FChanges) &&
                      SameBits(FNextCoalescences, FCoalescences) &&
                      std::memcmp(&MrcaTick, &FMrcaTick, sizeof MrcaTick) == 0;
    if (Same)
        return;
    FRows = N;
    FValues.swap(FNextValues);
    FChanges.swap(FNextChanges);
    FCoalescences.swap(FNextCoalescences);
    FMrcaTick = MrcaTick;
    ++FVersion;
}

std::span<const double> TPageHistory::Column(TPageColumn Column) const {
    assert(Column != TPageColumn::Count);
    return std::span<const double>(FValues).subspan(std::size_t(Column) * FRows, FRows);
}

std::span<const double> TPageHistory::Column(TPageColumn Group, int Turn) const {
    assert(Turn >= 1 && Turn <= GeneCount);
    return Column(TPageColumn(int(Group) + Turn - 1));
}

} // namespace wimmelfeld

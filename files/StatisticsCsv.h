// The statistics rows as CSV text, the form in which the runner writes them to stdout and the
// history window saves them. '.' is the decimal point whatever the user's locale.
#pragma once

#include "Conditions.h"
#include "Run.h"
#include "Statistics.h"

#include <array>
#include <cstdint>
#include <string>

namespace wimmelfeld {

// "seed,tick,population,...,turn6,garden_turn1,...,field_turn6,garden_habit1,...,
// field_habit6,garden_angle,field_angle,mrca_tick" with no line end: 40 columns.
extern const char StatisticsHeader[];
// The 25 columns up to field_turn6 alone, the header of files written before the habit shares,
// the angles and mrca_tick; StatisticsHeader begins with it.
extern const char StatisticsHeaderBeforeHabits[];

// A mean with two decimals, as printf("%.2f") in the C locale.
std::string FormatMean(double Value);

// One row with its LF. The means of a region that holds no beast are left empty: the
// generation, energy and turn means of an empty world, the garden's turns, habit shares and
// angle without a beast in the garden, the open field's without one outside it. The habit
// shares are empty too where they are unknown (!HabitsKnown), mrca_tick where there is none.
// The angles are MeanTurningAngle of the region's turn means, in degrees.
std::string StatisticsRow(const TStatisticsRow& Row);
inline std::string StatisticsRow(std::uint32_t Seed, std::uint64_t Tick, const TStatistics& Stats) {
    return StatisticsRow(TStatisticsRow{Seed, Tick, Stats});
}

// The conditions that a CSV's rows carry as columns after the statistics, so that the file
// says what makes its runs differ from a default one: every condition that differs from its
// default somewhere in the runs it holds, named as on the command line, in the order of
// ConditionTable. None when every run kept the defaults: then header and rows are exactly
// StatisticsHeader and StatisticsRow.
class TConditionColumns {
public:
    // A column for every condition of Conditions that is not at its default.
    void Add(const TConditions& Conditions);
    // Those of a run: its start conditions and every change since.
    void Add(const TRun& Run);
    bool Empty() const;
    bool operator==(const TConditionColumns&) const = default;

    // The header line without its LF.
    std::string Header() const;
    // Row with its LF, each column holding the value InForce has (the conditions in force at
    // the row's tick, TRun::ConditionsAt).
    std::string Row(const TStatisticsRow& Row, const TConditions& InForce) const;

private:
    std::array<bool, ConditionCount> FShown{};
};

} // namespace wimmelfeld

#include "StatisticsCsv.h"

#include <cassert>
#include <charconv>
#include <cstdio>
#include <system_error>

namespace wimmelfeld {

// The columns of the earlier header, which the new one begins with, letter for letter.
#define WIMMELFELD_TURN_COLUMNS                                                                    \
    "seed,tick,population,in_garden,generation_max,generation_mean,energy_mean,"                   \
    "turn1,turn2,turn3,turn4,turn5,turn6,"                                                         \
    "garden_turn1,garden_turn2,garden_turn3,garden_turn4,garden_turn5,garden_turn6,"               \
    "field_turn1,field_turn2,field_turn3,field_turn4,field_turn5,field_turn6"

const char StatisticsHeader[] = WIMMELFELD_TURN_COLUMNS
    ",garden_habit1,garden_habit2,garden_habit3,garden_habit4,garden_habit5,garden_habit6,"
    "field_habit1,field_habit2,field_habit3,field_habit4,field_habit5,field_habit6,"
    "garden_angle,field_angle,mrca_tick";

const char StatisticsHeaderBeforeHabits[] = WIMMELFELD_TURN_COLUMNS;

#undef WIMMELFELD_TURN_COLUMNS

namespace {

// Six means or shares of a region, each empty unless Any.
void AppendTurns(std::string& Row, const std::array<double, GeneCount>& Means, bool Any) {
    for (double Turn : Means) {
        Row += ',';
        if (Any)
            Row += FormatMean(Turn);
    }
}

void AppendAngle(std::string& Row, const TTurnMeans& Means, bool Any) {
    Row += ',';
    if (Any)
        Row += FormatMean(MeanTurningAngle(Means));
}

} // namespace

std::string FormatMean(double Value) {
    // to_chars formats as printf("%.2f") does in the C locale, without consulting the
    // process's locale, so a library user that calls setlocale cannot turn '.' into ','.
    // 320 characters hold any double in fixed notation (at most 309 digits before the point).
    char Text[320];
#ifdef __EMSCRIPTEN__
    // Emscripten's libc++ has no floating-point to_chars; its C library (musl) formats exactly
    // and rounds ties to even as to_chars does, and the browser edition never sets a locale.
    const int Length = std::snprintf(Text, sizeof Text, "%.2f", Value);
    assert(Length > 0 && std::size_t(Length) < sizeof Text);
    return std::string(Text, std::size_t(Length));
#else
    const auto Result = std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::fixed, 2);
    assert(Result.ec == std::errc());
    return std::string(Text, Result.ptr);
#endif
}

std::string StatisticsRow(const TStatisticsRow& Row) {
    const TStatistics& Stats = Row.Stats;
    std::string Text = std::to_string(Row.Seed) + ',' + std::to_string(Row.Tick) + ',' +
                       std::to_string(Stats.Population) + ',' + std::to_string(Stats.InGarden) +
                       ',' + std::to_string(Stats.GenerationMax) + ',';
    const bool Any = Stats.Population > 0;
    if (Any)
        Text += FormatMean(Stats.GenerationMean);
    Text += ',';
    if (Any)
        Text += FormatMean(Stats.EnergyMean);
    AppendTurns(Text, Stats.TurnMean, Any);
    AppendTurns(Text, Stats.GardenTurnMean, Stats.InGarden > 0);
    AppendTurns(Text, Stats.FieldTurnMean, Stats.OnField() > 0);
    AppendTurns(Text, Stats.GardenHabit, Stats.HabitsKnown && Stats.InGarden > 0);
    AppendTurns(Text, Stats.FieldHabit, Stats.HabitsKnown && Stats.OnField() > 0);
    AppendAngle(Text, Stats.GardenTurnMean, Stats.InGarden > 0);
    AppendAngle(Text, Stats.FieldTurnMean, Stats.OnField() > 0);
    Text += ',';
    if (Stats.MrcaTick)
        Text += std::to_string(*Stats.MrcaTick);
    Text += '\n';
    return Text;
}

void TConditionColumns::Add(const TConditions& Conditions) {
    static const TConditions Defaults;
    for (int I = 0; I < ConditionCount; ++I) {
        const auto Field = ConditionTable[I].Field;
        FShown[I] = FShown[I] || Conditions.*Field != Defaults.*Field;
    }
}

void TConditionColumns::Add(const TRun& Run) {
    Add(Run.StartConditions());
    for (const TConditionChange& Change : Run.Changes())
        Add(Change.Conditions);
}

bool TConditionColumns::Empty() const {
    for (bool Shown : FShown)
        if (Shown)
            return false;
    return true;
}

std::string TConditionColumns::Header() const {
    std::string Text = StatisticsHeader;
    for (int I = 0; I < ConditionCount; ++I)
        if (FShown[I]) {
            Text += ',';
            Text += ConditionTable[I].Name;
        }
    return Text;
}

std::string TConditionColumns::Row(const TStatisticsRow& Row, const TConditions& InForce) const {
    std::string Text = StatisticsRow(Row);
    Text.pop_back(); // the LF, appended again after the conditions
    for (int I = 0; I < ConditionCount; ++I)
        if (FShown[I]) {
            Text += ',';
            Text += std::to_string(InForce.*ConditionTable[I].Field);
        }
    Text += '\n';
    return Text;
}

} // namespace wimmelfeld

/*
 * Builds made-up statistics rows for the tests and writes them as CSV text. The text comes either
 * under the plain header or, for a sweep, under condition columns that are collected from every
 * row's conditions before any row is written.
 */
#include "StatisticsTestSupport.h"

#include "StatisticsCsv.h"

#include <cassert>

namespace wimmelfeld::test {

TStatisticsRow MakeRow(std::uint64_t Tick, int Population, int InGarden, double Garden,
                       double Field, double All) {
    TStatisticsRow Row;
    Row.Seed = 7;
    Row.Tick = Tick;
    TStatistics& S = Row.Stats;
    S.Population = Population;
    S.InGarden = InGarden;
    // Generation and energy means are set only for a non-empty population. The turn means follow
    // the same rule per region, with the field's count taken from OnField().
    if (Population > 0) {
        S.GenerationMax = 3;
        S.GenerationMean = 1.5;
        S.EnergyMean = 420.25;
    }
    for (std::size_t K = 0; K < GeneCount; ++K) {
        if (Population > 0)
            S.TurnMean[K] = All + double(K);
        if (S.InGarden > 0)
            S.GardenTurnMean[K] = Garden + double(K);
        if (S.OnField() > 0)
            S.FieldTurnMean[K] = Field + double(K);
    }
    return Row;
}

TStatisticsRow WithSeed(TStatisticsRow Row, std::uint32_t Seed) {
    Row.Seed = Seed;
    return Row;
}

std::string CsvText(std::span<const TStatisticsRow> Rows) {
    std::string Text = std::string(StatisticsHeader) + '\n';
    for (const TStatisticsRow& Row : Rows)
        Text += StatisticsRow(Row);
    return Text;
}

std::string CsvText(std::span<const TStatisticsRow> Rows, std::span<const TConditions> Conditions) {
    assert(Rows.size() == Conditions.size());
    // Every row's conditions are added before Header() is called, so the columns cover all rows.
    // Each row then writes its own values under them.
    TConditionColumns Columns;
    for (const TConditions& InForce : Conditions)
        Columns.Add(InForce);
    std::string Text = Columns.Header() + '\n';
    for (std::size_t I = 0; I < Rows.size(); ++I)
        Text += Columns.Row(Rows[I], Conditions[I]);
    return Text;
}

} // namespace wimmelfeld::test

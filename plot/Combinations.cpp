/*
 * Groups a read CSV's runs by the conditions at their first rows, names each group by the
 * conditions that differ across groups, and gathers a group's rows. SplitByCombination makes the
 * [first, end) row ranges that CombinationName and CombinationRows then read.
 */
#include "Combinations.h"

#include <algorithm>

namespace wimmelfeld::plot {

std::vector<TCombination> SplitByCombination(const TReadResult& Read) {
    std::vector<TCombination> Combinations;
    const std::vector<TConditionStretch>& Stretches = Read.Stretches;
    for (std::size_t S = 0; S < Stretches.size(); ++S) {
        if (!Stretches[S].RunStart)
            continue;
        std::size_t Next = S + 1;
        // Stretches that do not start a run are changes during a run and stay in it; the last run
        // ends at the file's last row.
        while (Next < Stretches.size() && !Stretches[Next].RunStart)
            ++Next;
        const std::size_t End =
            Next < Stretches.size() ? Stretches[Next].FirstRow : Read.Rows.size();
        const TConditions& Start = Stretches[S].Conditions;
        auto Found =
            std::find_if(Combinations.begin(), Combinations.end(),
                         [&Start](const TCombination& C) { return C.Conditions == Start; });
        // A linear search keeps the order of first appearance.
        if (Found == Combinations.end())
            Found = Combinations.insert(Combinations.end(), TCombination{Start, {}});
        Found->Runs.emplace_back(Stretches[S].FirstRow, End);
    }
    return Combinations;
}

std::string CombinationName(std::span<const TCombination> Combinations, std::size_t Index) {
    std::string Name;
    for (const TConditionInfo& Info : ConditionTable) {
        const int Value = Combinations[Index].Conditions.*Info.Field;
        // A condition is named only if some combination differs from this one here, so a single
        // combination gets an empty name.
        const bool Varies =
            std::any_of(Combinations.begin(), Combinations.end(),
                        [&](const TCombination& C) { return C.Conditions.*Info.Field != Value; });
        if (!Varies)
            continue;
        if (!Name.empty())
            Name += '\n';
        Name += Info.Name;
        Name += ' ' + std::to_string(Value);
    }
    return Name;
}

std::vector<TStatisticsRow> CombinationRows(const TReadResult& Read,
                                            const TCombination& Combination) {
    // Counting first lets the vector allocate once.
    std::size_t Count = 0;
    for (const auto& [First, End] : Combination.Runs)
        Count += End - First;
    std::vector<TStatisticsRow> Rows;
    Rows.reserve(Count);
    for (const auto& [First, End] : Combination.Runs)
        for (std::size_t I = First; I < End; ++I)
            Rows.push_back(Read.Rows[I]);
    return Rows;
}

} // namespace wimmelfeld::plot

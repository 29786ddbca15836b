/*
 * Turns the --set, --change and --vary options into the conditions of each run of a sweep. A
 * combination index is read as a mixed-radix number, one digit per --vary option, each digit
 * choosing one of that option's values. Start layers Base, then Set, then that combination.
 * ChangesFrom applies each change on top of the conditions already in force, so every schedule
 * entry carries the complete conditions. Check runs Start and ChangesFrom on a copy narrowed to
 * the garden's options, and AddChange keeps Changes sorted with one entry per tick.
 */
#include "ConditionPlan.h"

#include <algorithm>
#include <limits>

namespace wimmelfeld::runner {

std::uint64_t TConditionPlan::Combinations() const {
    std::uint64_t Count = 1;
    for (const TVaryOption& Option : Vary) {
        const std::uint64_t Values = Option.Values.size();
        // Count * Values overflows exactly when Count is above max / Values, so this is tested
        // before multiplying, and 0 reports the overflow. For example, options of 3 and 4 values
        // give 12.
        if (Count > std::numeric_limits<std::uint64_t>::max() / Values)
            return 0;
        Count *= Values;
    }
    return Count;
}

TConditionValues TConditionPlan::Combination(std::uint64_t Combination) const {
    // Sized up front so that the loop, which runs from the back, can fill each slot by its index.
    TConditionValues Values(Vary.size());
    // The last option changes fastest: its value is the lowest digit of the index.
    for (std::size_t I = Vary.size(); I-- > 0;) {
        const std::uint64_t Count = Vary[I].Values.size();
        // With options of 3 and 4 values, index 7 gives the last option 7 % 4 = 3, its fourth
        // value. The index then becomes 1, which gives the first option 1 % 3 = 1, its second
        // value.
        Values[I] = {Vary[I].Condition, Vary[I].Values[std::size_t(Combination % Count)]};
        Combination /= Count;
    }
    return Values;
}

std::string TConditionPlan::Name(std::uint64_t Combination) const {
    std::string Text;
    // The parameter Combination hides the member function of the same name, so it is called
    // through this.
    for (const TConditionValue& Value : this->Combination(Combination)) {
        if (!Text.empty())
            Text += ',';
        Text +=
            std::string(ConditionTable[Value.Condition].Name) + '=' + std::to_string(Value.Value);
    }
    return Text;
}

TConditions TConditionPlan::Start(const TConditions& Base, std::uint64_t Combination) const {
    // The order decides conflicts: a --vary value overrides a --set value for the same condition,
    // and both override Base.
    TConditions Conditions = Base;
    ApplyValues(Set, Conditions);
    if (!Vary.empty())
        ApplyValues(this->Combination(Combination), Conditions);
    return Conditions;
}

std::vector<TConditionChange> TConditionPlan::ChangesFrom(const TConditions& Start) const {
    std::vector<TConditionChange> Result;
    TConditions InForce = Start;
    // Changes are kept in tick order. InForce carries every earlier change forward, so each entry
    // is the full set of conditions after its tick, not just the values it changes.
    for (const TChangeOption& Change : Changes) {
        ApplyValues(Change.Values, InForce);
        Result.push_back({Change.Tick, InForce});
    }
    return Result;
}

std::optional<cli::TRefusal> TConditionPlan::Check(const TConditions& Base) const {
    // Every value was checked against its condition's range when it was read, and Base is a
    // run's. What is left for CheckConditions is the garden: its centre bounded by its radius
    // and by the seeding box. So only the combinations of the garden's values are checked, and
    // a grid of millions of runs over other conditions is checked at once.
    TConditionPlan Garden{Set, Changes, {}};
    for (const TVaryOption& Option : Vary) {
        const auto Field = ConditionTable[Option.Condition].Field;
        if (Field == &TConditions::GardenX || Field == &TConditions::GardenY ||
            Field == &TConditions::GardenRadius)
            Garden.Vary.push_back(Option);
    }
    const std::uint64_t Count = Garden.Combinations();
    std::string Why;
    for (std::uint64_t C = 0; C < Count; ++C) {
        const auto Where = [&Garden, C] {
            // Names the garden's values only when they vary, so a refusal says which combination
            // fails.
            return Garden.Vary.empty() ? std::string() : Garden.Name(C) + ": ";
        };
        const TConditions First = Garden.Start(Base, C);
        if (!CheckConditions(First, Why))
            return cli::TRefusal{Garden.Vary.empty() ? "--set" : "--vary", Where() + Why};
        // Each change is checked from that combination's start, since a change can bring the
        // centre, radius and seeding box into conflict later in the run.
        for (const TConditionChange& Change : Garden.ChangesFrom(First))
            if (!CheckConditions(Change.Conditions, Why))
                return cli::TRefusal{"--change", Where() + "after tick " +
                                                     std::to_string(Change.Tick) + ": " + Why};
    }
    return std::nullopt;
}

void TConditionPlan::AddColumns(TConditionColumns& Columns) const {
    const auto Add = [&Columns](int Condition, int Value) {
        // Each value goes into its own otherwise default-constructed TConditions, so Columns is
        // given one changed condition at a time.
        TConditions Conditions;
        Conditions.*ConditionTable[Condition].Field = Value;
        Columns.Add(Conditions);
    };
    for (const TConditionValue& Value : Set)
        Add(Value.Condition, Value.Value);
    for (const TChangeOption& Change : Changes)
        for (const TConditionValue& Value : Change.Values)
            Add(Value.Condition, Value.Value);
    for (const TVaryOption& Option : Vary)
        for (const int Value : Option.Values)
            Add(Option.Condition, Value);
}

std::string AddChange(std::vector<TChangeOption>& Changes, const TChangeOption& Change) {
    // The first change at or after Change.Tick, which keeps Changes in tick order.
    const auto At = std::lower_bound(
        Changes.begin(), Changes.end(), Change.Tick,
        [](const TChangeOption& Earlier, std::uint64_t Tick) { return Earlier.Tick < Tick; });
    // No change at this tick yet: insert a new entry, so there stays one entry per tick.
    if (At == Changes.end() || At->Tick != Change.Tick) {
        Changes.insert(At, Change);
        return {};
    }
    // Every duplicate is found before anything is merged, so a refused change leaves Changes as it
    // was.
    for (const TConditionValue& Value : Change.Values) {
        for (const TConditionValue& Earlier : At->Values)
            if (Earlier.Condition == Value.Condition)
                return std::string(ConditionTable[Value.Condition].Name) +
                       " changes twice after tick " + std::to_string(Change.Tick);
    }
    At->Values.insert(At->Values.end(), Change.Values.begin(), Change.Values.end());
    return {};
}

} // namespace wimmelfeld::runner

// The runner's options for the conditions of a run, as written after --set, --change and
// --vary: names from ConditionTable, values in their ranges, each condition once per option.
#pragma once

#include "Conditions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld::runner {

// A condition, as its place in ConditionTable, and a value in its range.
struct TConditionValue {
    int Condition = 0;
    int Value = 0;
    friend bool operator==(const TConditionValue&, const TConditionValue&) = default;
};
using TConditionValues = std::vector<TConditionValue>; // each condition at most once

// Puts each of Values into Conditions.
void ApplyValues(const TConditionValues& Values, TConditions& Conditions);

// "--change TICK:NAME=VALUE,...": Values put in force after tick Tick, before the next.
struct TChangeOption {
    std::uint64_t Tick = 0;
    TConditionValues Values;
    friend bool operator==(const TChangeOption&, const TChangeOption&) = default;
};

// "--vary NAME=V1,V2,...": the values of one condition that a sweep runs, in the order written.
struct TVaryOption {
    int Condition = 0;
    std::vector<int> Values; // each once
    friend bool operator==(const TVaryOption&, const TVaryOption&) = default;
};

// Each reads Text into its result and returns an empty string, or returns why Text is refused
// (without the option's name): a malformed text, an unknown name (with the nearest known one),
// a value that is not a whole number or out of its condition's range, a condition or value
// named twice. ParseChangeOption also refuses the conditions of a new world, which no change
// during a run can reach.
std::string ParseSetOption(std::string_view Text, TConditionValues& Values);
std::string ParseChangeOption(std::string_view Text, TChangeOption& Change);
std::string ParseVaryOption(std::string_view Text, TVaryOption& Vary);

// What --conditions writes: every condition with its default, unit, range and meaning.
std::string ConditionListText();

} // namespace wimmelfeld::runner

// The conditions of every run of a sweep, from --set, --change and --vary: the grid of the
// --vary options, the conditions each combination starts with and changes to, the name that
// {vary} stands for, and the checks and CSV columns over them all.
#pragma once

#include "CommandLine.h"
#include "ConditionOptions.h"
#include "Run.h"
#include "StatisticsCsv.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wimmelfeld::runner {

// The order of a sweep's runs: combination by combination, the --vary options as nested loops
// in the order given (the first outermost, the last changing fastest), each option's values in
// the order written; every combination runs every seed.
struct TConditionPlan {
    TConditionValues Set;               // --set
    std::vector<TChangeOption> Changes; // --change, in the order of their ticks, one per tick
    std::vector<TVaryOption> Vary;      // --vary, in the order given
    friend bool operator==(const TConditionPlan&, const TConditionPlan&) = default;

    // The product of the numbers of values of the --vary options: 1 without any, 0 when it
    // passes 2^64 - 1.
    std::uint64_t Combinations() const;
    // The values of combination Combination, below Combinations(), in the order of the --vary
    // options.
    TConditionValues Combination(std::uint64_t Combination) const;
    // Those values as NAME=VALUE joined by commas: what {vary} in a file name stands for.
    std::string Name(std::uint64_t Combination) const;

    // The conditions that a run of combination Combination starts with on Base (the defaults
    // for a new world, the loaded world's for --load): Base, then --set, then the combination.
    TConditions Start(const TConditions& Base, std::uint64_t Combination) const;
    // The changes of a run that starts with Start, in the order of their ticks, each with the
    // conditions it leaves in force.
    std::vector<TConditionChange> ChangesFrom(const TConditions& Start) const;

    // Every combination's start and every change after it on Base, checked with
    // CheckConditions (the garden's centre, its radius and the seeding box bound each other);
    // the first fault, naming the option that makes it and the garden's values of the
    // combination.
    std::optional<cli::TRefusal> Check(const TConditions& Base) const;
    // Adds to Columns every condition that a value of --set, --change or --vary takes away from
    // its default.
    void AddColumns(TConditionColumns& Columns) const;
};

// Adds Change to Changes, in the order of their ticks: a change at a tick that Changes already
// has joins it. Returns why not, when the two name the same condition.
std::string AddChange(std::vector<TChangeOption>& Changes, const TChangeOption& Change);

} // namespace wimmelfeld::runner

// The runner's command line: what a run is asked to do, or why the request is refused.
#pragma once

#include "CommandLine.h"
#include "ConditionPlan.h"
#include "SeedList.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wimmelfeld::runner {

constexpr std::uint64_t DefaultTicks = 10000;
constexpr std::uint64_t DefaultEvery = 1000;
constexpr std::uint64_t DefaultFilmEvery = 1000;

// Written in --table, --picture, --save, --phylogeny and --film, it stands for each run's seed.
constexpr std::string_view SeedPlaceholder = "{seed}";
// With --vary, it stands for each run's combination (TConditionPlan::Name).
constexpr std::string_view VaryPlaceholder = "{vary}";
constexpr unsigned MaxJobs = 1024;

// --runs: the runs First to Last of a sweep, numbered from 1 in the order of its rows.
struct TRunSpan {
    std::uint64_t First = 1;
    std::uint64_t Last = 1; // First <= Last
};

struct TRunOptions {
    std::optional<std::uint32_t> Seed; // none, and no Seeds: the seed comes from the clock
    TSeedList Seeds;                   // --seeds; Count() 0 when not given
    unsigned Jobs = 0;                 // worlds run at once; 0: one per core the process may use
    bool Header = true;                // --no-header: rows only, to append to earlier runs
    std::uint64_t Ticks = DefaultTicks;
    std::uint64_t Every = DefaultEvery;  // a statistics row after every Every-th tick, 1 or more
    std::string TablePath;               // empty: no beast table is written
    std::string PicturePath;             // empty: no picture is written
    std::string SavePath;                // empty: no world file is written
    std::string PhylogenyPath;           // empty: no lineage is kept or written
    bool PhylogenyAll = false;           // --phylogeny-all: every beast ever born in the tree
    bool PhylogenyUnifurcations = false; // --phylogeny-unifurcations: Newick with every node
    std::string LoadPath;                // empty: the run starts from a new world
    std::optional<std::uint32_t> Reseed; // with LoadPath: the random source's new seed
    TConditionPlan Conditions;           // --set, --change and --vary
    std::optional<TRunSpan> Runs;        // none: every run of the sweep
    bool ListConditions = false;         // --conditions: list them and run nothing
    std::string FilmPath;                // empty: no film is made
    // A film's frame after every FilmEvery-th tick (and the first tick's), 1 or more.
    std::uint64_t FilmEvery = DefaultFilmEvery;
    bool FilmColours = false; // --film-colours: each beast in the colour of its habit
    bool FilmTrails = false;  // --film-trails: each beast's path over its last 200 ticks
};

// The runs of the whole sweep: every combination of --vary for every seed, at most 2^64 - 1
// (a larger sweep is refused).
std::uint64_t SweepRuns(const TRunOptions& Options);

// Path with every SeedPlaceholder replaced by Seed in decimal.
std::string PathForSeed(std::string_view Path, std::uint32_t Seed);
// Path with every SeedPlaceholder replaced by Seed and, with --vary (Combination not null),
// every VaryPlaceholder by Combination.
std::string PathForRun(std::string_view Path, std::uint32_t Seed, const std::string* Combination);

using cli::TCommand;
using TParsed = cli::TParsed<TRunOptions>; // for Run, Options holds the run

// Reads the arguments after the program name in the grammar of cli::TCommandLine. Numbers are
// decimal digits only: no sign, no blanks, no base prefix.
TParsed ParseArguments(std::span<const std::string_view> Args);

std::string HelpText();

// wimmelfeld-run's name, help and refusals, for its messages and answers.
extern const cli::TProgram Program;

} // namespace wimmelfeld::runner

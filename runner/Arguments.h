// The runner's command line: what a run is asked to do, or why the request is refused.
#pragma once

#include "CommandLine.h"
#include "SeedList.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wimmelfeld::runner {

constexpr std::uint64_t DefaultTicks = 10000;
constexpr std::uint64_t DefaultEvery = 1000;

// Written in --table, --picture and --save, it stands for each run's seed.
constexpr std::string_view SeedPlaceholder = "{seed}";
constexpr unsigned MaxJobs = 1024;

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
    std::string LoadPath;                // empty: the run starts from a new world
    std::optional<std::uint32_t> Reseed; // with LoadPath: the random source's new seed
};

// Path with every SeedPlaceholder replaced by Seed in decimal.
std::string PathForSeed(std::string_view Path, std::uint32_t Seed);

using cli::TCommand;
using TParsed = cli::TParsed<TRunOptions>; // for Run, Options holds the run

// Reads the arguments after the program name in the grammar of cli::TCommandLine. Numbers are
// decimal digits only: no sign, no blanks, no base prefix.
TParsed ParseArguments(std::span<const std::string_view> Args);

std::string HelpText();

// wimmelfeld-run's name, help and refusals, for its messages and answers.
extern const cli::TProgram Program;

} // namespace wimmelfeld::runner

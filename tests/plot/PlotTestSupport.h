// Helpers for the plot's tests: made-up rows and their CSV, the program run in-process with
// captured streams, and a shell command line run with its output captured.
#pragma once

#include "Plotter.h"
#include "Statistics.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace wimmelfeld::plot::test {

struct TRunResult {
    int Status = -1; // exit status, or -1 when the program did not exit normally
    std::string Out;
    std::string Err;
};

// A row at Tick whose means differ from turn to turn and from region to region (so that a
// column read into the wrong place shows): turn k of the garden is Garden + k, of the field
// Field + k, of all beasts All + k, in percent.
TStatisticsRow MakeRow(std::uint64_t Tick, int Population, int InGarden, double Garden = 10,
                       double Field = 20, double All = 30);

// Row of seed Seed instead of MakeRow's 7.
TStatisticsRow WithSeed(TStatisticsRow Row, std::uint32_t Seed);

// The header and Rows as the runner writes them.
std::string CsvText(std::span<const TStatisticsRow> Rows);

// Calls PlotProgram with Args, Input as its standard input and temporary files as stdout and
// stderr.
TRunResult PlotInProcess(const std::vector<std::string>& Args, const std::string& Input = {},
                         const TPlotSettings& Settings = {});

// Runs Command with /bin/sh, standard input from /dev/null, output captured.
TRunResult RunShell(const std::string& Command);

// Text in single quotes for the shell.
std::string ShellQuote(const std::string& Text);

} // namespace wimmelfeld::plot::test

// Helpers for the plot's tests: made-up rows and their CSV, the program run in-process with
// captured streams, and a shell command line run with its output captured.
#pragma once

#include "Plotter.h"
#include "Statistics.h"
#include "StatisticsTestSupport.h"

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

// Made-up rows and their CSV: the helpers of the CSV reader's tests.
using wimmelfeld::test::CsvText;
using wimmelfeld::test::MakeRow;
using wimmelfeld::test::WithSeed;

// Calls PlotProgram with Args, Input as its standard input and temporary files as stdout and
// stderr.
TRunResult PlotInProcess(const std::vector<std::string>& Args, const std::string& Input = {},
                         const TPlotSettings& Settings = {});

// Runs Command with /bin/sh, standard input from /dev/null, output captured.
TRunResult RunShell(const std::string& Command);

// Text in single quotes for the shell.
std::string ShellQuote(const std::string& Text);

} // namespace wimmelfeld::plot::test

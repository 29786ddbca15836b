// The whole of wimmelfeld-plot: arguments, the CSV, the figure and its file, with the exit
// status. main() only sets up Qt and hands over its arguments and streams.
#pragma once

#include "CommandLine.h"
#include "Statistics.h"
#include "StatisticsReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace wimmelfeld::plot {

using cli::ExitDone;
using cli::ExitFileError; // the CSV could not be read or the figure not written
constexpr int ExitBadInput = cli::ExitBadArguments; // the command line or the CSV was refused

// Ticks drawn at most: as many as the window's history holds, so that a long run at a short
// interval still gives a figure of a sensible size, and the summary of many seeds a quick one.
constexpr std::size_t MaxChartRows = 2048;

// Rows thinned to Most ticks (2 or more): of the ticks that the rows have, every k-th from the
// first, with the smallest k that keeps the count within Most, and the last tick always, so
// the figure spans the whole run; every seed's row at a kept tick stays, in Rows' order. For
// one seed, a tick is a row.
std::vector<TStatisticsRow> ThinRows(std::vector<TStatisticsRow> Rows, std::size_t Most);

// The same of the rows [first, end) of each of Ranges in Rows, in the ranges' order, unpacked:
// only the rows kept take a TStatisticsRow's room.
std::vector<TStatisticsRow> ThinRows(const TCompactRows& Rows,
                                     std::span<const std::pair<std::size_t, std::size_t>> Ranges,
                                     std::size_t Most);

struct TPlotSettings {
    // Bytes of CSV read at most; smaller in tests.
    std::uint64_t MaxInputSize = plot::MaxInputSize;
};

// Runs the program for Args (without the program's name): CSV from In when no file is named,
// --help and --version on Out, messages on Err. Returns the exit status. A QApplication must
// exist.
int PlotProgram(std::span<const std::string_view> Args, std::FILE* In, std::FILE* Out,
                std::FILE* Err, const TPlotSettings& Settings = {});

} // namespace wimmelfeld::plot

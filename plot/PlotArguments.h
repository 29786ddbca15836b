// The plotting program's command line: which CSV to read and which figure to write, or why
// the request is refused.
#pragma once

#include "ChartFile.h"
#include "CommandLine.h"
#include "TurnView.h"

#include <span>
#include <string>
#include <string_view>

namespace wimmelfeld::plot {

constexpr std::string_view DefaultOutput = "wimmelfeld.svg";

struct TPlotOptions {
    std::string InputPath; // empty: standard input
    std::string OutputPath{DefaultOutput};
    TChartFormat Format = TChartFormat::Svg; // by OutputPath's extension
    // --shares: the habit shares stacked in the turn panels; --pooled: the mirror turns
    // pooled, with the mean turning angle.
    charts::TTurnView View;
};

using cli::TCommand;
using TParsed = cli::TParsed<TPlotOptions>; // for Run, Options holds the plot

// Reads the arguments after the program name in the grammar of cli::TCommandLine. One CSV at
// most; "-" is standard input.
TParsed ParseArguments(std::span<const std::string_view> Args);

std::string HelpText();

// wimmelfeld-plot's name, help and refusals, for its messages and answers.
extern const cli::TProgram Program;

} // namespace wimmelfeld::plot

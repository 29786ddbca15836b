// The plotting program's command line: which CSV to read and which figure to write, or why
// the request is refused.
#pragma once

#include "ChartFile.h"

#include <span>
#include <string>
#include <string_view>

namespace wimmelfeld::plot {

constexpr std::string_view DefaultOutput = "wimmelfeld.svg";

struct TPlotOptions {
    std::string InputPath; // empty: standard input
    std::string OutputPath{DefaultOutput};
    TChartFormat Format = TChartFormat::Svg; // by OutputPath's extension
};

enum class TCommand {
    Plot,    // Options holds the plot
    Help,    // print HelpText() on stdout
    Version, // print VersionText() on stdout
    Refuse,  // Message holds the one-line reason; exit status 2
};

struct TParsed {
    TCommand Command = TCommand::Plot;
    TPlotOptions Options;
    std::string Message;
};

// Reads the arguments after the program name, left to right; the first error, --help or
// --version decides. The output follows -o or --output as the next argument, or --output
// after '='. One CSV at most; "-" is standard input.
TParsed ParseArguments(std::span<const std::string_view> Args);

std::string HelpText();
std::string VersionText();

} // namespace wimmelfeld::plot

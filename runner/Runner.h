// The whole headless run behind wimmelfeld-run: arguments, the world's ticks, the statistics
// rows and the files, with the exit status. main() only hands over its arguments and streams.
#pragma once

#include "CommandLine.h"
#include "Progress.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

namespace wimmelfeld::runner {

using cli::ExitBadArguments; // the command line was refused
using cli::ExitDone;
using cli::ExitFileError; // a file or stdout could not be written

struct TRunSettings {
    // How long a run goes before a terminal shows its progress bar.
    std::chrono::milliseconds ProgressDelay = TProgressBar::DefaultDelay;
};

// True when a statistics row follows tick Tick of a run of Ticks ticks: tick 0, every
// Every-th tick and the last one (once, also when it is a multiple of Every).
constexpr bool RowDue(std::uint64_t Tick, std::uint64_t Every, std::uint64_t Ticks) {
    return Tick % Every == 0 || Tick == Ticks;
}

// Runs the program for Args (without the program's name): CSV on Out, messages and the
// progress bar on Err. Returns the exit status.
int RunProgram(std::span<const std::string_view> Args, std::FILE* Out, std::FILE* Err,
               const TRunSettings& Settings = {});

} // namespace wimmelfeld::runner

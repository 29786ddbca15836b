// Reads the statistics CSV that wimmelfeld-run writes and the history window saves, and
// refuses anything else with the number of the line at fault.
#pragma once

#include "Statistics.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld::plot {

struct TReadError {
    std::size_t Line = 0; // 1 for the header
    std::string Reason;   // without the line number, e.g. "tick '12x' is not a whole number"
};

struct TReadResult {
    std::vector<TStatisticsRow> Rows; // in the file's order; empty on an error
    std::optional<TReadError> Error;
};

// Text must start with the header line, exactly StatisticsHeader, followed by rows of 25
// fields. The rows may hold several seeds (runs side by side): each seed's rows together, the
// seeds in any order, ticks rising from row to row within a seed. A line equal to the header
// after the first is skipped, so that runs written one after the other can be read as one.
// Lines end in LF or CRLF (a file that passed through a spreadsheet or a Windows editor); the
// last LF may be missing. Numbers are read as the
// runner writes them, whatever the locale: decimal digits, '.' as the decimal point, no sign
// except '-' in a mean, no blanks. A mean is empty exactly where its region holds no beast.
// A header without rows is not an error: it reads as no rows.
TReadResult ReadStatistics(std::string_view Text);

} // namespace wimmelfeld::plot

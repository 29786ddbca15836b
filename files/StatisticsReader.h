// Reads the statistics CSV that wimmelfeld-run writes and the history window saves, and
// refuses anything else with the number of the line at fault.
#pragma once

#include "Statistics.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wimmelfeld::plot {

// Bytes of input read at most: some 8 million rows of the runner's (about 130 bytes each, e.g.
// 80 seeds of 100 000 ticks at --every 1), which take about 1.6 GB in memory as rows (a
// TStatisticsRow has 192 bytes) and 16 s to read. A history that the window saves is some
// 300 kB; a sweep worth drawing is rarely above 100 MB.
constexpr std::uint64_t MaxInputSize = std::uint64_t(1) << 30; // 1 GiB

// Bytes of one line at most, its CR included: a row of the runner's takes under 1 KiB, so that
// a longer line is refused before it is held whole (a file without line ends, /dev/zero).
constexpr std::size_t MaxLineSize = 64 * 1024;

struct TReadError {
    std::size_t Line = 0; // 1 for the header; 0 for the input as a whole (too large)
    std::string Reason;   // without the line number, e.g. "tick '12x' is not a whole number"
};

struct TReadResult {
    std::vector<TStatisticsRow> Rows; // in the file's order; empty on an error
    std::optional<TReadError> Error;
};

// Reads the input piece by piece as it arrives, cut anywhere, keeping the rows but not the
// text. The input must start with the header line, exactly StatisticsHeader, followed by rows
// of 25 fields. The rows may hold several seeds (runs side by side): each seed's rows
// together, the seeds in any order, ticks rising from row to row within a seed. A line equal to
// the header after the first is skipped, so that runs written one after the other can be read
// as one. Lines end in LF or CRLF (a file that passed through a spreadsheet or a Windows
// editor); the last LF may be missing. Numbers are read as the runner writes them, whatever
// the locale: decimal digits, '.' as the decimal point, no sign except '-' in a mean, no
// blanks. A mean is empty exactly where its region holds no beast. A header without rows is
// not an error: it reads as no rows. More than MaxSize bytes, or a line of more than
// MaxLineSize, is refused.
class TStatisticsReader {
public:
    explicit TStatisticsReader(std::uint64_t MaxSize = MaxInputSize) : MaxSize(MaxSize) {}

    // Takes the next piece of the input; false once the input is refused, after which the
    // rest need not be read.
    bool Read(std::string_view Piece);
    // The rows of all the pieces, or the first fault; once, after the last piece.
    TReadResult Finish();

private:
    bool ReadLine(std::string_view Line);
    bool Refuse(std::size_t Line, std::string Reason);

    std::uint64_t MaxSize;
    std::uint64_t Size = 0; // bytes read so far
    std::string Pending;    // the start of a line that the next piece goes on with
    TReadResult Result;
    std::size_t Number = 0; // lines read
    // Seeds whose rows have ended, with the line of their last row: their rows must not come
    // back. The seed of the rows being read is the last row's.
    std::unordered_map<std::uint32_t, std::size_t> Ended;
    std::size_t LastRowLine = 0;
    std::size_t HeaderSince = 0; // a repeated header since the last row: its line, else 0
};

// All of Text as one piece.
TReadResult ReadStatistics(std::string_view Text);

} // namespace wimmelfeld::plot

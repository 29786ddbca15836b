// Reads the statistics CSV that wimmelfeld-run writes and the history window saves, and
// refuses anything else with the number of the line at fault.
#pragma once

#include "CompactRows.h"
#include "Conditions.h"
#include "Statistics.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wimmelfeld::plot {

// Bytes of input read at most: some 5 million rows of the runner's (about 209 bytes each, e.g.
// 50 seeds of 100 000 ticks at --every 1), which take some 520 MB as TCompactRows (104 bytes a
// row, where a TStatisticsRow has 312) and some 14 s to read. A history that the window saves
// is some 400 kB; a sweep worth drawing is rarely above 100 MB.
constexpr std::uint64_t MaxInputSize = std::uint64_t(1) << 30; // 1 GiB

// Bytes of one line at most, its CR included: a row of the runner's takes under 1 KiB, so that
// a longer line is refused before it is held whole (a file without line ends, /dev/zero).
constexpr std::size_t MaxLineSize = 64 * 1024;

struct TReadError {
    std::size_t Line = 0; // 1 for the header; 0 for the input as a whole (too large)
    std::string Reason;   // without the line number, e.g. "tick '12x' is not a whole number"
};

// Rows that hold the same conditions: those from FirstRow up to the next stretch's FirstRow
// (or the last row). A stretch begins with every run, and within a run at every row whose
// conditions differ from the row before (a change during the run, the runner's --change).
struct TConditionStretch {
    std::size_t FirstRow = 0;
    bool RunStart = false;  // FirstRow is a run's first row
    TConditions Conditions; // the defaults where the header names no column of a condition
};

struct TReadResult {
    TCompactRows Rows; // in the file's order; empty on an error
    // The rows' conditions, in the order of the rows: the first stretch starts at row 0; one
    // stretch per run in a file without condition columns.
    std::vector<TConditionStretch> Stretches;
    std::optional<TReadError> Error;
    // A last line without a line end that did not read (a row cut off, its run stopped while
    // writing it): left out, the rows before it read. For a warning.
    std::optional<TReadError> Skipped;
};

// The conditions in force at Read.Rows[Row].
const TConditions& ConditionsOf(const TReadResult& Read, std::size_t Row);

// Reads the input piece by piece as it arrives, cut anywhere, keeping the rows but not the text.
// The input must start with the header line: StatisticsHeader, followed by the names of condition
// columns if any (each a name of ConditionTable, at most once, in the table's order, as
// TConditionColumns writes them), then rows of 40 fields and one more per condition column, an
// integer within the condition's range (and the garden within the field, CheckConditions). A
// condition without a column holds its default. The header of earlier versions,
// StatisticsHeaderBeforeHabits (25 fields, up to field_turn6), is read too: its rows have
// HabitsKnown false and no MrcaTick.
//
// The rows may hold several runs side by side: each run's rows together, the runs in any order,
// ticks rising from row to row within a run. A run is a seed's rows under the conditions of its
// first row: a new one starts where the seed changes, or where the tick goes back and the row's
// conditions differ from that run's first row (a sweep of several conditions for the same seeds);
// a rising tick under other conditions is a change within the run. A header line after the first
// is skipped, so that runs written one after the other can be read as one; its condition columns
// hold for the rows after it.
//
// Lines end in LF or CRLF (a file that passed through a spreadsheet or a Windows editor); the last
// LF may be missing, and a last line without it that does not read is skipped (Skipped), being
// a row cut off. Fields may be quoted as RFC 4180 has it (R's write.csv). Numbers are read as
// the runner writes them, whatever the locale: decimal digits, '.' as the decimal point, no sign
// except '-' in a mean, no blanks; a whole number may end in ".0" (pandas writes a column with
// empty cells so) or be written with an exponent ("3e+05", as R writes a round one), and NA,
// nan or NaN stands for an empty field. A mean is empty
// exactly where its region holds no beast; so are a region's habit shares (0 to 100), except in a
// row whose twelve shares are all empty, which has HabitsKnown false (a history saved from a world
// of an earlier version). A mean turning angle is empty where its region holds no beast and
// agrees with the region's turn means (MeanTurningAngle, within their rounding) elsewhere;
// mrca_tick is empty or a tick not after the row's, and empty in an empty world. A header without
// rows is not an error: it reads as no rows. More than MaxSize bytes, or a line of more than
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
    bool ReadHeader(std::string_view Line, std::optional<std::string_view> Header);
    bool Refuse(std::size_t Line, std::string Reason);
    std::string RunName(std::uint32_t Seed, const TConditions& Conditions) const;

    std::uint64_t MaxSize;
    std::uint64_t Size = 0;       // bytes read so far
    std::string Pending;          // the start of a line that the next piece goes on with
    std::string Plain;            // a line with quoted fields, unquoted
    bool ReadingLastLine = false; // the last line, without its line end: a fault skips it
    TReadResult Result;
    std::size_t Number = 0; // lines read
    // The columns of the last header: indices into ConditionTable, rising.
    std::vector<std::size_t> Columns;
    // The last header has the habit shares, the angles and mrca_tick; else it is that of a
    // file written before them.
    bool Habits = true;
    bool AnyColumns = false; // some header named condition columns
    // Runs whose rows have ended, by seed and conditions of their first row (the values of
    // ConditionTable in its order), with the line of their last row: their rows must not come
    // back. The run being read is the last stretch's that starts a run.
    using TRunKey = std::pair<std::uint32_t, std::array<int, ConditionCount>>;
    std::map<TRunKey, std::size_t> Ended;
    TConditions RunStart; // the conditions of the run being read at its first row
    std::size_t LastRowLine = 0;
    std::size_t HeaderSince = 0; // a repeated header since the last row: its line, else 0
};

// Why an input of more than MaxSize bytes is refused (TReadError::Reason).
std::string InputTooLarge(std::uint64_t MaxSize);

// All of Text as one piece.
TReadResult ReadStatistics(std::string_view Text);

} // namespace wimmelfeld::plot

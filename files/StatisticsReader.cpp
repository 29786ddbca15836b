#include "StatisticsReader.h"

#include "CsvFields.h"
#include "StatisticsCsv.h"
#include "StatisticsLayout.h"
#include "StatisticsRowReader.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>

namespace wimmelfeld::plot {

namespace {

// The values of Conditions in the order of ConditionTable.
std::array<int, ConditionCount> ConditionValues(const TConditions& Conditions) {
    std::array<int, ConditionCount> Values{};
    for (std::size_t I = 0; I < ConditionCount; ++I)
        Values[I] = Conditions.*ConditionTable[I].Field;
    return Values;
}

// A limit in the largest unit that it is a whole number of: "1 GiB", "64 KiB", "1000 bytes".
std::string SizeText(std::uint64_t Bytes) {
    for (const auto& [Shift, Unit] : {std::pair{30, " GiB"}, {20, " MiB"}, {10, " KiB"}})
        if (Bytes >= (std::uint64_t(1) << Shift) && Bytes % (std::uint64_t(1) << Shift) == 0)
            return std::to_string(Bytes >> Shift) + Unit;
    return std::to_string(Bytes) + " bytes";
}

} // namespace

bool TStatisticsReader::Refuse(std::size_t Line, std::string Reason) {
    if (ReadingLastLine && Line > 1) {
        Result.Skipped = TReadError{Line, std::move(Reason)};
        return false;
    }
    Result.Rows.clear();
    Result.Stretches.clear();
    Result.Error = TReadError{Line, std::move(Reason)};
    return false;
}

bool TStatisticsReader::Read(std::string_view Piece) {
    if (Result.Error)
        return false;
    // The lines before the limit first, so that a fault in them is found wherever the pieces
    // end.
    const bool TooLarge = Piece.size() > MaxSize - Size;
    if (TooLarge)
        Piece = Piece.substr(0, MaxSize - Size);
    Size += Piece.size();
    while (!Piece.empty()) {
        const std::size_t End = Piece.find('\n');
        const std::string_view Part = Piece.substr(0, End);
        if (Part.size() > MaxLineSize - Pending.size())
            return Number == 0 ? Refuse(1, NotTheHeader())
                               : Refuse(Number + 1, "longer than " + SizeText(MaxLineSize) +
                                                        ", which no row of wimmelfeld-run is");
        if (End == std::string_view::npos) {
            Pending += Part;
            break;
        }
        Piece.remove_prefix(End + 1);
        if (Pending.empty()) {
            if (!ReadLine(Part))
                return false;
            continue;
        }
        Pending += Part;
        const bool Ok = ReadLine(Pending);
        Pending.clear();
        if (!Ok)
            return false;
    }
    if (TooLarge)
        return Refuse(0, InputTooLarge(MaxSize));
    return true;
}

TReadResult TStatisticsReader::Finish() {
    if (!Result.Error) {
        if (Size == 0)
            Refuse(1, "empty input: expected the statistics header of wimmelfeld-run");
        else if (!Pending.empty()) {
            // A last line without its line end that does not read is what a run stopped while
            // writing leaves (the runner ends every row with one): the rows before it stand.
            ReadingLastLine = true;
            ReadLine(Pending);
        }
    }
    Pending.clear();
    return std::move(Result);
}

bool TStatisticsReader::ReadLine(std::string_view Line) {
    if (Line.ends_with('\r'))
        Line.remove_suffix(1);
    ++Number;
    // Quoted fields (R's write.csv quotes every name of the header) read as the same fields
    // unquoted; the runner's lines hold no quote, so they skip this.
    if (Line.find('"') != std::string_view::npos) {
        if (auto Fault = Unquote(Line, Plain))
            return Refuse(Number, *Fault);
        Line = Plain;
    }

    // Runs written one after the other (the runner without --no-header, files put together
    // with cat) repeat the header: it starts no new kind of data, but may name other condition
    // columns (a run at the defaults has none).
    const std::optional<std::string_view> Header = HeaderOf(Line);
    if (Number == 1 || Header)
        return ReadHeader(Line, Header);
    TStatisticsRow Row;
    TConditions Conditions;
    if (const auto Fault = ReadRow(Line, Habits, Columns, Row, Conditions))
        return Refuse(Number, *Fault);
    const bool First = Result.Rows.empty();
    const std::uint32_t PreviousSeed = First ? 0 : Result.Rows.SeedAt(Result.Rows.size() - 1);
    const std::uint64_t PreviousTick = First ? 0 : Result.Rows.TickAt(Result.Rows.size() - 1);
    // The same seed with its tick going back: a new run where the conditions differ from this
    // run's start (the next combination of a sweep), else the same run again.
    const bool NewRun = First || Row.Seed != PreviousSeed ||
                        (Row.Tick <= PreviousTick && !(Conditions == RunStart));
    if (!NewRun && Row.Tick <= PreviousTick) {
        std::string Reason = "tick " + std::to_string(Row.Tick) +
                             " is not after the previous row's tick " +
                             std::to_string(PreviousTick);
        if (HeaderSince != 0)
            Reason += " (seed " + std::to_string(Row.Seed) + " again after the header on line " +
                      std::to_string(HeaderSince) + ": two runs of one seed " +
                      (AnyColumns ? "under the same conditions " : "") +
                      "cannot be drawn together)";
        return Refuse(Number, std::move(Reason));
    }
    if (NewRun && !First) {
        Ended[{PreviousSeed, ConditionValues(RunStart)}] = LastRowLine;
        if (const auto Seen = Ended.find({Row.Seed, ConditionValues(Conditions)});
            Seen != Ended.end()) {
            const std::string Line = std::to_string(Seen->second);
            return Refuse(Number, AnyColumns ? RunName(Row.Seed, Conditions) +
                                                   " comes back after rows of other runs (its "
                                                   "last row was line " +
                                                   Line + "): each run's rows must come together"
                                             : "seed " + std::to_string(Row.Seed) +
                                                   " comes back after rows of other seeds (its "
                                                   "last row was line " +
                                                   Line + "): each seed's rows must come together");
        }
    }
    if (NewRun || !(Conditions == Result.Stretches.back().Conditions)) {
        std::string Why;
        if (!CheckConditions(Conditions, Why))
            return Refuse(Number, Why);
        Result.Stretches.push_back({Result.Rows.size(), NewRun, Conditions});
    }
    if (NewRun)
        RunStart = Conditions;
    Result.Rows.push_back(Row);
    LastRowLine = Number;
    HeaderSince = 0;
    return true;
}

bool TStatisticsReader::ReadHeader(std::string_view Line, std::optional<std::string_view> Header) {
    if (!Header)
        return Refuse(1, NotTheHeader());
    Habits = Header->size() == std::string_view(StatisticsHeader).size();
    if (const auto Fault = ReadConditionColumns(Line, *Header, Columns))
        return Refuse(Number, *Fault);
    AnyColumns = AnyColumns || !Columns.empty();
    if (Number > 1)
        HeaderSince = Number;
    return true;
}

// "seed 3 under garden-radius 20, mutation-step 0": a run by its seed and the conditions of
// its first row that differ from the defaults.
std::string TStatisticsReader::RunName(std::uint32_t Seed, const TConditions& Conditions) const {
    static const TConditions Defaults;
    std::string Differ;
    for (const TConditionInfo& Info : ConditionTable)
        if (Conditions.*Info.Field != Defaults.*Info.Field)
            Differ += (Differ.empty() ? "" : ", ") + std::string(Info.Name) + ' ' +
                      std::to_string(Conditions.*Info.Field);
    return "seed " + std::to_string(Seed) + " under " +
           (Differ.empty() ? std::string("the default conditions") : Differ);
}

std::string InputTooLarge(std::uint64_t MaxSize) {
    return "larger than " + SizeText(MaxSize) +
           ", more than wimmelfeld-plot reads (let wimmelfeld-run write fewer rows, with a larger "
           "--every)";
}

const TConditions& ConditionsOf(const TReadResult& Read, std::size_t Row) {
    assert(!Read.Stretches.empty() && Row < Read.Rows.size());
    const auto After =
        std::upper_bound(Read.Stretches.begin(), Read.Stretches.end(), Row,
                         [](std::size_t R, const TConditionStretch& S) { return R < S.FirstRow; });
    return std::prev(After)->Conditions;
}

TReadResult ReadStatistics(std::string_view Text) {
    TStatisticsReader Reader;
    Reader.Read(Text);
    return Reader.Finish();
}

} // namespace wimmelfeld::plot

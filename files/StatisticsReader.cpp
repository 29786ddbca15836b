#include "StatisticsReader.h"

#include "Quote.h"
#include "StatisticsCsv.h"
#include "ValidWorld.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <unordered_map>

namespace wimmelfeld::plot {

namespace {

// seed, tick, population, in_garden, generation_max, generation_mean, energy_mean, then three
// sets of GeneCount turn means: all beasts, the garden, the open field.
constexpr std::size_t CountColumns = 5;
constexpr std::size_t FieldCount = CountColumns + 2 + 3 * GeneCount;
constexpr std::size_t TurnColumn = CountColumns + 2;

// Column names of the header, for the messages.
std::array<std::string_view, FieldCount> ColumnNames() {
    std::array<std::string_view, FieldCount> Names{};
    std::string_view Header = StatisticsHeader;
    for (std::string_view& Name : Names) {
        const std::size_t Comma = Header.find(',');
        Name = Header.substr(0, Comma);
        Header = Comma == std::string_view::npos ? std::string_view() : Header.substr(Comma + 1);
    }
    return Names;
}

class TRowParser {
public:
    explicit TRowParser(std::string_view Line) {
        for (std::size_t Start = 0;;) {
            const std::size_t Comma = Line.find(',', Start);
            if (Count < FieldCount)
                Fields[Count] = Line.substr(Start, Comma == Line.npos ? Comma : Comma - Start);
            ++Count;
            if (Comma == Line.npos)
                break;
            Start = Comma + 1;
        }
    }

    std::size_t FieldsFound() const { return Count; }
    bool Empty(std::size_t Column) const { return Fields[Column].empty(); }
    const std::string& Fault() const { return Reason; }

    // A whole number in [0, Max]; false with Fault set otherwise.
    template <typename T> bool Whole(std::size_t Column, T& Value, std::uint64_t Max) {
        const std::string_view Text = Fields[Column];
        if (Text.empty())
            return Fail(Column, "is empty");
        std::uint64_t Number = 0;
        const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Number);
        if (Error == std::errc::result_out_of_range ||
            (Error == std::errc() && End == Text.data() + Text.size() && Number > Max))
            return Fail(Column, QuoteShortened(Text) + " is out of range (0 to " +
                                    std::to_string(Max) + ")");
        if (Error != std::errc() || End != Text.data() + Text.size())
            return Fail(Column, QuoteShortened(Text) + " is not a whole number");
        Value = T(Number);
        return true;
    }

    // A finite decimal number in [0, Max]; false with Fault set otherwise.
    bool Mean(std::size_t Column, double& Value, double Max) {
        const std::string_view Text = Fields[Column];
        if (Text.empty())
            return Fail(Column, "is empty, but its region holds beasts");
        const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value,
                                                  std::chars_format::fixed);
        if (Error != std::errc() || End != Text.data() + Text.size() || !std::isfinite(Value))
            return Fail(Column, QuoteShortened(Text) + " is not a decimal number");
        if (!MeanInRange(Value, Max))
            return Fail(Column, QuoteShortened(Text) + " is out of range");
        return true;
    }

    bool Fail(std::size_t Column, const std::string& What) {
        static const std::array<std::string_view, FieldCount> Names = ColumnNames();
        Reason = std::string(Names[Column]) + ' ' + What;
        return false;
    }

private:
    std::array<std::string_view, FieldCount> Fields{};
    std::size_t Count = 0;
    std::string Reason;
};

// Reads the means of one region: all present when Any, else all empty.
bool ReadMeans(TRowParser& Parser, std::size_t First, bool Any, TTurnMeans& Means) {
    for (std::size_t K = 0; K < GeneCount; ++K) {
        const std::size_t Column = First + K;
        if (!Any) {
            if (!Parser.Empty(Column))
                return Parser.Fail(Column, "must be empty: its region holds no beast");
            continue;
        }
        // Chances in percent, written with two decimals: 100.00 at most.
        if (!Parser.Mean(Column, Means[K], MaxTurnChance))
            return false;
    }
    return true;
}

// A row keeps the rules of a valid world (ValidWorld.h) where its form promises them: the
// beasts in the garden are some of the population, a mean is finite and not negative, a turn
// chance at most MaxTurnChance. What a saved world's history must keep besides (at most
// MaxBeasts beasts, a largest generation of 1 or more, or 0 in an empty world, a mean at most
// the largest value it averages) is not asked of a CSV row.
std::optional<std::string> ReadRow(std::string_view Line, TStatisticsRow& Row) {
    TRowParser Parser(Line);
    if (Line.empty())
        return "empty line";
    if (Parser.FieldsFound() != FieldCount)
        return "has " + std::to_string(Parser.FieldsFound()) + " fields, expected " +
               std::to_string(FieldCount);
    TStatistics& Stats = Row.Stats;
    constexpr int MaxCount = std::numeric_limits<int>::max();
    if (!Parser.Whole(0, Row.Seed, std::numeric_limits<std::uint32_t>::max()) ||
        !Parser.Whole(1, Row.Tick, std::numeric_limits<std::uint64_t>::max()) ||
        !Parser.Whole(2, Stats.Population, MaxCount) ||
        !Parser.Whole(3, Stats.InGarden, MaxCount) ||
        !Parser.Whole(4, Stats.GenerationMax, MaxCount))
        return Parser.Fault();
    if (!InGardenFits(Stats))
        return "in_garden " + std::to_string(Stats.InGarden) + " is greater than population " +
               std::to_string(Stats.Population);

    const bool Any = Stats.Population > 0;
    constexpr double Huge = std::numeric_limits<double>::max();
    for (const auto& [Column, Mean] :
         {std::pair{std::size_t(5), &Stats.GenerationMean}, {std::size_t(6), &Stats.EnergyMean}}) {
        const bool Ok =
            Any ? Parser.Mean(Column, *Mean, Huge)
                : Parser.Empty(Column) || Parser.Fail(Column, "must be empty: population is 0");
        if (!Ok)
            return Parser.Fault();
    }
    if (!ReadMeans(Parser, TurnColumn, Any, Stats.TurnMean) ||
        !ReadMeans(Parser, TurnColumn + GeneCount, Stats.InGarden > 0, Stats.GardenTurnMean) ||
        !ReadMeans(Parser, TurnColumn + 2 * GeneCount, Stats.OnField() > 0, Stats.FieldTurnMean))
        return Parser.Fault();
    return std::nullopt;
}

std::string NotTheHeader() {
    return "not the statistics CSV of wimmelfeld-run (the header must be '" +
           std::string(StatisticsHeader) + "')";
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
    Result.Rows.clear();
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
        return Refuse(0, "larger than " + SizeText(MaxSize) +
                             ", more than wimmelfeld-plot reads (let wimmelfeld-run write fewer "
                             "rows, with a larger --every)");
    return true;
}

TReadResult TStatisticsReader::Finish() {
    if (!Result.Error) {
        if (Size == 0)
            Refuse(1, "empty input: expected the statistics header of wimmelfeld-run");
        else if (!Pending.empty())
            ReadLine(Pending);
    }
    Pending.clear();
    return std::move(Result);
}

bool TStatisticsReader::ReadLine(std::string_view Line) {
    if (Line.ends_with('\r'))
        Line.remove_suffix(1);
    ++Number;

    if (Number == 1)
        return Line == StatisticsHeader || Refuse(1, NotTheHeader());
    // Runs written one after the other (the runner without --no-header, files put together
    // with cat) repeat the header: it starts no new kind of data.
    if (Line == StatisticsHeader) {
        HeaderSince = Number;
        return true;
    }
    TStatisticsRow Row;
    if (const auto Fault = ReadRow(Line, Row))
        return Refuse(Number, *Fault);
    if (!Result.Rows.empty()) {
        const TStatisticsRow& Previous = Result.Rows.back();
        if (Row.Seed != Previous.Seed) {
            Ended[Previous.Seed] = LastRowLine;
            if (const auto Seen = Ended.find(Row.Seed); Seen != Ended.end())
                return Refuse(Number, "seed " + std::to_string(Row.Seed) +
                                          " comes back after rows of other seeds (its last row "
                                          "was line " +
                                          std::to_string(Seen->second) +
                                          "): each seed's rows must come together");
        } else if (Row.Tick <= Previous.Tick) {
            std::string Reason = "tick " + std::to_string(Row.Tick) +
                                 " is not after the previous row's tick " +
                                 std::to_string(Previous.Tick);
            if (HeaderSince != 0)
                Reason += " (seed " + std::to_string(Row.Seed) +
                          " again after the header on line " + std::to_string(HeaderSince) +
                          ": two runs of one seed cannot be drawn together)";
            return Refuse(Number, std::move(Reason));
        }
    }
    Result.Rows.push_back(Row);
    LastRowLine = Number;
    HeaderSince = 0;
    return true;
}

TReadResult ReadStatistics(std::string_view Text) {
    TStatisticsReader Reader;
    Reader.Read(Text);
    return Reader.Finish();
}

} // namespace wimmelfeld::plot

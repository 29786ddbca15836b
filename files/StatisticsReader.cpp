#include "StatisticsReader.h"

#include "Quote.h"
#include "StatisticsCsv.h"
#include "ValidWorld.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <system_error>
#ifdef __EMSCRIPTEN__
#include <cstdlib>
#include <string>
#endif

namespace wimmelfeld::plot {

namespace {

// std::from_chars(..., std::chars_format::fixed) for a double, which emscripten's libc++ lacks:
// the same texts accepted (an optional '-', digits with at most one '.', at least one digit),
// the same correctly rounded value (musl's strtod). Anything else fails as a whole.
std::from_chars_result FixedFromChars(const char* First, const char* Last, double& Value) {
#ifdef __EMSCRIPTEN__
    const char* P = First;
    if (P != Last && *P == '-')
        ++P;
    bool Digit = false, Point = false;
    for (; P != Last; ++P) {
        if (*P >= '0' && *P <= '9')
            Digit = true;
        else if (*P == '.' && !Point)
            Point = true;
        else
            break;
    }
    if (!Digit)
        return {First, std::errc::invalid_argument};
    Value = std::strtod(std::string(First, P).c_str(), nullptr);
    return {P, std::errc()};
#else
    return std::from_chars(First, Last, Value, std::chars_format::fixed);
#endif
}

// seed, tick, population, in_garden, generation_max, generation_mean, energy_mean, then three
// sets of GeneCount turn means: all beasts, the garden, the open field; the fields of files
// written before the habit shares end there. Then two sets of GeneCount habit shares (the
// garden, the open field), the garden's and the field's mean turning angle and mrca_tick.
constexpr std::size_t CountColumns = 5;
constexpr std::size_t TurnColumn = CountColumns + 2;
constexpr std::size_t FieldCountBeforeHabits = TurnColumn + 3 * GeneCount;
constexpr std::size_t HabitColumn = FieldCountBeforeHabits;
constexpr std::size_t AngleColumn = HabitColumn + 2 * GeneCount;
constexpr std::size_t MrcaColumn = AngleColumn + 2;
constexpr std::size_t FieldCount = MrcaColumn + 1;
// Today's fields and at most one column per condition.
constexpr std::size_t MostFields = FieldCount + ConditionCount;

// How far a mean turning angle may lie from the one its region's turn means give, in degrees:
// each of the six means is rounded to two decimals (0.005 at most, weighted by 60, 120, 180,
// 120, 60 and 0 degrees / 100: 0.027 at most), and so is the angle (0.005).
constexpr double AngleSlack = 0.05;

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

// What another program writes for a missing value (R's NA, pandas' and NumPy's nan), read as
// the empty field that wimmelfeld-run writes there.
bool MissingValue(std::string_view Field) {
    return Field == "NA" || Field == "nan" || Field == "NaN";
}

// Text without a trailing ".0", ".00", ...: a whole number as a program that holds the column
// as floating point writes it (pandas, for a column with empty cells). Other decimals stay.
std::string_view WithoutZeroDecimals(std::string_view Text) {
    const std::size_t Point = Text.rfind('.');
    if (Point == std::string_view::npos || Point == 0 || Point + 1 == Text.size() ||
        Text.find_first_not_of('0', Point + 1) != std::string_view::npos)
        return Text;
    return Text.substr(0, Point);
}

// A whole number in the exponent form that R writes for a round one ("3e+05" for 300000,
// "1.5e+06"): decimal digits with at most one '.', then 'e' or 'E', a sign or none and digits,
// its value whole. Sets Number, or Large for a value above 2^64 - 1; false when Text is not of
// this form or its value not whole. Counted in integers, not through a double, which would
// round a large tick.
bool WholeWithExponent(std::string_view Text, std::uint64_t& Number, bool& Large) {
    const std::size_t E = Text.find_first_of("eE");
    if (E == std::string_view::npos || E == 0)
        return false;
    std::string_view Power = Text.substr(E + 1);
    const bool Negative = Power.starts_with('-');
    if (Negative || Power.starts_with('+'))
        Power.remove_prefix(1);
    int Exponent = 0;
    const auto [PowerEnd, PowerError] =
        std::from_chars(Power.data(), Power.data() + Power.size(), Exponent);
    if (PowerError != std::errc() || PowerEnd != Power.data() + Power.size())
        return false;
    std::string Digits;
    int Decimals = 0;
    bool Point = false;
    for (const char C : Text.substr(0, E)) {
        if (C == '.' && !Point) {
            Point = true;
            continue;
        }
        if (C < '0' || C > '9')
            return false;
        Digits += C;
        Decimals += Point ? 1 : 0;
    }
    if (Digits.empty())
        return false;
    long long Shift = (Negative ? -(long long)Exponent : Exponent) - Decimals;
    while (Shift < 0 && Digits.size() > 1 && Digits.back() == '0') {
        Digits.pop_back();
        ++Shift;
    }
    Number = 0;
    Large = false;
    const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Number);
    if (Error == std::errc::result_out_of_range) {
        Large = true;
        return true;
    }
    if (Error != std::errc() || End != Digits.data() + Digits.size())
        return false;
    if (Number == 0)
        return true;
    if (Shift < 0)
        return false;
    for (; Shift > 0; --Shift) {
        if (Number > std::numeric_limits<std::uint64_t>::max() / 10) {
            Large = true;
            return true;
        }
        Number *= 10;
    }
    return true;
}

// Line with the quotes of RFC 4180 taken away into Plain (a field in double quotes, "" for a
// quote inside it), as R's write.csv quotes a header; nullopt, or why the line cannot be one
// of the runner's: no field of its holds a comma, a quote or a line end, so a quoted field
// holding one is refused rather than read as two.
std::optional<std::string> Unquote(std::string_view Line, std::string& Plain) {
    Plain.clear();
    std::size_t At = 0;
    for (;;) {
        if (At < Line.size() && Line[At] == '"') {
            std::size_t Close = At + 1;
            for (;; Close += 2) {
                Close = Line.find('"', Close);
                if (Close == std::string_view::npos)
                    return std::string("a quoted field has no closing quote");
                if (Close + 1 == Line.size() || Line[Close + 1] != '"')
                    break;
            }
            const std::string_view Inside = Line.substr(At + 1, Close - At - 1);
            if (Inside.find_first_of(",\"\r") != std::string_view::npos)
                return "quoted field " + QuoteShortened(Inside) +
                       " holds a comma or a quote, which no field of wimmelfeld-run does";
            Plain += Inside;
            At = Close + 1;
            if (At < Line.size() && Line[At] != ',')
                return std::string("text after the closing quote of a field");
        } else {
            const std::size_t Comma = std::min(Line.find(',', At), Line.size());
            const std::string_view Field = Line.substr(At, Comma - At);
            if (Field.find('"') != std::string_view::npos)
                return "field " + QuoteShortened(Field) + " holds a quote without being quoted";
            Plain += Field;
            At = Comma;
        }
        if (At == Line.size())
            return std::nullopt;
        Plain += ',';
        ++At;
    }
}

class TRowParser {
public:
    explicit TRowParser(std::string_view Line) {
        for (std::size_t Start = 0;;) {
            const std::size_t Comma = Line.find(',', Start);
            if (Count < MostFields) {
                Fields[Count] = Line.substr(Start, Comma == Line.npos ? Comma : Comma - Start);
                if (MissingValue(Fields[Count]))
                    Fields[Count] = {};
            }
            ++Count;
            if (Comma == Line.npos)
                break;
            Start = Comma + 1;
        }
    }

    std::size_t FieldsFound() const { return Count; }
    std::string_view Field(std::size_t Column) const { return Fields[Column]; }
    bool Empty(std::size_t Column) const { return Fields[Column].empty(); }
    const std::string& Fault() const { return Reason; }

    // A whole number in [0, Max]; false with Fault set otherwise.
    template <typename T> bool Whole(std::size_t Column, T& Value, std::uint64_t Max) {
        const std::string_view Text = Fields[Column];
        if (Text.empty())
            return Fail(Column, "is empty");
        const std::string_view Digits = WithoutZeroDecimals(Text);
        std::uint64_t Number = 0;
        const auto [End, Error] =
            std::from_chars(Digits.data(), Digits.data() + Digits.size(), Number);
        bool Large = Error == std::errc::result_out_of_range;
        const bool Read = Error == std::errc() && End == Digits.data() + Digits.size();
        if (!Read && !Large && !WholeWithExponent(Text, Number, Large))
            return Fail(Column, QuoteShortened(Text) + " is not a whole number");
        if (Large || Number > Max)
            return Fail(Column, QuoteShortened(Text) + " is out of range (0 to " +
                                    std::to_string(Max) + ")");
        Value = T(Number);
        return true;
    }

    // A finite decimal number in [0, Max]; false with Fault set otherwise.
    bool Mean(std::size_t Column, double& Value, double Max) {
        const std::string_view Text = Fields[Column];
        if (Text.empty())
            return Fail(Column, "is empty, but its region holds beasts");
        const auto [End, Error] = FixedFromChars(Text.data(), Text.data() + Text.size(), Value);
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
    std::array<std::string_view, MostFields> Fields{};
    std::size_t Count = 0;
    std::string Reason;
};

// Reads the means (or habit shares) of one region: all present when Any, else all empty.
bool ReadMeans(TRowParser& Parser, std::size_t First, bool Any,
               std::array<double, GeneCount>& Means) {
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

// Whether the twelve habit shares of the row are all empty: a row whose shares are unknown
// (HabitsKnown false, a history from a world file of a version before them, saved again).
bool HabitsEmpty(const TRowParser& Parser) {
    for (std::size_t Column = HabitColumn; Column < AngleColumn; ++Column)
        if (!Parser.Empty(Column))
            return false;
    return true;
}

// Reads the mean turning angle of a region, empty unless Any, which must agree with the angle
// of the region's turn means Means (as read) within AngleSlack: the angle is written from the
// means, never apart from them.
bool ReadAngle(TRowParser& Parser, std::size_t Column, bool Any, const TTurnMeans& Means) {
    if (!Any)
        return Parser.Empty(Column) ||
               Parser.Fail(Column, "must be empty: its region holds no beast");
    double Angle = 0;
    // Turn means of 100 at most give 540 degrees at most; a sound row's means sum to 100.
    if (!Parser.Mean(Column, Angle, 540))
        return false;
    const double Expected = MeanTurningAngle(Means);
    if (std::abs(Angle - Expected) > AngleSlack)
        return Parser.Fail(Column, QuoteShortened(Parser.Field(Column)) +
                                       " does not fit the turn means of its region, which give " +
                                       FormatMean(Expected));
    return true;
}

// A row keeps the rules of a valid world (ValidWorld.h) where its form promises them: the
// beasts in the garden are some of the population, a mean is finite and not negative, a turn
// chance at most MaxTurnChance. What a saved world's history must keep besides (at most
// MaxBeasts beasts, a largest generation of 1 or more, or 0 in an empty world, a mean at most
// the largest value it averages) is not asked of a CSV row.
// The value of condition Info in a row: an integer in the condition's range.
std::optional<std::string> ReadCondition(std::string_view Text, const TConditionInfo& Info,
                                         int& Value) {
    const std::string Name(Info.Name);
    if (Text.empty())
        return Name + " is empty";
    const std::string_view Digits = WithoutZeroDecimals(Text);
    long long Number = 0;
    const auto [End, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Number);
    bool Whole = Error == std::errc() && End == Digits.data() + Digits.size();
    bool Large = Error == std::errc::result_out_of_range;
    std::uint64_t Round = 0;
    if (!Whole && !Large && WholeWithExponent(Text, Round, Large)) {
        Whole = !Large;
        Large = Large || Round > std::uint64_t(std::numeric_limits<long long>::max());
        Number = Large ? 0 : (long long)Round;
    }
    if (Large || (Whole && (Number < Info.Min || Number > Info.Max)))
        return Name + ' ' + QuoteShortened(Text) + " is out of range (" + std::to_string(Info.Min) +
               " to " + std::to_string(Info.Max) + ")";
    if (!Whole)
        return Name + ' ' + QuoteShortened(Text) + " is not a whole number";
    Value = int(Number);
    return std::nullopt;
}

// The habit shares, the angles and mrca_tick of a row whose counts and turn means Row holds.
// The shares of a region are present exactly where it holds beasts, like its turn means,
// except in a row whose twelve shares are all empty: its shares are unknown. A share is a
// percentage, 0 to 100; that the six of a region sum to 100 is not asked, as of the turn means.
std::optional<std::string> ReadHabitsAndAncestor(TRowParser& Parser, TStatisticsRow& Row) {
    TStatistics& Stats = Row.Stats;
    Stats.HabitsKnown = Stats.Population == 0 || !HabitsEmpty(Parser);
    if (Stats.HabitsKnown &&
        (!ReadMeans(Parser, HabitColumn, Stats.InGarden > 0, Stats.GardenHabit) ||
         !ReadMeans(Parser, HabitColumn + GeneCount, Stats.OnField() > 0, Stats.FieldHabit)))
        return Parser.Fault();
    if (!ReadAngle(Parser, AngleColumn, Stats.InGarden > 0, Stats.GardenTurnMean) ||
        !ReadAngle(Parser, AngleColumn + 1, Stats.OnField() > 0, Stats.FieldTurnMean))
        return Parser.Fault();
    if (Parser.Empty(MrcaColumn))
        return std::nullopt;
    if (Stats.Population == 0) {
        Parser.Fail(MrcaColumn, "must be empty: population is 0");
        return Parser.Fault();
    }
    std::uint64_t Mrca = 0;
    if (!Parser.Whole(MrcaColumn, Mrca, std::numeric_limits<std::uint64_t>::max()))
        return Parser.Fault();
    if (Mrca > Row.Tick)
        return "mrca_tick " + std::to_string(Mrca) + " is after the row's tick " +
               std::to_string(Row.Tick);
    Stats.MrcaTick = Mrca;
    return std::nullopt;
}

// Columns: the condition columns of the header, indices into ConditionTable; Conditions gets
// their values, the other conditions their defaults. Habits: the header has the columns of the
// habit shares, the angles and mrca_tick; without them the row's HabitsKnown is false and it
// has no MrcaTick.
std::optional<std::string> ReadRow(std::string_view Line, bool Habits,
                                   const std::vector<std::size_t>& Columns, TStatisticsRow& Row,
                                   TConditions& Conditions) {
    TRowParser Parser(Line);
    if (Line.empty())
        return "empty line";
    const std::size_t Statistics = Habits ? FieldCount : FieldCountBeforeHabits;
    if (Parser.FieldsFound() != Statistics + Columns.size())
        return "has " + std::to_string(Parser.FieldsFound()) + " fields, expected " +
               std::to_string(Statistics + Columns.size());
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
    if (Habits) {
        if (auto Fault = ReadHabitsAndAncestor(Parser, Row))
            return Fault;
    } else
        Stats.HabitsKnown = false;

    Conditions = TConditions();
    for (std::size_t I = 0; I < Columns.size(); ++I) {
        const TConditionInfo& Info = ConditionTable[Columns[I]];
        if (auto Fault = ReadCondition(Parser.Field(Statistics + I), Info, Conditions.*Info.Field))
            return Fault;
    }
    return std::nullopt;
}

// Whether Line starts with Header, alone or followed by more columns.
bool StartsWithHeader(std::string_view Line, std::string_view Header) {
    return Line.starts_with(Header) && (Line.size() == Header.size() || Line[Header.size()] == ',');
}

// The statistics columns that Line, a header of the runner's, starts with: StatisticsHeader, or
// that of a file written before the habit shares; none when Line is no header of the runner's.
std::optional<std::string_view> HeaderOf(std::string_view Line) {
    // Once, not for each of up to millions of rows.
    static const std::string_view Header = StatisticsHeader, Before = StatisticsHeaderBeforeHabits;
    // Today's header begins with the earlier one: a line that goes on with today's first column
    // after it is today's header cut or changed, not an earlier one with condition columns.
    static const std::string_view FirstNew =
        Header.substr(Before.size(), Header.find(',', Before.size() + 1) - Before.size());
    if (!Line.starts_with(Before))
        return std::nullopt;
    if (StartsWithHeader(Line, Header))
        return Header;
    if (StartsWithHeader(Line, Before) && !Line.substr(Before.size()).starts_with(FirstNew))
        return Before;
    return std::nullopt;
}

// The condition columns named after the statistics columns Header in Line (HeaderOf), as
// indices into ConditionTable; or why they are none that wimmelfeld-run writes.
std::optional<std::string> ReadConditionColumns(std::string_view Line, std::string_view Header,
                                                std::vector<std::size_t>& Columns) {
    Columns.clear();
    Line.remove_prefix(Header.size());
    while (!Line.empty()) {
        Line.remove_prefix(1); // the comma
        const std::size_t Comma = Line.find(',');
        const std::string_view Name = Line.substr(0, Comma);
        Line = Comma == std::string_view::npos ? std::string_view() : Line.substr(Comma);
        if (Name.empty())
            return std::string("empty column name after the statistics columns");
        const TConditionInfo* Info = FindCondition(Name);
        if (!Info)
            return "column " + QuoteShortened(Name) +
                   " is no condition of wimmelfeld-run (the nearest is " +
                   std::string(NearestConditionName(Name)) + ")";
        const std::size_t Index = std::size_t(Info - ConditionTable.data());
        if (std::find(Columns.begin(), Columns.end(), Index) != Columns.end())
            return "condition column " + std::string(Name) + " appears twice";
        if (!Columns.empty() && Index < Columns.back())
            return "condition column " + std::string(Name) + " comes after " +
                   std::string(ConditionTable[Columns.back()].Name) +
                   ", not in the order in which wimmelfeld-run writes them (that of its "
                   "--conditions)";
        Columns.push_back(Index);
    }
    return std::nullopt;
}

// The values of Conditions in the order of ConditionTable.
std::array<int, ConditionCount> ConditionValues(const TConditions& Conditions) {
    std::array<int, ConditionCount> Values{};
    for (std::size_t I = 0; I < ConditionCount; ++I)
        Values[I] = Conditions.*ConditionTable[I].Field;
    return Values;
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

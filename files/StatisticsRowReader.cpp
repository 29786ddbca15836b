#include "StatisticsRowReader.h"

#include "CsvFields.h"
#include "Quote.h"
#include "StatisticsCsv.h"
#include "StatisticsLayout.h"
#include "ValidWorld.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace wimmelfeld::plot {

namespace {

// How far a mean turning angle may lie from the one its region's turn means give, in degrees:
// each of the six means is rounded to two decimals (0.005 at most, weighted by 60, 120, 180,
// 120, 60 and 0 degrees / 100: 0.027 at most), and so is the angle (0.005).
constexpr double AngleSlack = 0.05;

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

} // namespace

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

} // namespace wimmelfeld::plot

// The CSV reader: the runner's own rows read back, line ends, and each kind of bad input
// refused with its line number and the column at fault.
#include "StatisticsReader.h"
#include "StatisticsCsv.h"
#include "StatisticsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace wimmelfeld::plot::test {

using wimmelfeld::test::CsvText;
using wimmelfeld::test::MakeRow;
using wimmelfeld::test::WithSeed;

namespace {

using namespace std::string_literals; // "\0" inside a literal needs ""s to count

// Compares every field with exact equality, not a tolerance. The six-value arrays compare element
// by element, so one differing share fails the whole array. MrcaTick compares as an optional, so a
// row with no common ancestor and a row whose ancestor was born at tick 0 count as different.
void ExpectSameRow(const TStatisticsRow& Read, const TStatisticsRow& Written) {
    EXPECT_EQ(Read.Seed, Written.Seed);
    EXPECT_EQ(Read.Tick, Written.Tick);
    // Both references are bound in one declaration so that each check below reads as a plain
    // R-against-W pair.
    const TStatistics &R = Read.Stats, &W = Written.Stats;
    EXPECT_EQ(R.Population, W.Population);
    EXPECT_EQ(R.InGarden, W.InGarden);
    EXPECT_EQ(R.GenerationMax, W.GenerationMax);
    // The rows hold values that two decimals show exactly, so they come back exactly.
    EXPECT_EQ(R.GenerationMean, W.GenerationMean);
    EXPECT_EQ(R.EnergyMean, W.EnergyMean);
    // The three turn-mean arrays come next in the same order as their column groups: all beasts,
    // then garden, then open field.
    EXPECT_EQ(R.TurnMean, W.TurnMean);
    EXPECT_EQ(R.GardenTurnMean, W.GardenTurnMean);
    EXPECT_EQ(R.FieldTurnMean, W.FieldTurnMean);
    // HabitsKnown is checked before the shares because unknown habits are expected to come back
    // with both share arrays all zero, as WithHabits leaves them.
    EXPECT_EQ(R.HabitsKnown, W.HabitsKnown);
    EXPECT_EQ(R.GardenHabit, W.GardenHabit);
    EXPECT_EQ(R.FieldHabit, W.FieldHabit);
    EXPECT_EQ(R.MrcaTick, W.MrcaTick);
}

// Writes the rows with the runner's own formatter and reads them back. The last row puts the tick
// at 2^64−1 and the second argument at 2^31−1, the upper ends of the ranges that the refusal
// messages further down name for tick and population.
TEST(ReadStatistics, ReadsBackWhatTheWriterWritesWithEmptyRegions) {
    const std::vector<TStatisticsRow> Rows{
        MakeRow(0, 20, 2, 11.25, 22.5, 16.75), // both regions
        MakeRow(500, 18, 0),                   // nobody in the garden
        MakeRow(1000, 5, 5),                   // nobody on the open field
        MakeRow(1500, 0, 0),                   // an empty world
        MakeRow(18446744073709551615u, 2147483647, 3),
    };
    // CsvText turns the rows into a complete file, header included, so the reader sees the same
    // text that wimmelfeld-run would write.
    const TReadResult Result = ReadStatistics(CsvText(Rows));
    // The streamed message is built only when the assertion fails, which is exactly when Error is
    // set, so dereferencing it there is sound.
    ASSERT_FALSE(Result.Error) << Result.Error->Line << ": " << Result.Error->Reason;
    // Stopping on a size mismatch keeps the loop below from indexing past the rows that were read.
    ASSERT_EQ(Result.Rows.size(), Rows.size());
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        // Tags every failure with the row index, so a difference in one row of five can be
        // located.
        SCOPED_TRACE(I);
        ExpectSameRow(Result.Rows[I], Rows[I]);
    }
}

// Every LF becomes CRLF. The second variant drops the last two bytes, the final "\r\n", so the
// file ends right after the last row's last field with no line end at all.
TEST(ReadStatistics, TakesCrLfAndAMissingLastLineEnd) {
    const std::vector<TStatisticsRow> Rows{MakeRow(0, 4, 1), MakeRow(10, 6, 2)};
    std::string Text;
    for (const char C : CsvText(Rows))
        Text += C == '\n' ? std::string("\r\n") : std::string(1, C);
    // The same expectations must hold for both variants, which differ only in how the last line
    // ends.
    for (const std::string& Variant : {Text, Text.substr(0, Text.size() - 2)}) {
        const TReadResult Result = ReadStatistics(Variant);
        ASSERT_FALSE(Result.Error) << Result.Error->Line << ": " << Result.Error->Reason;
        ASSERT_EQ(Result.Rows.size(), 2u);
        // Only the second row is compared in full, because its line end is the only thing the two
        // variants change.
        ExpectSameRow(Result.Rows[1], Rows[1]);
    }
}

// A header and nothing else is a valid file with zero rows. Truly empty input, by contrast, is
// refused further down.
TEST(ReadStatistics, ReadsAHeaderWithoutRowsAsNoRows) {
    const TReadResult Result = ReadStatistics(std::string(StatisticsHeader) + '\n');
    EXPECT_FALSE(Result.Error);
    EXPECT_TRUE(Result.Rows.empty());
}

// Line, a row with its LF, with field Column replaced by Value.
std::string WithField(std::string Line, std::size_t Column, const std::string& Value) {
    // Line must end in exactly one LF, which pop_back removes. The loop moves Start one past each
    // of the first Column commas. Example: "a,b,c\n" with Column 1 and Value "x" gives Start 2 and
    // End 3, and the replace yields "a,x,c\n".
    Line.pop_back();
    std::size_t Start = 0;
    for (std::size_t I = 0; I < Column; ++I)
        Start = Line.find(',', Start) + 1;
    // With no comma after Start the field is the row's last one, so the replacement runs to the
    // end of the line.
    const std::size_t End = Line.find(',', Start);
    return Line.replace(Start, (End == std::string::npos ? Line.size() : End) - Start, Value) +
           '\n';
}

// A valid row of the runner's with field Column replaced by Value.
std::string WithField(const TStatisticsRow& Row, std::size_t Column, const std::string& Value) {
    // Formats the row first, so each refusal case starts from a row the reader would otherwise
    // accept.
    return WithField(StatisticsRow(Row), Column, Value);
}

// The shared inputs are defined once, at namespace scope. The good-input cases below expect Good
// and Later to read back as seed 7 at ticks 0 and 100.
const std::string Header = std::string(StatisticsHeader) + '\n';
const std::string Good = StatisticsRow(MakeRow(0, 4, 1));    // line 2 of the cases below
const std::string Later = StatisticsRow(MakeRow(100, 4, 1)); // line 3
// Every row here is at tick 200 with four beasts; they differ only in the third argument, and with
// it in which regions hold beasts.
const TStatisticsRow Both = MakeRow(200, 4, 1);              // beasts in both regions
const TStatisticsRow NoGarden = MakeRow(200, 4, 0);          // nobody in the garden
const TStatisticsRow NoField = MakeRow(200, 4, 4);           // nobody on the open field
const TStatisticsRow Nobody = MakeRow(200, 0, 0);            // an empty world
// These are zero-based field indices. Turns occupy fields 7–12, garden turns 13–18 and field turns
// 19–24, which makes 25 fields before the habit columns. That 25 is the count BeforeHabits keeps
// and the count a refusal names for an old row.
constexpr std::size_t Garden1 = 13, Field1 = 19, Turn1 = 7;  // first column of each

// A good row of Seed at Tick.
std::string SeedLine(std::uint32_t Seed, std::uint64_t Tick) {
    // WithSeed replaces only the seed, so rows of different seeds share one tick and population
    // pattern.
    return StatisticsRow(WithSeed(MakeRow(Tick, 4, 1), Seed));
}

struct TGoodInput {
    const char* Name;
    std::string Text;
    // Seeds and ticks are listed in file order. Comparing them as one vector checks both the order
    // and the number of rows read.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> SeedsAndTicks; // of the rows read
};

// GoogleTest prints a parameter through PrintTo, found by argument-dependent lookup in this
// namespace. Printing just the name keeps long CSV texts out of failure messages.
void PrintTo(const TGoodInput& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class GoodInput : public testing::TestWithParam<TGoodInput> {};

// Only seeds and ticks are compared. Whether a row's other fields came back is covered by the
// round-trip tests that use ExpectSameRow.
TEST_P(GoodInput, IsReadRowForRowInTheFilesOrder) {
    const TGoodInput& Case = GetParam();
    const TReadResult Result = ReadStatistics(Case.Text);
    ASSERT_FALSE(Result.Error) << Result.Error->Line << ": " << Result.Error->Reason;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> Read;
    for (const TStatisticsRow& Row : Result.Rows)
        Read.emplace_back(Row.Seed, Row.Tick);
    EXPECT_EQ(Read, Case.SeedsAndTicks);
}

// A header with a CRLF end placed among LF lines must still be recognised as a repeated header
// rather than read as a row.
const std::string CrLfHeader = std::string(StatisticsHeader) + "\r\n";

// Repeated headers are skipped and yield no rows, even at the end of the file or as its only
// lines. Seeds may come in any order as long as each seed's rows stay together. The same seed may
// continue after a header provided its tick keeps rising, as in OneSeedGoingOnAfterAHeader.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodInput,
    testing::Values(
        TGoodInput{"RepeatedHeader", Header + Good + Header + Later, {{7, 0}, {7, 100}}},
        TGoodInput{
            "RepeatedHeaderWithCrLf", Header + Good + CrLfHeader + Later, {{7, 0}, {7, 100}}},
        TGoodInput{"HeaderAtTheEnd", Header + Good + Header, {{7, 0}}},
        TGoodInput{"HeadersOnly", Header + Header + Header, {}},
        TGoodInput{"SeveralSeedsInAnyOrder",
                   Header + SeedLine(3, 0) + SeedLine(3, 100) + SeedLine(1, 0) + SeedLine(1, 100) +
                       SeedLine(2, 50),
                   {{3, 0}, {3, 100}, {1, 0}, {1, 100}, {2, 50}}},
        TGoodInput{"SeveralRunsOneAfterTheOther",
                   Header + SeedLine(9, 0) + SeedLine(9, 10) + Header + SeedLine(4, 0) +
                       SeedLine(4, 10),
                   {{9, 0}, {9, 10}, {4, 0}, {4, 10}}},
        TGoodInput{
            "OneSeedGoingOnAfterAHeader", Header + Good + Header + Later, {{7, 0}, {7, 100}}}),
    [](const testing::TestParamInfo<TGoodInput>& Info) { return std::string(Info.param.Name); });

struct TBadInput {
    const char* Name;
    std::string Text;
    std::size_t Line;
    std::string Reason; // the whole reason, or its start when it ends in "..."
};

void PrintTo(const TBadInput& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class BadInput : public testing::TestWithParam<TBadInput> {};

// A refusal must come with no rows, even when good rows were read before the error, as in
// FaultAfterGoodRows.
TEST_P(BadInput, IsRefusedWithItsLineAndReason) {
    const TBadInput& Case = GetParam();
    const TReadResult Result = ReadStatistics(Case.Text);
    ASSERT_TRUE(Result.Error);
    EXPECT_TRUE(Result.Rows.empty());
    EXPECT_EQ(Result.Error->Line, Case.Line);
    // The three dots are cut off and the remainder must be a prefix of the reason, using the C++20
    // ends_with and starts_with of std::string.
    if (Case.Reason.ends_with("..."))
        EXPECT_TRUE(Result.Error->Reason.starts_with(Case.Reason.substr(0, Case.Reason.size() - 3)))
            << Result.Error->Reason;
    else
        EXPECT_EQ(Result.Error->Reason, Case.Reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    testing::Values(
        TBadInput{"Empty", "", 1, "empty input: expected the statistics header of wimmelfeld-run"},
        TBadInput{"NotCsv", "\x89PNG\r\n\x1a\n", 1, "not the statistics CSV of wimmelfeld-run..."},
        TBadInput{"OtherHeader", "seed,tick,population\n1,2,3\n", 1, "not the statistics CSV..."},
        TBadInput{"HeaderWithBlank", std::string(StatisticsHeader) + " \n", 1, "not the ..."},
        TBadInput{"RowsWithoutHeader", Good + Later, 1, "not the statistics CSV..."},
        TBadInput{"EmptyLine", Header + Good + "\n" + Later, 3, "empty line"},
        // a line is read up to MaxLineSize bytes, and refused beyond without being held whole
        TBadInput{"LongestLine", Header + std::string(MaxLineSize, '7') + "\n", 2,
                  "has 1 fields, expected 40"},
        TBadInput{"LineTooLong", Header + Good + std::string(MaxLineSize + 1, '7'), 3,
                  "longer than 64 KiB, which no row of wimmelfeld-run is"},
        TBadInput{"NoLineEnd", std::string(MaxLineSize + 1, '\0'), 1,
                  "not the statistics CSV of wimmelfeld-run..."},
        TBadInput{"ShortRow", Header + Good.substr(0, Good.rfind(',')) + "\n", 2,
                  "has 39 fields, expected 40"},
        TBadInput{"LongRow", Header + Good.substr(0, Good.size() - 1) + ",1\n", 2,
                  "has 41 fields, expected 40"},
        TBadInput{"SeedNotANumber", Header + WithField(Both, 0, "x7"), 2,
                  "seed 'x7' is not a whole number"},
        TBadInput{"SeedBeyond32Bits", Header + WithField(Both, 0, "4294967296"), 2,
                  "seed '4294967296' is out of range (0 to 4294967295)"},
        TBadInput{"TickBeyond64Bits", Header + WithField(Both, 1, "18446744073709551616"), 2,
                  "tick '18446744073709551616' is out of range (0 to 18446744073709551615)"},
        TBadInput{"TickNegative", Header + WithField(Both, 1, "-1"), 2,
                  "tick '-1' is not a whole number"},
        TBadInput{"TickEmpty", Header + WithField(Both, 1, ""), 2, "tick is empty"},
        TBadInput{"PopulationWithSign", Header + WithField(Both, 2, "+4"), 2,
                  "population '+4' is not a whole number"},
        TBadInput{"PopulationWithBlank", Header + WithField(Both, 2, "4 "), 2,
                  "population '4 ' is not a whole number"},
        TBadInput{"PopulationBeyondInt", Header + WithField(Both, 2, "2147483648"), 2,
                  "population '2147483648' is out of range (0 to 2147483647)"},
        TBadInput{"InGardenEmpty", Header + WithField(Both, 3, ""), 2, "in_garden is empty"},
        TBadInput{"MoreInGardenThanAll", Header + WithField(Both, 3, "5"), 2,
                  "in_garden 5 is greater than population 4"},
        TBadInput{"GenerationMaxEmpty", Header + WithField(Both, 4, ""), 2,
                  "generation_max is empty"},
        // a field is quoted cut, and with what a terminal would act on shown as escapes
        TBadInput{"HugeField",
                  Header + WithField(Both, 2, std::string(10000, 'a') + std::string(10000, 'b')), 2,
                  "population '" + std::string(60, 'a') + "..." + std::string(57, 'b') +
                      "' is not a whole number"},
        TBadInput{"ControlCharactersInAField", Header + WithField(Both, 2, "4\0\r\x1b[31mX"s), 2,
                  "population '4\\0\\r\\x1b[31mX' is not a whole number"},
        TBadInput{"GenerationMeanWithComma", Header + WithField(Both, 5, "1;5"), 2,
                  "generation_mean '1;5' is not a decimal number"},
        TBadInput{"EnergyMeanEmptyWithBeasts", Header + WithField(Both, 6, ""), 2,
                  "energy_mean is empty, but its region holds beasts"},
        TBadInput{"MeanInAnEmptyWorld", Header + WithField(Nobody, 5, "1.00"), 2,
                  "generation_mean must be empty: population is 0"},
        TBadInput{"TurnInAnEmptyWorld", Header + WithField(Nobody, Turn1 + 2, "1.00"), 2,
                  "turn3 must be empty: its region holds no beast"},
        TBadInput{"TurnNotANumber", Header + WithField(Both, Turn1 + 3, "0x1p3"), 2,
                  "turn4 '0x1p3' is not a decimal number"},
        TBadInput{"TurnInfinite", Header + WithField(Both, Turn1 + 3, "inf"), 2,
                  "turn4 'inf' is not a decimal number"},
        TBadInput{"TurnAboveAHundred", Header + WithField(Both, Turn1, "100.01"), 2,
                  "turn1 '100.01' is out of range"},
        TBadInput{"TurnNegative", Header + WithField(Both, Turn1 + 5, "-0.50"), 2,
                  "turn6 '-0.50' is out of range"},
        TBadInput{"GardenTurnEmptyWithBeasts", Header + WithField(Both, Garden1 + 2, ""), 2,
                  "garden_turn3 is empty, but its region holds beasts"},
        TBadInput{"GardenTurnWithoutBeasts", Header + WithField(NoGarden, Garden1, "5.00"), 2,
                  "garden_turn1 must be empty: its region holds no beast"},
        TBadInput{"FieldTurnEmptyWithBeasts", Header + WithField(Both, Field1 + 5, ""), 2,
                  "field_turn6 is empty, but its region holds beasts"},
        TBadInput{"FieldTurnWithoutBeasts", Header + WithField(NoField, Field1 + 1, "5.00"), 2,
                  "field_turn2 must be empty: its region holds no beast"},
        TBadInput{"TickRepeated", Header + Good + Later + Later, 4,
                  "tick 100 is not after the previous row's tick 100"},
        TBadInput{"TickBackwards", Header + Later + Good, 3,
                  "tick 0 is not after the previous row's tick 100"},
        TBadInput{"FaultAfterGoodRows", Header + Good + Later + WithField(Both, 2, "x"), 4,
                  "population 'x' is not a whole number"},
        TBadInput{"SeedComingBack", Header + SeedLine(1, 0) + SeedLine(2, 0) + SeedLine(1, 100), 4,
                  "seed 1 comes back after rows of other seeds (its last row was line 2): each "
                  "seed's rows must come together"},
        TBadInput{"SeedsComingBackInASecondFile",
                  Header + SeedLine(1, 0) + SeedLine(1, 10) + SeedLine(2, 0) + Header +
                      SeedLine(1, 0) + SeedLine(2, 0),
                  6,
                  "seed 1 comes back after rows of other seeds (its last row was line 3): each "
                  "seed's rows must come together"},
        TBadInput{"TickNotRisingWithinTheSecondSeed",
                  Header + SeedLine(1, 0) + SeedLine(1, 100) + SeedLine(2, 50) + SeedLine(2, 50), 5,
                  "tick 50 is not after the previous row's tick 50"},
        TBadInput{"OneSeedTwiceOneFileAfterTheOther", Header + Good + Later + Header + Good, 5,
                  "tick 0 is not after the previous row's tick 100 (seed 7 again after the header "
                  "on line 4: two runs of one seed cannot be drawn together)"}),
    [](const testing::TestParamInfo<TBadInput>& Info) { return std::string(Info.param.Name); });

// ---- Habit shares, angles and the common ancestor ----

// Row with habit shares that differ from turn to turn and from region to region (where it holds
// beasts: the others stay 0, as MeasureWorld leaves them), and its common ancestor born at Mrca.
TStatisticsRow WithHabits(TStatisticsRow Row, std::optional<std::uint64_t> Mrca,
                          bool Known = true) {
    // Shares are filled in only for regions that hold beasts. Each set sums to 100 (50+12.5+37.5
    // and 0.25+99.75), and every value has at most two decimals, so it survives the CSV unchanged.
    TStatistics& S = Row.Stats;
    if (S.InGarden > 0)
        S.GardenHabit = {50, 0, 12.5, 0, 0, 37.5};
    // OnField() gives the open field's count. A region without beasts keeps its shares at zero.
    if (S.OnField() > 0)
        S.FieldHabit = {0.25, 99.75, 0, 0, 0, 0};
    S.HabitsKnown = Known;
    // Unknown habits override the shares set above, clearing both regions to zero whatever the
    // beasts.
    if (!Known)
        S.GardenHabit = S.FieldHabit = {};
    // An empty optional means the row has no common ancestor, which is distinct from an ancestor
    // born at tick 0.
    S.MrcaTick = Mrca;
    return Row;
}

// A file of today's read back: shares known or not, regions empty or not, a common ancestor or
// none, the ancestor's tick at 0 and at the row's tick.
TEST(ReadStatistics, ReadsBackTheHabitsAndTheCommonAncestor) {
    // The ancestor ticks cover 0, an ancestor born at the row's own tick (200 at tick 200), none
    // at all, and 2^64−1. The bad cases show that an ancestor after the row's tick is refused.
    // Unknown habits may still carry an ancestor tick, as at tick 400.
    const std::vector<TStatisticsRow> Rows{
        WithHabits(MakeRow(0, 20, 2), 0),
        WithHabits(MakeRow(100, 18, 0), 40),
        WithHabits(MakeRow(200, 5, 5), 200),
        WithHabits(MakeRow(300, 5, 2), std::nullopt),
        WithHabits(MakeRow(400, 5, 2), 300, false), // a history restored from an older world
        WithHabits(MakeRow(500, 5, 0), 300, false),
        WithHabits(MakeRow(600, 0, 0), std::nullopt),
        WithHabits(MakeRow(18446744073709551615u, 2147483647, 3), 18446744073709551615u),
    };
    // Read back in one piece, with the same checks as the first round-trip test.
    const TReadResult Result = ReadStatistics(CsvText(Rows));
    ASSERT_FALSE(Result.Error) << Result.Error->Line << ": " << Result.Error->Reason;
    ASSERT_EQ(Result.Rows.size(), Rows.size());
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        SCOPED_TRACE(I);
        ExpectSameRow(Result.Rows[I], Rows[I]);
    }
}

// Line without the columns after field_turn6, as versions before them wrote it.
std::string BeforeHabits(const std::string& Line) {
    // After 25 finds, End points one past the 25th comma. substr(0, End − 1) drops that comma and
    // everything after it, leaving the first 25 fields. The line must therefore hold at least 25
    // commas.
    std::size_t End = 0;
    for (int Comma = 0; Comma < 25; ++Comma)
        End = Line.find(',', End) + 1;
    return Line.substr(0, End - 1) + '\n';
}

// The rows of files written before the habit shares: their means as today, their habits unknown,
// no common ancestor; with condition columns, and put together with a file of today's.
TEST(ReadStatistics, ReadsFilesOfEarlierVersions) {
    // The old header has 25 columns. A header line switches the field count the reader expects for
    // the rows after it.
    const std::string OldHeader = std::string(StatisticsHeaderBeforeHabits) + '\n';
    // The first row sets its three means by hand. Together with the default means of the second,
    // this checks that old rows keep their means exactly.
    const TStatisticsRow First = MakeRow(0, 4, 1, 11.25, 22.5, 16.75), Second = MakeRow(10, 3, 0);
    const TStatisticsRow Third = WithHabits(MakeRow(20, 3, 1), 10);
    // Old header, two old rows, today's header, today's row: the format changes in the middle of
    // one file while the seed goes on with rising ticks 0, 10, 20.
    const std::string Old = OldHeader + BeforeHabits(StatisticsRow(First)) +
                            BeforeHabits(StatisticsRow(Second)) + Header + StatisticsRow(Third);
    TReadResult Result = ReadStatistics(Old);
    ASSERT_FALSE(Result.Error) << Result.Error->Line << ": " << Result.Error->Reason;
    ASSERT_EQ(Result.Rows.size(), 3u);
    const TStatisticsRow Written[] = {First, Second, Third};
    for (std::size_t I = 0; I < 3; ++I) {
        TStatisticsRow Expected = Written[I];
        // Only the two old rows are expected with HabitsKnown false; the third was written in
        // today's format and keeps its shares and ancestor.
        if (I != 2)
            Expected.Stats.HabitsKnown = false;
        ExpectSameRow(Result.Rows[I], Expected);
    }

    std::string Line = BeforeHabits(StatisticsRow(First));
    // Line.size() − 1 is the LF's position, so ",20" goes in as a 26th field just before the line
    // end, under the garden-radius column added to the old header.
    Line.insert(Line.size() - 1, ",20");
    Result = ReadStatistics(std::string(StatisticsHeaderBeforeHabits) + ",garden-radius\n" + Line);
    ASSERT_FALSE(Result.Error) << Result.Error->Line << ": " << Result.Error->Reason;
    ASSERT_EQ(Result.Rows.size(), 1u);
    EXPECT_FALSE(Result.Rows[0].Stats.HabitsKnown);
    // The value of the condition column is reached through ConditionsOf on the result, not through
    // the row itself.
    EXPECT_EQ(ConditionsOf(Result, 0).GardenRadius, 20);
}

// The angles in the comment back the tolerance cases below: 64.84 is accepted as within the
// rounding of the means, while 64.86 is refused.
const TStatisticsRow Known = WithHabits(MakeRow(200, 4, 1), 150); // angles 64.80 and 118.80
const TStatisticsRow KnownNoGarden = WithHabits(NoGarden, 150);
const TStatisticsRow KnownNoField = WithHabits(NoField, 150);
// GardenHabit1 25 directly follows the 25 older fields. FieldHabit1 = 25 + 6 = 31, GardenAngle =
// 31 + 6 = 37, FieldAngle 38, and Mrca 39, the last of the 40 fields.
constexpr std::size_t GardenHabit1 = 25, FieldHabit1 = 31, GardenAngle = 37, FieldAngle = 38,
                      Mrca = 39;
const std::string OldHeader = std::string(StatisticsHeaderBeforeHabits) + '\n';

// Known with Count fields from First on left empty.
std::string KnownWithEmpty(std::size_t First, std::size_t Count) {
    // Each WithField call strips the LF and puts it back, so the calls can be chained over a run
    // of consecutive columns.
    std::string Line = StatisticsRow(Known);
    for (std::size_t Column = First; Column < First + Count; ++Column)
        Line = WithField(Line, Column, "");
    return Line;
}

// The name prefix HabitCases lets this second instantiation share the GoodInput fixture without
// clashing with Cases. Emptying all twelve share columns, 25–36, at once is accepted, unlike
// emptying three or six of them. An old header may also follow a new one within one seed.
INSTANTIATE_TEST_SUITE_P(
    HabitCases, GoodInput,
    testing::Values(
        // 0.04 degrees from the means' 64.80: within what rounding them can make
        TGoodInput{"AngleWithinTheRoundingOfItsMeans",
                   Header + WithField(Known, GardenAngle, "64.84"),
                   {{7, 200}}},
        TGoodInput{"TwelveSharesEmpty", Header + KnownWithEmpty(GardenHabit1, 12), {{7, 200}}},
        TGoodInput{"OldFileAfterANewOne",
                   Header + Good + OldHeader + BeforeHabits(Later),
                   {{7, 0}, {7, 100}}}),
    [](const testing::TestParamInfo<TGoodInput>& Info) { return std::string(Info.param.Name); });

// HalfTheSharesOfARegionEmpty empties columns 28–30, and the reason names the first of them,
// garden_habit4. Emptying only the field's six shares while the garden keeps its own is refused
// too. A 25-field row under today's header, or a 40-field row under the old one, is refused by its
// field count alone.
INSTANTIATE_TEST_SUITE_P(
    HabitCases, BadInput,
    testing::Values(
        TBadInput{"ShareAboveAHundred", Header + WithField(Known, GardenHabit1, "100.01"), 2,
                  "garden_habit1 '100.01' is out of range"},
        TBadInput{"ShareNegative", Header + WithField(Known, FieldHabit1 + 1, "-1.00"), 2,
                  "field_habit2 '-1.00' is out of range"},
        TBadInput{"ShareNotANumber", Header + WithField(Known, GardenHabit1 + 2, "1e2"), 2,
                  "garden_habit3 '1e2' is not a decimal number"},
        TBadInput{"HalfTheSharesOfARegionEmpty", Header + KnownWithEmpty(GardenHabit1 + 3, 3), 2,
                  "garden_habit4 is empty, but its region holds beasts"},
        TBadInput{"ARegionWithBeastsWithoutSharesBesideOneWithThem",
                  Header + KnownWithEmpty(FieldHabit1, 6), 2,
                  "field_habit1 is empty, but its region holds beasts"},
        TBadInput{"ShareWithoutBeasts", Header + WithField(KnownNoGarden, GardenHabit1, "0.00"), 2,
                  "garden_habit1 must be empty: its region holds no beast"},
        TBadInput{"AngleNotFittingItsMeans", Header + WithField(Known, GardenAngle, "64.86"), 2,
                  "garden_angle '64.86' does not fit the turn means of its region, which give "
                  "64.80"},
        TBadInput{"AngleNegative", Header + WithField(Known, FieldAngle, "-1.00"), 2,
                  "field_angle '-1.00' is out of range"},
        TBadInput{"AngleNotANumber", Header + WithField(Known, FieldAngle, "118.8x"), 2,
                  "field_angle '118.8x' is not a decimal number"},
        TBadInput{"AngleEmptyWithBeasts", Header + WithField(Known, FieldAngle, ""), 2,
                  "field_angle is empty, but its region holds beasts"},
        TBadInput{"AngleWithoutBeasts", Header + WithField(KnownNoField, FieldAngle, "118.80"), 2,
                  "field_angle must be empty: its region holds no beast"},
        TBadInput{"MrcaAfterTheTick", Header + WithField(Known, Mrca, "201"), 2,
                  "mrca_tick 201 is after the row's tick 200"},
        TBadInput{"MrcaNotWhole", Header + WithField(Known, Mrca, "1.5"), 2,
                  "mrca_tick '1.5' is not a whole number"},
        TBadInput{"MrcaNegative", Header + WithField(Known, Mrca, "-1"), 2,
                  "mrca_tick '-1' is not a whole number"},
        TBadInput{"MrcaInAnEmptyWorld", Header + WithField(WithHabits(Nobody, {}), Mrca, "0"), 2,
                  "mrca_tick must be empty: population is 0"},
        TBadInput{"OldRowUnderTodaysHeader", Header + BeforeHabits(StatisticsRow(Known)), 2,
                  "has 25 fields, expected 40"},
        TBadInput{"TodaysRowUnderAnOldHeader", OldHeader + StatisticsRow(Known), 2,
                  "has 40 fields, expected 25"},
        TBadInput{"HeaderCutAfterTheTurns",
                  std::string(StatisticsHeaderBeforeHabits) + ",garden_habit1\n", 1,
                  "not the statistics CSV of wimmelfeld-run..."}),
    [](const testing::TestParamInfo<TBadInput>& Info) { return std::string(Info.param.Name); });

// ---- Condition columns ----

// Conditions with the garden's radius R and the mutation step M.
TConditions Radius(int R, int M = MutationStep) {
    // Only these two conditions are set; every other member keeps its default. The cases below
    // expect those defaults to read back as radius 49 and step 1.
    TConditions Conditions;
    Conditions.GardenRadius = R;
    Conditions.MutationStep = M;
    return Conditions;
}

// A run's rows as the runner writes them under its conditions.
struct TRunRows {
    std::uint32_t Seed;
    // Each entry pairs a row's tick with the conditions in force for that row, so conditions can
    // change partway through a run.
    std::vector<std::pair<std::uint64_t, TConditions>> Ticks; // each row's tick and conditions
};

// The runs after one header, whose condition columns are those that the runs differ in from
// the defaults (TConditionColumns, the runner's own writer).
std::string ConditionCsv(const std::vector<TRunRows>& Runs) {
    // Flattens the runs into two parallel vectors, one row and one set of conditions per tick, in
    // run order. Every row has four beasts with one in the garden.
    std::vector<TStatisticsRow> Rows;
    std::vector<TConditions> Conditions;
    for (const TRunRows& Run : Runs)
        for (const auto& [Tick, InForce] : Run.Ticks) {
            Rows.push_back(WithSeed(MakeRow(Tick, 4, 1), Run.Seed));
            Conditions.push_back(InForce);
        }
    // CsvText writes the header with condition columns and each row with the values for its
    // position in Conditions.
    return CsvText(Rows, Conditions);
}

// Ticks 0 and 100 under Conditions.
std::vector<std::pair<std::uint64_t, TConditions>> TwoRows(const TConditions& Conditions) {
    // Ticks 0 and 100 under the same conditions: the smallest run whose tick rises.
    return {{0, Conditions}, {100, Conditions}};
}

// What a stretch of the rows holds, for comparison.
struct TStretchSeen {
    // A stretch is summed up by four values: its first row, whether a run starts there, and the
    // two conditions the cases vary.
    std::size_t FirstRow;
    bool RunStart;
    int GardenRadius, MutationStep;
    // The defaulted comparison, a C++20 feature, compares all four members, so the vector
    // comparison below checks every stretch in full.
    bool operator==(const TStretchSeen&) const = default;
};

// GoogleTest uses this to print both vectors of stretches readably when they differ.
std::ostream& operator<<(std::ostream& Stream, const TStretchSeen& S) {
    return Stream << "{row " << S.FirstRow << (S.RunStart ? " run" : "") << " radius "
                  << S.GardenRadius << " step " << S.MutationStep << "}";
}

struct TConditionInput {
    const char* Name;
    std::string Text;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> SeedsAndTicks;
    // The expected stretches, listed in row order.
    std::vector<TStretchSeen> Stretches;
};

void PrintTo(const TConditionInput& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class ConditionInput : public testing::TestWithParam<TConditionInput> {};

// Checks three things: the rows read, the stretches found, and the conditions that ConditionsOf
// reports for each row.
TEST_P(ConditionInput, KeepsEachRowsConditionsAndWhereRunsStart) {
    const TConditionInput& Case = GetParam();
    const TReadResult Result = ReadStatistics(Case.Text);
    ASSERT_FALSE(Result.Error) << Result.Error->Line << ": " << Result.Error->Reason;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> Read;
    for (const TStatisticsRow& Row : Result.Rows)
        Read.emplace_back(Row.Seed, Row.Tick);
    EXPECT_EQ(Read, Case.SeedsAndTicks);
    std::vector<TStretchSeen> Stretches;
    for (const TConditionStretch& S : Result.Stretches)
        Stretches.push_back(
            {S.FirstRow, S.RunStart, S.Conditions.GardenRadius, S.Conditions.MutationStep});
    EXPECT_EQ(Stretches, Case.Stretches);
    // Every row's conditions: its stretch's; the conditions without a column at their defaults.
    for (std::size_t I = 0; I < Result.Rows.size(); ++I) {
        // Walks forward to the last stretch whose FirstRow is at most I. This needs the stretches
        // sorted by FirstRow, with the first starting at row 0, as every expected list below does.
        // Example: for stretches at rows 0, 2 and 4, row 3 ends at S = 1.
        std::size_t S = 0;
        while (S + 1 < Result.Stretches.size() && Result.Stretches[S + 1].FirstRow <= I)
            ++S;
        EXPECT_EQ(ConditionsOf(Result, I), Result.Stretches[S].Conditions) << I;
        // No case writes a food-energy column, so every row must report the FoodEnergy default.
        EXPECT_EQ(ConditionsOf(Result, I).FoodEnergy, FoodEnergy) << I;
    }
}

// Default-constructed conditions stand for a run that leaves every condition unchanged.
const TConditions Defaults;

// A stretch starts with every new run (a header, another seed, or a tick going back) and with any
// change of conditions within a run. In ChangeDuringARun the radius goes from 20 to 30 at row 2
// (tick 200), which starts a stretch with RunStart false. Row 4 goes back to tick 0 and so opens a
// run at row 4 under the same radius 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionInput,
    testing::Values(
        // today's files: a stretch of the defaults for each seed
        TConditionInput{"NoConditionColumns",
                        Header + SeedLine(9, 0) + SeedLine(9, 10) + Header + SeedLine(4, 0),
                        {{9, 0}, {9, 10}, {4, 0}},
                        {{0, true, 49, 1}, {2, true, 49, 1}}},
        TConditionInput{"OneColumn",
                        ConditionCsv({{3, TwoRows(Radius(20))}}),
                        {{3, 0}, {3, 100}},
                        {{0, true, 20, 1}}},
        // a sweep's rows for the same seeds, by seed or by combination; each row has both
        // columns, and the values at the ends of their ranges
        TConditionInput{"SweepBySeed",
                        ConditionCsv({{1, TwoRows(Radius(0, 100))},
                                      {1, TwoRows(Radius(80, 0))},
                                      {2, TwoRows(Radius(0, 100))},
                                      {2, TwoRows(Radius(80, 0))}}),
                        {{1, 0}, {1, 100}, {1, 0}, {1, 100}, {2, 0}, {2, 100}, {2, 0}, {2, 100}},
                        {{0, true, 0, 100}, {2, true, 80, 0}, {4, true, 0, 100}, {6, true, 80, 0}}},
        TConditionInput{"SweepByCombination",
                        ConditionCsv({{1, TwoRows(Radius(20))},
                                      {2, TwoRows(Radius(20))},
                                      {1, TwoRows(Radius(80))},
                                      {2, TwoRows(Radius(80))}}),
                        {{1, 0}, {1, 100}, {2, 0}, {2, 100}, {1, 0}, {1, 100}, {2, 0}, {2, 100}},
                        {{0, true, 20, 1}, {2, true, 20, 1}, {4, true, 80, 1}, {6, true, 80, 1}}},
        // a change after tick 100 goes on with the run; the next run starts under the changed
        // conditions, and is still a run of its own: its tick goes back
        TConditionInput{
            "ChangeDuringARun",
            ConditionCsv(
                {{5, {{0, Radius(20)}, {100, Radius(20)}, {200, Radius(30)}, {300, Radius(30)}}},
                 {5, TwoRows(Radius(30))}}),
            {{5, 0}, {5, 100}, {5, 200}, {5, 300}, {5, 0}, {5, 100}},
            {{0, true, 20, 1}, {2, false, 30, 1}, {4, true, 30, 1}}},
        // runs written one after the other: one at the defaults, without the column, then two
        // with it (a shell loop over the runner's --set)
        TConditionInput{"HeadersWithOtherColumns",
                        Header + SeedLine(1, 0) + SeedLine(1, 10) +
                            ConditionCsv({{1, TwoRows(Radius(20))}}) +
                            ConditionCsv({{1, TwoRows(Radius(80, 0))}}),
                        {{1, 0}, {1, 10}, {1, 0}, {1, 100}, {1, 0}, {1, 100}},
                        {{0, true, 49, 1}, {2, true, 20, 1}, {4, true, 80, 0}}},
        TConditionInput{"ColumnsAtTheirDefaultsInSomeRuns",
                        ConditionCsv({{1, TwoRows(Defaults)}, {1, TwoRows(Radius(20))}}),
                        {{1, 0}, {1, 100}, {1, 0}, {1, 100}},
                        {{0, true, 49, 1}, {2, true, 20, 1}}}),
    [](const testing::TestParamInfo<TConditionInput>& Info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names; all the case
        // names here are such words.
        return std::string(Info.param.Name);
    });

// A row of the garden's radius and the mutation step whose condition fields are Values.
std::string ConditionLine(const std::string& Values, std::uint32_t Seed = 7,
                          std::uint64_t Tick = 0) {
    // Builds a today's row, takes off its LF and appends the condition fields as given. Values
    // passed in with a wrong number of commas therefore give rows with a wrong field count.
    std::string Line = StatisticsRow(WithSeed(MakeRow(Tick, 4, 1), Seed));
    Line.pop_back();
    return Line + ',' + Values + '\n';
}
// 40 statistics fields plus 2 condition columns: every row under this header needs 42 fields.
const std::string RadiusAndStep = std::string(StatisticsHeader) + ",garden-radius,mutation-step\n";
const std::string WithGardenX = std::string(StatisticsHeader) + ",garden-x\n";

INSTANTIATE_TEST_SUITE_P(
    ConditionCases, BadInput,
    testing::Values(
        TBadInput{"UnknownCondition", std::string(StatisticsHeader) + ",garden-radios\n", 1,
                  "column 'garden-radios' is no condition of wimmelfeld-run (the nearest is "
                  "garden-radius)"},
        TBadInput{"StatisticsColumnAgain", std::string(StatisticsHeader) + ",seed\n", 1,
                  "column 'seed' is no condition of wimmelfeld-run..."},
        TBadInput{"EmptyColumnName", std::string(StatisticsHeader) + ",garden-radius,\n", 1,
                  "empty column name after the statistics columns"},
        TBadInput{"ConditionTwice",
                  std::string(StatisticsHeader) + ",garden-radius,garden-radius\n", 1,
                  "condition column garden-radius appears twice"},
        TBadInput{"ConditionsOutOfOrder",
                  std::string(StatisticsHeader) + ",mutation-step,garden-radius\n", 1,
                  "condition column garden-radius comes after mutation-step, not in the order in "
                  "which wimmelfeld-run writes them (that of its --conditions)"},
        TBadInput{"BadColumnsInALaterHeader",
                  Header + Good + std::string(StatisticsHeader) + ",garden-radius,x\n", 3,
                  "column 'x' is no condition of wimmelfeld-run (the nearest is garden-x)"},
        TBadInput{"ValueMissing", RadiusAndStep + ConditionLine("20"), 2,
                  "has 41 fields, expected 42"},
        TBadInput{"ValueTooMany", RadiusAndStep + ConditionLine("20,1,1"), 2,
                  "has 43 fields, expected 42"},
        TBadInput{"RowOfTodayUnderConditionColumns", RadiusAndStep + Good, 2,
                  "has 40 fields, expected 42"},
        TBadInput{"ValueEmpty", RadiusAndStep + ConditionLine(",1"), 2, "garden-radius is empty"},
        TBadInput{"ValueNotWhole", RadiusAndStep + ConditionLine("20,1.5"), 2,
                  "mutation-step '1.5' is not a whole number"},
        TBadInput{"ValueWithSign", RadiusAndStep + ConditionLine("+20,1"), 2,
                  "garden-radius '+20' is not a whole number"},
        TBadInput{"ValueAboveItsRange", RadiusAndStep + ConditionLine("300,1"), 2,
                  "garden-radius '300' is out of range (0 to 299)"},
        TBadInput{"ValueBelowItsRange", RadiusAndStep + ConditionLine("20,-1"), 2,
                  "mutation-step '-1' is out of range (0 to 100)"},
        TBadInput{"ValueBeyondAnyInteger", RadiusAndStep + ConditionLine("99999999999999999999,1"),
                  2, "garden-radius '99999999999999999999' is out of range (0 to 299)"},
        TBadInput{"ValueBelowOneWhereOneIsTheLeast",
                  std::string(StatisticsHeader) + ",max-energy\n" + ConditionLine("0"), 2,
                  "max-energy '0' is out of range (1 to 1000000)"},
        // the garden at column 10 with the default radius 49 would stick out of the field
        TBadInput{"GardenOutsideTheField", WithGardenX + ConditionLine("10"), 2, "garden-x 10..."},
        TBadInput{"GardenLeavingTheFieldByAChange",
                  WithGardenX + ConditionLine("100") + ConditionLine("10", 7, 100), 3,
                  "garden-x 10..."},
        TBadInput{"RunComingBack",
                  RadiusAndStep + ConditionLine("20,1", 1) + ConditionLine("80,1", 1) +
                      ConditionLine("20,1", 1),
                  4,
                  "seed 1 under garden-radius 20 comes back after rows of other runs (its last "
                  "row was line 2): each run's rows must come together"},
        TBadInput{"RunOfTheDefaultsComingBack",
                  RadiusAndStep + ConditionLine("49,1", 1) + ConditionLine("49,0", 1) +
                      ConditionLine("49,1", 1),
                  4,
                  "seed 1 under the default conditions comes back after rows of other runs (its "
                  "last row was line 2): each run's rows must come together"},
        TBadInput{"SameRunAgainAfterAHeader",
                  RadiusAndStep + ConditionLine("20,1", 1, 0) + ConditionLine("20,1", 1, 100) +
                      RadiusAndStep + ConditionLine("20,1", 1, 0),
                  5,
                  "tick 0 is not after the previous row's tick 100 (seed 1 again after the header "
                  "on line 4: two runs of one seed under the same conditions cannot be drawn "
                  "together)"}),
    [](const testing::TestParamInfo<TBadInput>& Info) { return std::string(Info.param.Name); });

// Text read in pieces of Size bytes, as the plotter reads a pipe.
TReadResult ReadInPieces(std::string_view Text, std::size_t Size,
                         std::uint64_t MaxSize = MaxInputSize) {
    // Read is fed pieces of Size bytes until the text runs out or Read returns false; Finish then
    // gives the result. string_view's substr clamps its count, so the last piece may be shorter
    // than Size.
    TStatisticsReader Reader(MaxSize);
    for (std::size_t At = 0; At < Text.size() && Reader.Read(Text.substr(At, Size)); At += Size) {
    }
    return Reader.Finish();
}

// Wherever the pieces end (within a CRLF, a field, a repeated header, an over-long line), the
// rows and the fault are those of the text read whole.
TEST(StatisticsReader, ReadsPiecesCutAnywhereAsOneText) {
    // Size 1 splits the CRLF header between its two bytes. Cutting off the final LF checks that
    // the last row still counts when it arrives in pieces without a line end.
    const std::string Good3 = SeedLine(3, 0) + SeedLine(3, 100) + CrLfHeader + SeedLine(1, 0);
    // The flag says whether reading the text whole succeeds. The pieced reads must match it, and
    // in that case give the same rows; otherwise they must give the same line and reason.
    const std::vector<std::pair<std::string, bool>> Texts{
        {Header + Good3.substr(0, Good3.size() - 1), true}, // no LF at the end
        {Header + Good + Later + WithField(Both, 2, "x") + Later, false},
        {Header + Good + std::string(MaxLineSize + 1, '7') + "\n" + Later, false},
        {ConditionCsv({{1, TwoRows(Radius(20))}, {1, TwoRows(Radius(80))}}) + Header + Good, true},
    };
    for (const auto& [Text, Readable] : Texts) {
        const TReadResult Whole = ReadStatistics(Text);
        ASSERT_EQ(!Whole.Error, Readable);
        // The sizes run from single bytes up to 1000, so piece borders land inside fields, line
        // ends and headers, and beyond the longest line.
        for (const std::size_t Size : {1, 2, 3, 5, 64, 1000}) {
            SCOPED_TRACE(Size);
            const TReadResult Read = ReadInPieces(Text, Size);
            ASSERT_EQ(!Read.Error, Readable);
            // For refused texts, only the line and the reason need to match; no rows are compared.
            if (!Readable) {
                EXPECT_EQ(Read.Error->Line, Whole.Error->Line);
                EXPECT_EQ(Read.Error->Reason, Whole.Error->Reason);
                continue;
            }
            ASSERT_EQ(Read.Rows.size(), Whole.Rows.size());
            for (std::size_t I = 0; I < Read.Rows.size(); ++I)
                ExpectSameRow(Read.Rows[I], Whole.Rows[I]);
        }
    }
}

// MaxSize bytes are read, one more is refused as a whole: after the lines before the limit,
// so that a fault there is still the one named.
TEST(StatisticsReader, RefusesInputBeyondItsLimit) {
    // Three rows, with the limit set at the text's exact size and at one byte less, fed in pieces
    // of 1 byte, 7 bytes and the whole text.
    const std::string Text = Header + Good + Later;
    for (const std::size_t Size : {std::size_t(1), std::size_t(7), Text.size()}) {
        SCOPED_TRACE(Size);
        const TReadResult Within = ReadInPieces(Text, Size, Text.size());
        ASSERT_FALSE(Within.Error) << Within.Error->Reason;
        EXPECT_EQ(Within.Rows.size(), 2u);
        const TReadResult Beyond = ReadInPieces(Text, Size, Text.size() - 1);
        ASSERT_TRUE(Beyond.Error);
        EXPECT_EQ(Beyond.Error->Line, 0u);
        EXPECT_EQ(Beyond.Error->Reason,
                  "larger than " + std::to_string(Text.size() - 1) +
                      " bytes, more than wimmelfeld-plot reads (let wimmelfeld-run write fewer "
                      "rows, with a larger --every)");
        EXPECT_TRUE(Beyond.Rows.empty());
    }
    const std::string Bad = WithField(Both, 2, "x");
    const TReadResult Fault = ReadInPieces(Header + Bad + Later, 1000, Header.size() + Bad.size());
    ASSERT_TRUE(Fault.Error);
    EXPECT_EQ(Fault.Error->Line, 2u);
    EXPECT_EQ(Fault.Error->Reason, "population 'x' is not a whole number");
}

// ---- What other programs make of the runner's CSV ----

// Every field of Line (without its line end) in double quotes, as R's write.csv writes them.
std::string Quoted(const std::string& Line) {
    // Opens with a quote, turns each comma into quote-comma-quote and the LF into quote-LF.
    // Example: "a,,b\n" becomes "\"a\",\"\",\"b\"\n", so an empty field becomes two quotes. Line
    // must end in LF or the last field is left unclosed.
    std::string Text = "\"";
    for (const char C : Line)
        Text += C == ','    ? std::string("\",\"")
                : C == '\n' ? std::string("\"\n")
                            : std::string(1, C);
    return Text;
}

// Line with its line end written as Windows writes it.
std::string WithCrLf(std::string Line) {
    // Expects Line to end in a single LF, which is replaced by CRLF.
    Line.pop_back();
    return Line + "\r\n";
}

// Line with every empty field written as Missing.
std::string EmptyAs(std::string Line, const std::string& Missing) {
    // Splits on commas. For the last field, substr with npos takes the rest of the line. Example:
    // "1,,2\n" with "NA" gives "1,NA,2\n".
    Line.pop_back();
    std::string Text;
    std::size_t Start = 0;
    for (;;) {
        const std::size_t Comma = Line.find(',', Start);
        const std::string Field =
            Line.substr(Start, Comma == std::string::npos ? Comma : Comma - Start);
        Text += Field.empty() ? Missing : Field;
        if (Comma == std::string::npos)
            return Text + '\n';
        Text += ',';
        Start = Comma + 1;
    }
}

// The empty garden leaves blank garden cells for the NA and NaN cases to fill. The tick 300000 and
// the ancestor tick 262562 are whole numbers written exactly as 3e+05 and 2.62562E5.
const TStatisticsRow Ancestor = WithHabits(MakeRow(300000, 5, 0), 262562); // empty garden cells

struct TForeignInput {
    const char* Name;
    // Each variant is meant to read back as exactly this one row.
    std::string Text; // the same rows as the runner's Header + StatisticsRow(Ancestor)
};

void PrintTo(const TForeignInput& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class ForeignInput : public testing::TestWithParam<TForeignInput> {};

TEST_P(ForeignInput, ReadsAsTheRunnersOwnRows) {
    // Each foreign variant must give one row equal, field for field, to Ancestor.
    const TReadResult Result = ReadStatistics(GetParam().Text);
    ASSERT_FALSE(Result.Error) << Result.Error->Line << ": " << Result.Error->Reason;
    ASSERT_EQ(Result.Rows.size(), 1u);
    ExpectSameRow(Result.Rows[0], Ancestor);
}

// Whole-number columns accept trailing decimal zeros and exponent forms. Empty cells may come as
// NA, nan or NaN. Quotes may enclose the header, every field, or a header with a CRLF end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignInput,
    testing::Values(
        // pandas holds a column with empty cells as floating point
        TForeignInput{"WholeNumbersWithDecimalZeros",
                      Header +
                          WithField(WithField(WithField(StatisticsRow(Ancestor), Mrca, "262562.0"),
                                              1, "300000.00"),
                                    2, "5.0")},
        // R writes a round number in its exponent form when that is shorter
        TForeignInput{
            "WholeNumbersWithExponents",
            Header + WithField(WithField(StatisticsRow(Ancestor), 1, "3e+05"), Mrca, "2.62562E5")},
        TForeignInput{"EmptyCellsAsNA", Header + EmptyAs(StatisticsRow(Ancestor), "NA")},
        TForeignInput{"EmptyCellsAsNan", Header + EmptyAs(StatisticsRow(Ancestor), "nan")},
        TForeignInput{"EmptyCellsAsNaN", Header + EmptyAs(StatisticsRow(Ancestor), "NaN")},
        TForeignInput{"QuotedHeader", Quoted(Header) + StatisticsRow(Ancestor)},
        TForeignInput{"QuotedEverything", Quoted(Header) + Quoted(StatisticsRow(Ancestor))},
        TForeignInput{"QuotedWithCrLf", WithCrLf(Quoted(Header)) + StatisticsRow(Ancestor)}),
    [](const testing::TestParamInfo<TForeignInput>& Info) { return std::string(Info.param.Name); });

// A whole number must have digits before any point, nothing but zeros after it, and an exponent
// that leaves it whole and in range. NA counts as empty, so it is refused where a value is
// required. Quoting must be closed, must end at the field's end, must not hold commas or quotes,
// and must not appear inside an unquoted field.
INSTANTIATE_TEST_SUITE_P(
    ForeignCases, BadInput,
    testing::Values(
        TBadInput{"WholeNumberWithOtherDecimals", Header + WithField(Known, Mrca, "150.01"), 2,
                  "mrca_tick '150.01' is not a whole number"},
        TBadInput{"WholeNumberWithAPointOnly", Header + WithField(Known, Mrca, "150."), 2,
                  "mrca_tick '150.' is not a whole number"},
        TBadInput{"DecimalZerosAlone", Header + WithField(Known, 2, ".0"), 2,
                  "population '.0' is not a whole number"},
        TBadInput{"ExponentNotWhole", Header + WithField(Known, Mrca, "1.55e+01"), 2,
                  "mrca_tick '1.55e+01' is not a whole number"},
        TBadInput{"ExponentBeyond64Bits", Header + WithField(Known, 1, "2e+19"), 2,
                  "tick '2e+19' is out of range (0 to 18446744073709551615)"},
        TBadInput{"ExponentWithoutDigits", Header + WithField(Known, 2, "e5"), 2,
                  "population 'e5' is not a whole number"},
        TBadInput{"ExponentCut", Header + WithField(Known, 2, "4e"), 2,
                  "population '4e' is not a whole number"},
        TBadInput{"NAWhereBeastsAre", Header + WithField(Known, 2, "NA"), 2, "population is empty"},
        TBadInput{"NAInAMean", Header + WithField(Known, Turn1, "NA"), 2,
                  "turn1 is empty, but its region holds beasts"},
        TBadInput{"QuotedFieldWithAComma", Header + WithField(Known, 2, "\"4,0\""), 2,
                  "quoted field '4,0' holds a comma or a quote, which no field of wimmelfeld-run "
                  "does"},
        TBadInput{"QuotedFieldWithAQuote", Header + WithField(Known, 2, "\"4\"\"\""), 2,
                  "quoted field '4\"\"' holds a comma or a quote, which no field of "
                  "wimmelfeld-run does"},
        TBadInput{"QuoteNotClosed", Header + WithField(Known, 2, "\"4"), 2,
                  "a quoted field has no closing quote"},
        TBadInput{"TextAfterTheClosingQuote", Header + WithField(Known, 2, "\"4\"0"), 2,
                  "text after the closing quote of a field"},
        TBadInput{"QuoteInsideAField", Header + WithField(Known, 2, "4\""), 2,
                  "field '4\"' holds a quote without being quoted"},
        TBadInput{"QuotedHeaderOfAnotherFile", "\"seed\",\"tick\"\n", 1,
                  "not the statistics CSV..."}),
    [](const testing::TestParamInfo<TBadInput>& Info) { return std::string(Info.param.Name); });

// ---- A last row cut off (a run stopped while writing it) ----

struct TCutInput {
    const char* Name;
    std::string Text;
    // The line number of the skipped last line.
    std::size_t Line; // of the line skipped
    std::string Reason;
};

void PrintTo(const TCutInput& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class CutInput : public testing::TestWithParam<TCutInput> {};

// The last line, cut off without a line end, is skipped rather than refused. The rows before it
// stay, the last kept row is Later at tick 100, and Skipped reports the cut line and why.
TEST_P(CutInput, SkipsTheCutLastLineAndKeepsTheRowsBefore) {
    const TCutInput& Case = GetParam();
    const TReadResult Result = ReadStatistics(Case.Text);
    ASSERT_FALSE(Result.Error) << Result.Error->Line << ": " << Result.Error->Reason;
    ASSERT_EQ(Result.Rows.size(), 2u);
    EXPECT_EQ(Result.Rows[1].Tick, 100u);
    ASSERT_TRUE(Result.Skipped);
    EXPECT_EQ(Result.Skipped->Line, Case.Line);
    EXPECT_EQ(Result.Skipped->Reason, Case.Reason);
}

// substr(0, 18) cuts Known's row inside its seventh field, hence "has 7 fields". A lone CR at the
// end still counts as a cut line. A complete-looking last line whose tick goes back from 100 to 0
// is skipped too.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutInput,
    testing::Values(
        TCutInput{"InItsSeventhField", Header + Good + Later + StatisticsRow(Known).substr(0, 18),
                  4, "has 7 fields, expected 40"},
        TCutInput{"InItsFirstField", Header + Good + Later + "7", 4, "has 1 fields, expected 40"},
        TCutInput{"AfterACarriageReturn",
                  Header + Good + Later + StatisticsRow(Known).substr(0, 18) + "\r", 4,
                  "has 7 fields, expected 40"},
        TCutInput{"ItsTickGoingBack", Header + Good + Later + Good.substr(0, Good.size() - 1), 4,
                  "tick 0 is not after the previous row's tick 100"}),
    [](const testing::TestParamInfo<TCutInput>& Info) { return std::string(Info.param.Name); });

// A last row that is complete is kept whether or not it ends in an LF, and nothing is reported as
// skipped.
TEST(ReadStatistics, SkipsNothingOfAFileThatEndsInAWholeRow) {
    for (const std::string& Text :
         {Header + Good + Later, Header + Good + Later.substr(0, Later.size() - 1)}) {
        const TReadResult Result = ReadStatistics(Text);
        ASSERT_FALSE(Result.Error) << Result.Error->Reason;
        EXPECT_EQ(Result.Rows.size(), 2u);
        EXPECT_FALSE(Result.Skipped);
    }
}

// A cut row followed by a line end and more rows is refused at its own line, 3. A header cut to 30
// bytes is refused as not the statistics CSV rather than skipped.
INSTANTIATE_TEST_SUITE_P(
    CutCases, BadInput,
    testing::Values(
        // a cut row with a line end after it is no last line cut off: rows were appended to it
        TBadInput{"CutRowInTheMiddle",
                  Header + Good + StatisticsRow(Known).substr(0, 18) + "\n" + Later, 3,
                  "has 7 fields, expected 40"},
        TBadInput{"CutHeader", std::string(StatisticsHeader).substr(0, 30), 1,
                  "not the statistics CSV..."}),
    [](const testing::TestParamInfo<TBadInput>& Info) { return std::string(Info.param.Name); });

// ---- The rows as the reader holds them ----

// Every row comes back double for double: those whose values the CSV's two decimals give
// (held as hundredths), and those of another program's with more decimals or of values beyond
// the hundredths' range (held whole), across the store's chunks.
TEST(CompactRows, GiveBackEveryRowAsItWasPutIn) {
    // Eight rows in all: these five and three more added below, which are stored with more
    // decimals or larger values than two decimals allow.
    std::vector<TStatisticsRow> Rows{
        WithHabits(MakeRow(0, 20, 2, 11.25, 22.5, 16.75), 0),
        WithHabits(MakeRow(100, 18, 0), std::nullopt),
        WithHabits(MakeRow(200, 5, 2), 150, false),
        MakeRow(300, 0, 0),
        MakeRow(18446744073709551615u, 2147483647, 3),
    };
    // 10.125 is exact in binary, yet needs three decimals.
    TStatisticsRow Decimals = MakeRow(400, 4, 1, 10.125); // three decimals
    Decimals.Stats.TurnMean[2] = 33.333;
    Rows.push_back(Decimals);
    TStatisticsRow Large = MakeRow(500, 4, 1);
    // Times 100 this is 214748364650 hundredths, well beyond 2^32 = 4294967296.
    Large.Stats.GenerationMean = 2147483646.5; // beyond 32 bits of hundredths
    Large.Stats.MrcaTick = 17;
    Rows.push_back(Large);
    TStatisticsRow Small = MakeRow(600, 4, 1);
    Small.Stats.EnergyMean = 0.07; // 7 hundredths, not exactly 0.07 as a double
    Rows.push_back(Small);
    TCompactRows Store;
    for (std::size_t I = 0; I < 70000; ++I)
        Store.push_back(Rows[I % Rows.size()]);
    ASSERT_EQ(Store.size(), 70000u);
    // Index 0 and indices 5–7, where the three extra rows first appear, are checked alongside the
    // adjacent pair 32767 and 32768 and the last index. Example: 32767 % 8 = 7 and 69999 % 8 = 7
    // both map to the 0.07 row, while 32768 % 8 = 0 maps to the first row.
    for (const std::size_t I : {std::size_t(0), std::size_t(5), std::size_t(6), std::size_t(7),
                                std::size_t(32767), std::size_t(32768), std::size_t(69999)}) {
        SCOPED_TRACE(I);
        ExpectSameRow(Store[I], Rows[I % Rows.size()]);
        // TickAt must give the same tick as the full row at that index.
        EXPECT_EQ(Store.TickAt(I), Rows[I % Rows.size()].Tick);
    }
}

} // namespace
} // namespace wimmelfeld::plot::test

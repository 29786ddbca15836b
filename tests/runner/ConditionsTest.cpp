// The conditions of a run on the command line: defaults that change no byte, a change during a
// run against a saved world carried on under new conditions, the grid of --vary against its
// combinations run one by one, blocks of a sweep, each run's files, and --conditions.
#include "Conditions.h"
#include "RunnerTestSupport.h"
#include "StatisticsCsv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>

namespace wimmelfeld::runner::test {
namespace {

using TArgs = std::vector<std::string>;

TArgs Joined(TArgs Args, const TArgs& More) {
    Args.insert(Args.end(), More.begin(), More.end());
    return Args;
}

// Args with "@NAME" replaced by the file NAME in Dir.
TArgs InDir(const TArgs& Args, const TScratchDir& Dir) {
    TArgs Result;
    for (const std::string& A : Args)
        Result.push_back(A.starts_with('@') ? Dir / A.substr(1) : A);
    return Result;
}

TRunResult RunOk(const TArgs& Args) {
    TRunResult Result = RunBinary(Args);
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    return Result;
}

// ---- Defaults ----

class DefaultConditions : public testing::TestWithParam<TArgs> {};

// Conditions given at their defaults are no conditions: the same bytes as a run without them,
// no columns added.
TEST_P(DefaultConditions, WriteThePlainRunsBytes) {
    const TArgs Plain{"--seed", "9", "--ticks", "1200", "--every", "400"};
    const TRunResult Expected = RunOk(Plain);
    ASSERT_TRUE(Expected.Out.starts_with(std::string(StatisticsHeader) + '\n'));
    EXPECT_EQ(RunOk(Joined(Plain, GetParam())).Out, Expected.Out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultConditions,
    testing::Values(TArgs{"--set", "food-energy=40"},
                    TArgs{"--set", "garden-x=100,garden-radius=49,showers=16000,seed-beasts=20"},
                    TArgs{"--vary", "garden-radius=49"},
                    TArgs{"--change", "600:food-energy=40,mutation-step=1"},
                    TArgs{"--change", "0:step-cost=1", "--change", "1200:max-energy=1500"},
                    TArgs{"--runs", "1"}));

// Without --vary a file name keeps "{vary}" as it is, as it did before the option existed.
TEST(DefaultConditions, LeaveTheCombinationPlaceholderAlone) {
    TScratchDir Dir;
    RunOk({"--seed", "4", "--ticks", "10", "--table", Dir / "{vary}-{seed}.csv"});
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"{vary}-4.csv"});
}

// ---- --set reaches the new world ----

struct TNewWorldCase {
    std::string Set;
    std::size_t Field; // of the tick-0 row
    std::string Value;
};

void PrintTo(const TNewWorldCase& Case, std::ostream* Stream) {
    *Stream << Case.Set;
}

class SetConditions : public testing::TestWithParam<TNewWorldCase> {};

// --set comes before the new world is made, so that its conditions make it.
TEST_P(SetConditions, MakeTheNewWorld) {
    const TNewWorldCase& Case = GetParam();
    const TRunResult Run = RunOk({"--seed", "3", "--ticks", "0", "--set", Case.Set});
    const std::vector<std::string> Rows = Lines(Run.Out);
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_EQ(Fields(Rows[1]).at(Case.Field), Case.Value) << Rows[1];
}

INSTANTIATE_TEST_SUITE_P(Cases, SetConditions,
                         testing::Values(TNewWorldCase{"seed-beasts=5", 2, "5"}, // population
                                         TNewWorldCase{"seed-energy=300", 6, "300.00"}, // energy
                                         TNewWorldCase{"seed-beasts=1,seed-energy=7", 6, "7.00"}));

// ---- A change during a run against a saved world carried on under new conditions ----

struct TChangeCase {
    std::uint32_t Seed;
    std::uint64_t Tick;  // of the change, and of the save
    std::uint64_t Ticks; // of the whole run
    std::uint64_t Every;
    std::vector<std::pair<std::string, int>> Values;
};

void PrintTo(const TChangeCase& Case, std::ostream* Stream) {
    *Stream << "seed " << Case.Seed << ", change after " << Case.Tick << " of " << Case.Ticks;
}

class ChangeDuringRun : public testing::TestWithParam<TChangeCase> {};

TEST_P(ChangeDuringRun, EqualsTheSavedWorldLoadedUnderTheNewConditions) {
    const TChangeCase& Case = GetParam();
    TScratchDir Dir;
    std::string Values;
    for (const auto& [Name, Value] : Case.Values)
        Values += (Values.empty() ? "" : ",") + Name + "=" + std::to_string(Value);
    const std::string Every = std::to_string(Case.Every), Tick = std::to_string(Case.Tick);
    const TRunResult Changed =
        RunOk({"--seed", std::to_string(Case.Seed), "--ticks", std::to_string(Case.Ticks),
               "--every", Every, "--change", Tick + ":" + Values, "--table", Dir / "changed.csv"});
    RunOk({"--seed", std::to_string(Case.Seed), "--ticks", Tick, "--every", Every, "--save",
           Dir / "past.png"});
    const TRunResult Loaded =
        RunOk({"--load", Dir / "past.png", "--ticks", std::to_string(Case.Ticks - Case.Tick),
               "--every", Every, "--set", Values, "--table", Dir / "loaded.csv"});

    const std::vector<std::string> ChangedRows = Lines(Changed.Out), LoadedRows = Lines(Loaded.Out);
    ASSERT_GE(LoadedRows.size(), 3u);
    EXPECT_EQ(LoadedRows[0], ChangedRows[0]); // the same header, with the same columns
    const auto After = [&Case](const std::vector<std::string>& Rows) {
        std::vector<std::string> Result;
        for (std::size_t I = 1; I < Rows.size(); ++I)
            if (std::stoull(Fields(Rows[I])[1]) > Case.Tick)
                Result.push_back(Rows[I]);
        return Result;
    };
    EXPECT_FALSE(After(ChangedRows).empty());
    EXPECT_EQ(After(LoadedRows), After(ChangedRows));
    // The row at the change's tick is measured before the change, as the loaded world's
    // first row is (the garden of the statistics is the garden in force).
    for (std::size_t I = 1; I < ChangedRows.size(); ++I) {
        if (std::stoull(Fields(ChangedRows[I])[1]) == Case.Tick) {
            EXPECT_EQ(ChangedRows[I], LoadedRows[1]);
        }
    }
    EXPECT_EQ(ReadFile(Dir / "loaded.csv"), ReadFile(Dir / "changed.csv"));

    // Each condition's column holds the default up to the change's tick and the new value
    // after it, in both runs.
    const std::vector<std::string> Header = Fields(ChangedRows[0]);
    for (const auto& [Name, Value] : Case.Values) {
        const auto Column = std::find(Header.begin(), Header.end(), Name);
        ASSERT_NE(Column, Header.end()) << Name;
        const std::size_t At = std::size_t(Column - Header.begin());
        static const TConditions Defaults;
        const int Default = Defaults.*FindCondition(Name)->Field;
        for (const std::vector<std::string>* Rows : {&ChangedRows, &LoadedRows})
            for (std::size_t I = 1; I < Rows->size(); ++I) {
                const std::vector<std::string> Row = Fields((*Rows)[I]);
                const bool Changed = std::stoull(Row[1]) > Case.Tick;
                EXPECT_EQ(Row.at(At), std::to_string(Changed ? Value : Default)) << (*Rows)[I];
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeDuringRun,
    testing::Values(
        TChangeCase{7, 1000, 2500, 500, {{"garden-radius", 25}, {"food-energy", 20}}},
        // off the row ticks: the loaded run's first row is one the other lacks
        TChangeCase{3, 1234, 3000, 1000, {{"mutation-step", 0}}},
        // after tick 0, the new world's row
        TChangeCase{11, 0, 1500, 500, {{"step-cost", 2}, {"open-drops", 6}, {"garden-radius", 5}}},
        TChangeCase{5, 1500, 2600, 1, {{"division-age", 300}, {"division-energy", 300}}},
        TChangeCase{
            8, 1000, 2000, 250, {{"garden-x", 400}, {"garden-y", 300}, {"garden-drops", 9}}}));

// Changes at two ticks come in the order of their ticks, whatever the order of the options.
TEST(ChangeDuringRun, TwoChangesAsTwoLoadedSteps) {
    TScratchDir Dir;
    const TRunResult Twice =
        RunOk({"--seed", "6", "--every", "300", "--ticks", "3000", "--change",
               "2000:food-energy=25", "--change", "900:food-energy=60,max-energy=900"});
    RunOk({"--seed", "6", "--every", "300", "--ticks", "900", "--save", Dir / "a.png"});
    RunOk({"--load", Dir / "a.png", "--every", "300", "--ticks", "1100", "--set",
           "food-energy=60,max-energy=900", "--save", Dir / "b.png"});
    // Both conditions again: the world file need not carry those in force.
    const TRunResult Last = RunOk({"--every", "300", "--ticks", "1000", "--load", Dir / "b.png",
                                   "--set", "food-energy=25,max-energy=900"});
    const std::vector<std::string> TwiceRows = Lines(Twice.Out), LastRows = Lines(Last.Out);
    ASSERT_GE(LastRows.size(), 3u);
    // The last run's rows after tick 2000 are the whole run's in the statistics; what the
    // condition columns hold is checked above.
    const auto Statistics = [](const std::string& Row) {
        const std::vector<std::string> All = Fields(Row);
        const std::size_t Count = Fields(StatisticsHeader).size();
        return std::vector<std::string>(All.begin(), All.begin() + std::ptrdiff_t(Count));
    };
    std::vector<std::vector<std::string>> Expected, Got;
    for (std::size_t I = 1; I < TwiceRows.size(); ++I)
        if (std::stoull(Fields(TwiceRows[I])[1]) > 2000)
            Expected.push_back(Statistics(TwiceRows[I]));
    for (std::size_t I = 2; I < LastRows.size(); ++I)
        Got.push_back(Statistics(LastRows[I]));
    EXPECT_FALSE(Expected.empty());
    EXPECT_EQ(Got, Expected);
}

// ---- The grid of --vary ----

struct TGridCase {
    std::string Label;
    TArgs Common;                   // of the sweep and of each combination's own run
    TArgs Vary;                     // the sweep's own options: --vary, and --set beside it
    std::vector<std::string> Order; // the combinations as --set texts, in the documented order
};

void PrintTo(const TGridCase& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class ConditionGrid : public testing::TestWithParam<TGridCase> {};

// The sweep's rows are those of its combinations run one by one in the documented order (the
// first --vary outermost, each combination over every seed), under one header, for any
// number of jobs. Every value in the cases differs from its default, so that each own run has
// the sweep's columns.
TEST_P(ConditionGrid, GivesTheCombinationsRowsInOrderForAnyJobs) {
    const TGridCase& Case = GetParam();
    TScratchDir Dir;
    ASSERT_EQ(RunOk({"--seed", "2", "--ticks", "700", "--save", Dir / "past.png"}).Status, 0);
    const TArgs Common = InDir(Case.Common, Dir);
    std::string OneByOne;
    for (const std::string& Set : Case.Order) {
        const TRunResult Run = RunOk(Joined(Common, {"--set", Set}));
        // A run that failed (a load refused) has said why above; its rows are not there.
        ASSERT_EQ(Run.Status, 0) << Set;
        ASSERT_FALSE(Run.Out.empty()) << Set;
        if (OneByOne.empty())
            OneByOne = Lines(Run.Out)[0] + '\n';
        OneByOne += Run.Out.substr(Run.Out.find('\n') + 1);
    }
    for (const std::string Jobs : {"1", "2", "3"}) {
        const TRunResult Sweep = RunOk(Joined(Joined(Common, Case.Vary), {"--jobs", Jobs}));
        EXPECT_EQ(Sweep.Out, OneByOne) << "--jobs " << Jobs;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionGrid,
    testing::Values(
        TGridCase{"TwoBySeeds",
                  {"--seeds", "5,3", "--ticks", "1500", "--every", "500"},
                  {"--vary", "food-energy=30,50,60", "--vary", "garden-radius=20,80"},
                  {"food-energy=30,garden-radius=20", "food-energy=30,garden-radius=80",
                   "food-energy=50,garden-radius=20", "food-energy=50,garden-radius=80",
                   "food-energy=60,garden-radius=20", "food-energy=60,garden-radius=80"}},
        TGridCase{"WithAChange",
                  {"--seeds", "1-2", "--ticks", "1200", "--every", "300", "--change",
                   "600:step-cost=2,garden-radius=60"},
                  {"--vary", "mutation-step=0,3", "--vary", "garden-radius=30,20"},
                  {"mutation-step=0,garden-radius=30", "mutation-step=0,garden-radius=20",
                   "mutation-step=3,garden-radius=30", "mutation-step=3,garden-radius=20"}},
        TGridCase{
            "NewWorlds",
            {"--seed", "4", "--ticks", "500", "--every", "250"},
            {"--set", "showers=900", "--vary", "seed-beasts=3,40", "--vary", "seed-energy=90"},
            {"showers=900,seed-beasts=3,seed-energy=90",
             "showers=900,seed-beasts=40,seed-energy=90"}},
        TGridCase{"BranchesOfALoadedPast",
                  {"--load", "@past.png", "--ticks", "1000", "--every", "250"},
                  {"--vary", "mutation-step=0,2", "--vary", "division-energy=500,900"},
                  {"mutation-step=0,division-energy=500", "mutation-step=0,division-energy=900",
                   "mutation-step=2,division-energy=500", "mutation-step=2,division-energy=900"}}),
    [](const testing::TestParamInfo<TGridCase>& Info) { return Info.param.Label; });

// The runs of a sweep in blocks, the first with the header and the rest without it, give the
// whole sweep's bytes: a block's rows carry the whole sweep's columns, also where all its own
// conditions are the defaults (the first four runs here).
TEST(ConditionGrid, BlocksOfRunsMakeTheWholeSweep) {
    const TArgs Sweep{"--seeds", "1-4", "--vary",  "food-energy=40,50,60",
                      "--ticks", "600", "--every", "300"};
    const TRunResult Whole = RunOk(Sweep);
    for (const std::vector<std::string>& Blocks :
         {std::vector<std::string>{"1-12"}, {"1-4", "5-12"}, {"1-1", "2-7", "8", "9-12"}}) {
        std::string Joint;
        for (const std::string& Block : Blocks) {
            TArgs Args = Joined(Sweep, {"--runs", Block});
            if (!Joint.empty())
                Args.push_back("--no-header");
            Joint += RunOk(Args).Out;
        }
        EXPECT_EQ(Joint, Whole.Out) << Blocks.size() << " blocks";
    }
}

// Every run of a grid writes its files under its combination's name and seed: the files of
// the combination's own run.
TEST(ConditionGrid, WritesEachRunsFilesUnderItsName) {
    TScratchDir Dir;
    RunOk({"--seeds", "1-2", "--vary", "food-energy=30,50", "--ticks", "900", "--jobs", "2",
           "--table", Dir / "t-{vary}-{seed}.csv", "--save", Dir / "w{seed}{vary}.png"});
    EXPECT_EQ(Dir.Entries(),
              (std::vector<std::string>{"t-food-energy=30-1.csv", "t-food-energy=30-2.csv",
                                        "t-food-energy=50-1.csv", "t-food-energy=50-2.csv",
                                        "w1food-energy=30.png", "w1food-energy=50.png",
                                        "w2food-energy=30.png", "w2food-energy=50.png"}));
    for (const std::string Energy : {"30", "50"})
        for (const std::string Seed : {"1", "2"}) {
            RunOk({"--seed", Seed, "--set", "food-energy=" + Energy, "--ticks", "900", "--table",
                   Dir / "alone.csv", "--save", Dir / "alone.png"});
            const std::string Name = "food-energy=" + Energy;
            EXPECT_EQ(ReadFile(Dir / ("t-" + Name + "-" + Seed + ".csv")),
                      ReadFile(Dir / "alone.csv"))
                << Name << " seed " << Seed;
            EXPECT_EQ(ReadFile(Dir / ("w" + Seed + Name + ".png")), ReadFile(Dir / "alone.png"))
                << Name << " seed " << Seed;
        }
    EXPECT_NE(ReadFile(Dir / "t-food-energy=30-1.csv"), ReadFile(Dir / "t-food-energy=50-1.csv"));
}

// ---- --conditions ----

// Every condition with its default, unit, range and meaning, and exit status 0.
TEST(ConditionList, NamesEveryCondition) {
    const TRunResult Run = RunOk({"--conditions"});
    // The meanings are wrapped at blanks, each line after four blanks: joined again, one line
    // holds a condition.
    std::vector<std::string> Entries;
    for (const std::string& Line : Lines(Run.Out))
        if (Line.starts_with("    ") && !Entries.empty())
            Entries.back().append(" ").append(Line.substr(4));
        else
            Entries.push_back(Line);
    static const TConditions Defaults;
    for (const TConditionInfo& Info : ConditionTable) {
        std::string Head(Info.Name);
        Head.append(": default ").append(std::to_string(Defaults.*Info.Field)).append(" ");
        Head.append(Info.UnitEnglish).append(", ").append(std::to_string(Info.Min));
        Head.append(" to ").append(std::to_string(Info.Max));
        const auto Entry = std::find_if(Entries.begin(), Entries.end(), [&Head](const auto& Line) {
            return Line.starts_with(Head);
        });
        ASSERT_NE(Entry, Entries.end()) << Head << "\nin\n" << Run.Out;
        EXPECT_NE(Entry->find(Info.Meaning), std::string::npos) << *Entry;
        EXPECT_EQ(Entry->find("new world only") != std::string::npos, Info.NewWorld) << *Entry;
    }
    for (const std::string& Line : Lines(Run.Out))
        EXPECT_LE(Line.size(), 79u) << Line;
}

} // namespace
} // namespace wimmelfeld::runner::test

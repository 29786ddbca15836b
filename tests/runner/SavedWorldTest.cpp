// A run saved with --save and carried on with --load: the same bytes as one run that never
// stopped, branches with --reseed, and the refusals around them.
#include "Run.h"
#include "RunnerTestSupport.h"
#include "StatisticsCsv.h"
#include "World.h"
#include "WorldFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include <sys/stat.h>

namespace wimmelfeld::runner::test {
namespace {

std::vector<std::string> RowsAfter(const std::string& Csv, std::uint64_t Tick) {
    std::vector<std::string> Rows;
    for (const std::string& Line : Lines(Csv))
        if (!Line.starts_with("seed,") && std::stoull(Fields(Line)[1]) > Tick)
            Rows.push_back(Line);
    return Rows;
}

// The history a world file carries, as CSV rows and its stride, for comparison.
std::string HistoryOf(const std::string& Path) {
    const TDecodedWorld Decoded = DecodeWorldFile(ReadFile(Path));
    if (!Decoded.World)
        return "refused: " + Decoded.Error.Message();
    std::string Text = "stride " + std::to_string(Decoded.World->Run.History.Stride()) + '\n';
    for (const TStatisticsRow& Row : Decoded.World->Run.History.Rows())
        Text += StatisticsRow(Row);
    return Text;
}

struct TContinuation {
    std::uint32_t Seed;
    std::uint64_t Before; // ticks before --save
    std::uint64_t After;  // ticks after --load
    std::uint64_t Every;
};

void PrintTo(const TContinuation& Case, std::ostream* Stream) {
    *Stream << "seed " << Case.Seed << ", " << Case.Before << " + " << Case.After << " every "
            << Case.Every;
}

class SavedRun : public testing::TestWithParam<TContinuation> {};

TEST_P(SavedRun, GoesOnAsTheRunThatNeverStopped) {
    const TContinuation& Case = GetParam();
    TScratchDir Dir;
    const std::string Every = std::to_string(Case.Every);
    const TRunResult Whole = RunBinary({"--seed", std::to_string(Case.Seed), "--ticks",
                                        std::to_string(Case.Before + Case.After), "--every", Every,
                                        "--table", Dir / "whole.csv", "--picture",
                                        Dir / "whole.png", "--save", Dir / "whole-world.png"});
    const TRunResult First =
        RunBinary({"--seed", std::to_string(Case.Seed), "--ticks", std::to_string(Case.Before),
                   "--every", Every, "--save", Dir / "past.png"});
    const TRunResult Second =
        RunBinary({"--load", Dir / "past.png", "--ticks", std::to_string(Case.After), "--every",
                   Every, "--table", Dir / "second.csv", "--picture", Dir / "second.png", "--save",
                   Dir / "second-world.png"});
    ASSERT_EQ(Whole.Status, 0) << Whole.Err;
    ASSERT_EQ(First.Status, 0) << First.Err;
    ASSERT_EQ(Second.Status, 0) << Second.Err;

    // The first row of the loaded run is the saved world's, at the saved tick.
    const std::vector<std::string> SecondRows = Lines(Second.Out);
    ASSERT_GE(SecondRows.size(), 2u);
    EXPECT_EQ(SecondRows[0], std::string(StatisticsHeader));
    EXPECT_EQ(SecondRows[1], Lines(First.Out).back());
    EXPECT_EQ(RowsAfter(Second.Out, Case.Before), RowsAfter(Whole.Out, Case.Before));
    EXPECT_FALSE(RowsAfter(Whole.Out, Case.Before).empty());
    EXPECT_EQ(ReadFile(Dir / "second.csv"), ReadFile(Dir / "whole.csv"));
    EXPECT_EQ(ReadFile(Dir / "second.png"), ReadFile(Dir / "whole.png"));
    // The history goes on too: saved again, it is the one the whole run kept.
    EXPECT_EQ(HistoryOf(Dir / "second-world.png"), HistoryOf(Dir / "whole-world.png"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedRun,
                         testing::Values(TContinuation{7, 3000, 2000, 500},
                                         TContinuation{3, 0, 1500, 500},     // saved at tick 0
                                         TContinuation{11, 1234, 766, 1000}, // off the row ticks
                                         TContinuation{5, 2500, 1, 1}));

// Several futures of one past: the same --reseed gives the same future, another seed another
// one, and the rows show the new seed.
TEST(SavedRun, BranchesWithReseed) {
    TScratchDir Dir;
    ASSERT_EQ(RunBinary({"--seed", "7", "--ticks", "2000", "--save", Dir / "past.png"}).Status, 0);
    const auto Future = [&Dir](const std::string& Seed) {
        return RunBinary(
            {"--load", Dir / "past.png", "--reseed", Seed, "--ticks", "3000", "--no-header"});
    };
    const TRunResult One = Future("1"), Again = Future("1"), Two = Future("2");
    ASSERT_EQ(One.Status, 0) << One.Err;
    ASSERT_EQ(Two.Status, 0) << Two.Err;
    EXPECT_EQ(One.Out, Again.Out);
    EXPECT_NE(Lines(One.Out).back().substr(2), Lines(Two.Out).back().substr(2));
    for (const std::string& Line : Lines(One.Out))
        EXPECT_EQ(Fields(Line)[0], "1") << Line;
    EXPECT_EQ(Fields(Lines(One.Out).front())[1], "2000");

    // The branch is the loaded world with its random source seeded anew, nothing else.
    const TDecodedWorld Past = DecodeWorldFile(ReadFile(Dir / "past.png"));
    ASSERT_TRUE(Past.World) << Past.Error.Message();
    TRun Run;
    ApplyWorldFile(*Past.World, Run);
    Run.World().Randomize(2);
    for (int T = 0; T < 3000; ++T)
        Run.World().StepWorld();
    EXPECT_EQ(
        Lines(Two.Out).back(),
        StatisticsRow(2, 5000, MeasureWorld(Run.World())).substr(0, Lines(Two.Out).back().size()));
}

// One world file per seed of a sweep, each carrying its own seed's world.
TEST(SavedRun, SweepSavesEachSeedsWorld) {
    TScratchDir Dir;
    const TRunResult Sweep =
        RunBinary({"--seeds", "4,9", "--ticks", "800", "--save", Dir / "w{seed}.png"});
    ASSERT_EQ(Sweep.Status, 0) << Sweep.Err;
    for (const std::string Seed : {"4", "9"}) {
        const TRunResult Alone =
            RunBinary({"--seed", Seed, "--ticks", "800", "--save", Dir / "alone.png"});
        ASSERT_EQ(Alone.Status, 0) << Alone.Err;
        EXPECT_EQ(ReadFile(Dir / ("w" + Seed + ".png")), ReadFile(Dir / "alone.png")) << Seed;
    }
}

// The tree goes on from the world file: N ticks, --save, --load and M more write the tree of
// N + M ticks, pruned or whole as the saved run kept it.
struct TTreeContinuation {
    const char* Label;
    bool AllBefore; // --phylogeny-all in the saved run
    bool AllAfter;  // and in the loaded one
    const char* Name;
};

void PrintTo(const TTreeContinuation& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class SavedTree : public testing::TestWithParam<TTreeContinuation> {};

TEST_P(SavedTree, GoesOnAsTheTreeOfTheRunThatNeverStopped) {
    const TTreeContinuation& Case = GetParam();
    TScratchDir Dir;
    const auto All = [](bool On) {
        return On ? std::vector<std::string>{"--phylogeny-all"} : std::vector<std::string>{};
    };
    const auto With = [](std::vector<std::string> Args, const std::vector<std::string>& More) {
        Args.insert(Args.end(), More.begin(), More.end());
        return Args;
    };
    const TRunResult Whole = RunBinary(With(
        {"--seed", "7", "--ticks", "3000", "--phylogeny", Dir / ("whole" + std::string(Case.Name))},
        All(Case.AllBefore)));
    const TRunResult First =
        RunBinary(With({"--seed", "7", "--ticks", "1200", "--save", Dir / "past.png", "--phylogeny",
                        Dir / ("first" + std::string(Case.Name))},
                       All(Case.AllBefore)));
    const TRunResult Second =
        RunBinary(With({"--load", Dir / "past.png", "--ticks", "1800", "--phylogeny",
                        Dir / ("second" + std::string(Case.Name))},
                       All(Case.AllAfter)));
    ASSERT_EQ(Whole.Status, 0) << Whole.Err;
    ASSERT_EQ(First.Status, 0) << First.Err;
    ASSERT_EQ(Second.Status, 0) << Second.Err;
    const std::string Tree = ReadFile(Dir / ("whole" + std::string(Case.Name)));
    EXPECT_FALSE(Tree.empty());
    EXPECT_NE(ReadFile(Dir / ("first" + std::string(Case.Name))), Tree);
    EXPECT_TRUE(ReadFile(Dir / ("second" + std::string(Case.Name))) == Tree);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedTree,
                         testing::Values(TTreeContinuation{"Pruned", false, false, ".csv"},
                                         TTreeContinuation{"Whole", true, true, ".nwk"},
                                         TTreeContinuation{"WholeAsSaved", true, false, ".csv"}),
                         [](const testing::TestParamInfo<TTreeContinuation>& Info) {
                             return Info.param.Label;
                         });

struct TLoadFault {
    std::string Label;
    std::vector<std::string> Args; // "@" stands for the scratch directory
    int Status;
    std::string Message;     // the start of the line on stderr, after "wimmelfeld-run: "
    std::string Reason = {}; // found later in the line
};

void PrintTo(const TLoadFault& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class RefusedLoad : public testing::TestWithParam<TLoadFault> {};

TEST_P(RefusedLoad, NamesTheReasonAndRunsNothing) {
    const TLoadFault& Case = GetParam();
    TScratchDir Dir;
    ASSERT_EQ(RunBinary({"--seed", "2", "--ticks", "100", "--save", Dir / "world.png", "--picture",
                         Dir / "plain.png"})
                  .Status,
              0);
    std::ofstream(Dir / "short.png", std::ios::binary)
        << ReadFile(Dir / "world.png").substr(0, 3000);
    ASSERT_EQ(mkfifo((Dir / "pipe.png").c_str(), 0600), 0) << std::strerror(errno);
    // A world saved by a run that kept no lineage: no tree to go on from.
    {
        TRun Run(2);
        Run.KeepLineage(false);
        Run.NewWorld();
        for (int T = 0; T < 100; ++T)
            Run.Step();
        std::ofstream(Dir / "no-tree.png", std::ios::binary) << EncodeWorldFile(Run);
    }
    // A sparse file: its length without the disk space.
    std::ofstream(Dir / "huge.png").close();
    std::filesystem::resize_file(std::filesystem::path(Dir / "huge.png"), std::uintmax_t(65) << 20);
    std::vector<std::string> Args;
    for (const std::string& A : Case.Args)
        Args.push_back(A.starts_with("@/") ? Dir / A.substr(2) : A);
    // A refusal is immediate; a program still waiting after 20 s (on the pipe) fails the test.
    TChildLimits Limits;
    Limits.Seconds = 20;
    const TRunResult Result = RunBinary(Args, {}, Limits);
    EXPECT_EQ(Result.Signal, 0) << "ended by signal " << Result.Signal;
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Out, "");
    const std::string Expected = "wimmelfeld-run: " + Case.Message;
    EXPECT_TRUE(Result.Err.starts_with(Expected)) << Result.Err;
    EXPECT_NE(Result.Err.find(Case.Reason), std::string::npos) << Result.Err;
    EXPECT_EQ(std::count(Result.Err.begin(), Result.Err.end(), '\n'), 1) << Result.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedLoad,
    testing::Values(
        TLoadFault{"WithSeed",
                   {"--load", "@/world.png", "--seed", "3"},
                   2,
                   "--seed: a loaded world goes on with its own random source"},
        TLoadFault{"WithSeeds",
                   {"--seeds", "1-2", "--load", "@/world.png"},
                   2,
                   "--seeds: cannot be given with --load"},
        TLoadFault{"ReseedAlone", {"--reseed", "3"}, 2, "--reseed: only with --load"},
        TLoadFault{"Missing",
                   {"--load", "@/none.png"},
                   1,
                   "cannot read '",
                   "none.png': No such file or directory"},
        TLoadFault{"Directory", {"--load", "@/"}, 1, "cannot read '", "Is a directory"},
        TLoadFault{"PlainPicture",
                   {"--load", "@/plain.png"},
                   2,
                   "--load: '",
                   "plain.png': the PNG holds no saved world"},
        TLoadFault{"CutShort",
                   {"--load", "@/short.png"},
                   2,
                   "--load: '",
                   "short.png': the PNG file is damaged"},
        TLoadFault{"NoEnd",
                   {"--load", "/dev/zero"},
                   1,
                   "cannot read '/dev/zero': a device, not a regular file"},
        TLoadFault{"NamedPipe",
                   {"--load", "@/pipe.png"},
                   1,
                   "cannot read '",
                   "pipe.png': a named pipe, not a regular file"},
        // the conditions of a loaded world: none changes in its past, none of
        // a new world's applies, and they keep the garden in the field
        TLoadFault{"ChangeInThePast",
                   {"--load", "@/world.png", "--change", "99:food-energy=3"},
                   2,
                   "--change: tick 99 has already passed (the loaded world is at "
                   "tick 100)"},
        TLoadFault{"ChangeAfterTheEnd",
                   {"--load", "@/world.png", "--ticks", "50", "--change", "151:food-energy=3"},
                   2,
                   "--change: tick 151 is after the run's last tick 150, so the "
                   "change would never be made"},
        TLoadFault{"SetNewWorld",
                   {"--load", "@/world.png", "--set", "food-energy=3,showers=5"},
                   2,
                   "--set: showers is a new world's condition, which a loaded world "
                   "never reads"},
        TLoadFault{"VaryNewWorld",
                   {"--vary", "seed-beasts=5,6", "--load", "@/world.png"},
                   2,
                   "--vary: seed-beasts is a new world's condition, which a loaded "
                   "world never reads"},
        TLoadFault{"GardenOutside",
                   {"--load", "@/world.png", "--set", "garden-radius=120"},
                   2,
                   "--set: garden-x 100, allowed 120 to 679 with garden-radius 120: "
                   "the garden and the last seeded beast's box must lie inside the "
                   "field"},
        // a tree to go on from: --phylogeny needs one, --phylogeny-all a whole one
        TLoadFault{"PhylogenyWithoutTree",
                   {"--load", "@/no-tree.png", "--phylogeny", "@/t.csv"},
                   1,
                   "--phylogeny: '",
                   "no-tree.png' carries no tree of descent"},
        TLoadFault{"PhylogenyAllOfAPrunedTree",
                   {"--load", "@/world.png", "--phylogeny", "@/t.csv", "--phylogeny-all"},
                   1,
                   "--phylogeny-all: the tree of '",
                   "world.png' keeps only the ancestors of the living"},
        TLoadFault{"TooLarge",
                   {"--load", "@/huge.png"},
                   1,
                   "cannot read '",
                   "huge.png': larger than any world file (64 MiB)"}),
    [](const testing::TestParamInfo<TLoadFault>& Info) { return Info.param.Label; });

} // namespace
} // namespace wimmelfeld::runner::test

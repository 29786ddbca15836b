// Runs of many seeds: the seed list, the same bytes for any number of jobs and as separate
// runs, {seed} in file names, and the header rules for appending runs.
#include "RunnerTestSupport.h"
#include "SeedList.h"
#include "StatisticsCsv.h"

#include <gtest/gtest.h>

#include <ostream>

namespace wimmelfeld::runner::test {
namespace {

struct TListCase {
    std::string Text;
    std::vector<std::uint32_t> Seeds; // every seed, in order
};

void PrintTo(const TListCase& Case, std::ostream* Stream) {
    *Stream << Case.Text;
}

class AcceptedSeedList : public testing::TestWithParam<TListCase> {};

TEST_P(AcceptedSeedList, GivesItsSeedsInTheOrderWritten) {
    const TListCase& Case = GetParam();
    TSeedList List;
    ASSERT_EQ(ParseSeedList(Case.Text, List), "");
    ASSERT_EQ(List.Count(), Case.Seeds.size());
    for (std::size_t I = 0; I < Case.Seeds.size(); ++I)
        EXPECT_EQ(List.At(I), Case.Seeds[I]) << "index " << I;
}

INSTANTIATE_TEST_SUITE_P(Cases, AcceptedSeedList,
                         testing::Values(TListCase{"7", {7}}, TListCase{"0", {0}},
                                         TListCase{"3-5", {3, 4, 5}}, TListCase{"9-9", {9}},
                                         // written order, not sorted: rows follow the list
                                         TListCase{"10,2-3,0", {10, 2, 3, 0}},
                                         TListCase{"4294967294-4294967295,1",
                                                   {4294967294u, 4294967295u, 1}},
                                         TListCase{"007,8", {7, 8}}));

TEST(SeedList, CountsAWholeRangeWithoutListingIt) {
    TSeedList List;
    ASSERT_EQ(ParseSeedList("1-100,250,4000000000-4000000009", List), "");
    EXPECT_EQ(List.Count(), 111u);
    EXPECT_EQ(List.At(99), 100u);
    EXPECT_EQ(List.At(100), 250u);
    EXPECT_EQ(List.At(101), 4000000000u);
    EXPECT_EQ(List.At(110), 4000000009u);
    ASSERT_EQ(ParseSeedList("0-4294967295", List), "");
    EXPECT_EQ(List.Count(), 4294967296u);
    EXPECT_EQ(List.At(4294967295u), 4294967295u);
}

// What a run of several seeds writes does not depend on the jobs, and is what the seeds'
// own runs write, one after the other, under one header.
TEST(SweepOfSeeds, GivesTheSameBytesForAnyJobsAsTheSeedsRunAlone) {
    const std::vector<std::string> Common{"--ticks", "2500", "--every", "500"};
    const auto Sweep = [&Common](const std::string& Jobs) {
        std::vector<std::string> Args{"--seeds", "5,1-3,9", "--jobs", Jobs};
        Args.insert(Args.end(), Common.begin(), Common.end());
        return RunBinary(Args);
    };
    std::string Alone = std::string(StatisticsHeader) + '\n';
    for (const std::string Seed : {"5", "1", "2", "3", "9"}) {
        std::vector<std::string> Args{"--seed", Seed, "--no-header"};
        Args.insert(Args.end(), Common.begin(), Common.end());
        const TRunResult Run = RunBinary(Args);
        ASSERT_EQ(Run.Status, 0) << Run.Err;
        ASSERT_EQ(Lines(Run.Out).size(), 6u); // ticks 0, 500, ..., 2500
        Alone += Run.Out;
    }
    for (const std::string Jobs : {"1", "2", "3", "8"}) {
        const TRunResult Run = Sweep(Jobs);
        ASSERT_EQ(Run.Status, 0) << Run.Err;
        EXPECT_EQ(Run.Err, "");
        EXPECT_EQ(Run.Out, Alone) << "--jobs " << Jobs;
    }
}

// With a row every tick the seeds behind the one being written soon hold more rows than the
// workers may keep, and the workers wait for the writer: the bytes stay those of one job.
TEST(SweepOfSeeds, GivesTheSameBytesWhenWorkersWaitForTheWriter) {
    const auto Sweep = [](const std::string& Jobs) {
        return RunBinary({"--seeds", "1-3", "--jobs", Jobs, "--ticks", "100000", "--every", "1"});
    };
    const TRunResult One = Sweep("1");
    ASSERT_EQ(One.Status, 0) << One.Err;
    ASSERT_EQ(Lines(One.Out).size(), 1 + 3 * 100001u);
    for (const std::string Jobs : {"2", "3"}) {
        const TRunResult Run = Sweep(Jobs);
        ASSERT_EQ(Run.Status, 0) << Run.Err;
        EXPECT_TRUE(Run.Out == One.Out) << "--jobs " << Jobs; // too long to print
    }
}

// The rows waiting for the writer are bounded in bytes, not only in seeds: a million rows
// a seed once kept a whole seed's 130 MB in memory.
TEST(SweepOfSeeds, HoldsAFewMegabytesOfRowsWhateverTheirNumber) {
#ifdef WIMMELFELD_SANITIZED
    GTEST_SKIP() << "AddressSanitizer's shadow memory and quarantine count in the resident size";
#endif
    const TRunResult Run = RunBinary(
        {"--seeds", "1-2", "--jobs", "2", "--ticks", "300000", "--every", "1"}, "/dev/null");
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    constexpr long LimitKilobytes = 40 * 1024; // a row every tick of both seeds is 78 MB
    EXPECT_LT(Run.PeakKilobytes, LimitKilobytes) << "peak resident size in KiB";
}

// Every seed's files under its own name ({seed} may stand more than once), the same files as
// the seed's own run writes.
TEST(SweepOfSeeds, WritesEachSeedsFilesUnderItsName) {
    TScratchDir Dir;
    const TRunResult Sweep =
        RunBinary({"--seeds", "11-13", "--jobs", "2", "--ticks", "1200", "--table",
                   Dir / "t-{seed}.csv", "--picture", Dir / "p{seed}-{seed}.png"});
    ASSERT_EQ(Sweep.Status, 0) << Sweep.Err;
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"p11-11.png", "p12-12.png", "p13-13.png",
                                                       "t-11.csv", "t-12.csv", "t-13.csv"}));
    for (const std::string Seed : {"11", "12", "13"}) {
        const TRunResult Alone = RunBinary({"--seed", Seed, "--ticks", "1200", "--table",
                                            Dir / "alone.csv", "--picture", Dir / "alone.png"});
        ASSERT_EQ(Alone.Status, 0) << Alone.Err;
        EXPECT_EQ(ReadFile(Dir / ("t-" + Seed + ".csv")), ReadFile(Dir / "alone.csv")) << Seed;
        EXPECT_EQ(ReadFile(Dir / ("p" + Seed + "-" + Seed + ".png")), ReadFile(Dir / "alone.png"))
            << Seed;
    }
    // A seed's table differs from another's, or the comparisons prove little.
    EXPECT_NE(ReadFile(Dir / "t-11.csv"), ReadFile(Dir / "t-12.csv"));
}

// {seed} with --seed names the file after it; a run without --seeds behaves as before.
TEST(SweepOfSeeds, PlaceholderAlsoServesOneSeed) {
    TScratchDir Dir;
    const TRunResult Run =
        RunBinary({"--seed", "42", "--ticks", "10", "--table", Dir / "{seed}.csv"});
    ASSERT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"42.csv"});
}

// --no-header leaves out only the header: runs appended one after the other read as one CSV.
TEST(SweepOfSeeds, RunsWithoutHeaderAppendToOne) {
    const TRunResult Both = RunBinary({"--seeds", "3,4", "--ticks", "300", "--every", "100"});
    const TRunResult Three =
        RunBinary({"--seed", "3", "--ticks", "300", "--every", "100", "--no-header"});
    const TRunResult Four =
        RunBinary({"--seeds", "4", "--ticks", "300", "--every", "100", "--no-header"});
    ASSERT_EQ(Both.Status, 0) << Both.Err;
    ASSERT_EQ(Three.Status, 0) << Three.Err;
    ASSERT_EQ(Four.Status, 0) << Four.Err;
    EXPECT_FALSE(Three.Out.starts_with("seed,"));
    EXPECT_EQ(Both.Out, std::string(StatisticsHeader) + '\n' + Three.Out + Four.Out);
}

} // namespace
} // namespace wimmelfeld::runner::test

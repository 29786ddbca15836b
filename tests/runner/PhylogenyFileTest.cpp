// What --phylogeny writes: Newick or the CSV by the name's extension in any case, the Newick's
// unbranched stretches merged unless --phylogeny-unifurcations keeps every node, and the empty
// tree of a population that died out, said on stderr with the tick it died out at.
#include "PhylogenyCsv.h"
#include "PhylogenyNewick.h"
#include "Run.h"
#include "RunnerTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace wimmelfeld::runner::test {
namespace {

// What the runner's seed 7 writes after Ticks ticks, written here: Newick with Chains, or the
// CSV without.
std::string TreeOfSeed7(std::uint64_t Ticks, std::optional<TNewickChains> Chains) {
    TRun Run(7);
    Run.NewWorld();
    for (std::uint64_t T = 0; T < Ticks; ++T)
        Run.Step();
    return Chains ? PhylogenyNewick(*Run.Lineage(), Run.Ticks(), *Chains)
                  : PhylogenyCsv(*Run.Lineage());
}

struct TFormat {
    const char* Label;
    const char* Name;
    std::vector<std::string> More;       // after --phylogeny NAME
    std::optional<TNewickChains> Chains; // none: the CSV
};

void PrintTo(const TFormat& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class PhylogenyFormat : public testing::TestWithParam<TFormat> {};

TEST_P(PhylogenyFormat, FollowsTheExtensionAndTheOption) {
    constexpr std::uint64_t Ticks = 3000;
    // Lines have died out along the way: the two Newick forms differ.
    ASSERT_NE(TreeOfSeed7(Ticks, TNewickChains::Merged), TreeOfSeed7(Ticks, TNewickChains::Kept));
    const TFormat& Case = GetParam();
    TScratchDir Dir;
    std::vector<std::string> Args{
        "--seed", "7", "--ticks", std::to_string(Ticks), "--phylogeny", Dir / Case.Name};
    Args.insert(Args.end(), Case.More.begin(), Case.More.end());
    const TRunResult Result = RunBinary(Args);
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(ReadFile(Dir / Case.Name), TreeOfSeed7(Ticks, Case.Chains));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhylogenyFormat,
    testing::Values(TFormat{"NewickMerged", "tree.Tree", {}, TNewickChains::Merged},
                    TFormat{"NewickWithEveryNode",
                            "tree.NEWICK",
                            {"--phylogeny-unifurcations"},
                            TNewickChains::Kept},
                    TFormat{"Csv", "tree.nwk.txt", {}, std::nullopt}),
    [](const testing::TestParamInfo<TFormat>& Info) { return Info.param.Label; });

// A population that dies out (no food energy: seed 7's last beast starves at tick 345) leaves
// an empty tree of the living, and the runner says so with the tick, exiting 0. A tree that
// keeps every beast still holds them.
struct TDiedOut {
    const char* Label;
    const char* Name;
    bool KeepAll;
};

void PrintTo(const TDiedOut& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class DiedOutTree : public testing::TestWithParam<TDiedOut> {};

TEST_P(DiedOutTree, IsEmptyAndSaidWithTheTick) {
    const TDiedOut& Case = GetParam();
    TScratchDir Dir;
    const std::string Path = Dir / Case.Name;
    std::vector<std::string> Args{"--seed",  "7",           "--ticks",     "400",
                                  "--every", "1",           "--set",       "food-energy=0",
                                  "--save",  Dir / "w.png", "--phylogeny", Path};
    if (Case.KeepAll)
        Args.push_back("--phylogeny-all");
    const TRunResult Result = RunBinary(Args);
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    // The tick of the first row without a beast: the one the population died out at.
    std::string Tick;
    for (const std::string& Line : Lines(Result.Out))
        if (Fields(Line).at(2) == "0") {
            Tick = Fields(Line).at(1);
            break;
        }
    ASSERT_FALSE(Tick.empty()) << "the population lived on";
    const std::string Tree = ReadFile(Path);
    if (Case.KeepAll) {
        EXPECT_EQ(Result.Err, "");
        EXPECT_GT(Lines(Tree).size(), 20u);
        return;
    }
    EXPECT_EQ(Tree, IsNewickPath(Path) ? "" : std::string(PhylogenyHeader) + "\n");
    EXPECT_EQ(Result.Err, "wimmelfeld-run: --phylogeny: the tree in '" + Path +
                              "' is empty: the population died out at tick " + Tick + "\n");
    // Loaded again, the world file keeps no such tick: the loaded tick bounds it.
    const TRunResult Again =
        RunBinary({"--load", Dir / "w.png", "--ticks", "5", "--phylogeny", Path});
    ASSERT_EQ(Again.Status, 0) << Again.Err;
    EXPECT_EQ(ReadFile(Path), Tree);
    EXPECT_EQ(Again.Err, "wimmelfeld-run: --phylogeny: the tree in '" + Path +
                             "' is empty: the population died out by tick 400\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, DiedOutTree,
                         testing::Values(TDiedOut{"Newick", "tree.nwk", false},
                                         TDiedOut{"Csv", "tree.csv", false},
                                         TDiedOut{"WholeTree", "tree.csv", true}),
                         [](const testing::TestParamInfo<TDiedOut>& Info) {
                             return Info.param.Label;
                         });

} // namespace
} // namespace wimmelfeld::runner::test

// The tree's two exports read back: the phylogeny CSV with the standard's columns, the Newick
// through a small parser, both against the lineage and the living table they came from.
#include "NewickTestSupport.h"
#include "PhylogenyCsv.h"
#include "PhylogenyNewick.h"
#include "Run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace wimmelfeld::test {
namespace {

std::vector<std::string> Split(const std::string& Text, char At) {
    std::vector<std::string> Parts;
    std::string Part;
    std::istringstream In(Text);
    while (std::getline(In, Part, At))
        Parts.push_back(Part);
    if (!Text.empty() && Text.back() == At && At != '\n')
        Parts.emplace_back();
    return Parts;
}

struct TTreeCase {
    const char* Label;
    std::uint32_t Seed;
    std::uint64_t Ticks;
    bool KeepAll;
    bool Starve; // no food energy after the new world: every line dies out
};

void PrintTo(const TTreeCase& Case, std::ostream* Out) {
    *Out << Case.Label;
}

class PhylogenyExport : public testing::TestWithParam<TTreeCase> {
protected:
    void SetUp() override {
        const TTreeCase& Case = GetParam();
        Run.Randomize(Case.Seed);
        Run.KeepLineage(true, Case.KeepAll);
        Run.NewWorld();
        if (Case.Starve) {
            TConditions Hungry = Run.Conditions();
            Hungry.FoodEnergy = 0;
            Run.SetConditions(Hungry);
        }
        for (std::uint64_t T = 0; T < Case.Ticks; ++T)
            Run.Step();
        for (int Slot = 1; Run.World().Beasts.Occupied(Slot); ++Slot)
            Living.insert(Run.Lineage()->IdAt(Slot));
    }
    const TLineage& Lineage() const { return *Run.Lineage(); }
    TRun Run;
    std::set<std::uint64_t> Living;
};

TEST_P(PhylogenyExport, CsvHasTheStandardsColumnsAndEveryNodeOnce) {
    const std::vector<std::string> Lines = Split(PhylogenyCsv(Lineage()), '\n');
    ASSERT_FALSE(Lines.empty());
    const std::vector<std::string> Header = Split(Lines[0], ',');
    EXPECT_EQ(Header,
              (std::vector<std::string>{"id", "ancestor_list", "origin_time", "destruction_time",
                                        "generation", "gene1", "gene2", "gene3", "gene4", "gene5",
                                        "gene6", "origin_x", "origin_y", "origin_region"}));
    ASSERT_EQ(Lines.size() - 1, Lineage().Nodes().size());
    std::map<std::uint64_t, std::vector<std::string>> Rows;
    for (std::size_t L = 1; L < Lines.size(); ++L) {
        const std::vector<std::string> Row = Split(Lines[L], ',');
        ASSERT_EQ(Row.size(), Header.size()) << Lines[L];
        EXPECT_TRUE(Rows.emplace(std::stoull(Row[0]), Row).second) << "id twice: " << Lines[L];
    }
    for (const auto& [Id, Row] : Rows) {
        const TLineageNode& Node = Lineage().Nodes().at(Id);
        const std::string& Ancestors = Row[1];
        ASSERT_TRUE(Ancestors.size() > 2 && Ancestors.front() == '[' && Ancestors.back() == ']')
            << Ancestors;
        const std::string Inside = Ancestors.substr(1, Ancestors.size() - 2);
        if (Inside == "none") {
            EXPECT_EQ(Row[4], "1");
            EXPECT_EQ(Row[2], "0");
        } else {
            // The ancestor's row is in the file, one generation up, ended at this birth.
            const auto Up = Rows.find(std::stoull(Inside));
            ASSERT_NE(Up, Rows.end()) << "ancestor " << Inside << " missing";
            EXPECT_EQ(std::stoi(Row[4]), std::stoi(Up->second[4]) + 1);
            EXPECT_EQ(Row[2], Up->second[3]);
        }
        EXPECT_EQ(Row[3] == "none", Living.count(Id) == 1) << "id " << Id;
        EXPECT_EQ(Row[2], std::to_string(Node.Origin));
        for (int K = 1; K <= GeneCount; ++K)
            EXPECT_EQ(Row[std::size_t(4 + K)], std::to_string(Node.Genes[K]));
        EXPECT_EQ(Row[11], std::to_string(Node.X));
        EXPECT_EQ(Row[12], std::to_string(Node.Y));
        EXPECT_EQ(Row[13], Node.Garden ? "garden" : "field");
    }
}

// The halves of Id that the tree keeps (both in a tree that keeps all; in a pruned one those
// with a living line).
int KeptHalves(const TLineage& Lineage, std::uint64_t Id) {
    int Count = 0;
    for (const std::uint64_t Half : Lineage.Nodes().at(Id).Children)
        Count += Half != 0 && Lineage.Nodes().count(Half) == 1;
    return Count;
}

// The deepest nesting of brackets in a Newick text: what a recursive reader descends.
int NestingDepth(const std::string& Text) {
    int Depth = 0, Deepest = 0;
    for (const char C : Text) {
        Depth += C == '(' ? 1 : C == ')' ? -1 : 0;
        Deepest = std::max(Deepest, Depth);
    }
    return Deepest;
}

TEST_P(PhylogenyExport, NewickHasTheTipsAndTheLivesOfTheTree) {
    const std::uint64_t Now = Run.Ticks();
    for (const TNewickChains Chains : {TNewickChains::Merged, TNewickChains::Kept}) {
        const bool Merged = Chains == TNewickChains::Merged;
        SCOPED_TRACE(Merged ? "merged chains" : "every node kept");
        const std::string Text = PhylogenyNewick(Lineage(), Now, Chains);
        if (Lineage().Nodes().empty()) {
            EXPECT_EQ(Text, ""); // no Newick tree is without a node
            continue;
        }
        const std::vector<TNewickNode> Nodes = ParseNewick(Text);
        ASSERT_FALSE(Nodes.empty()) << Text.substr(0, 200);
        // Each labelled node once; only a root that joins several lines has no label. Kept, each
        // node is its beast, its branch its beast's life; merged, the written nodes are those
        // with other than one kept half, each below the nearest such ancestor, its branch
        // reaching from that ancestor's division to its own end.
        std::set<std::uint64_t> Labels, Tips;
        std::map<int, std::uint64_t> Depth; // ticks from tick 0 to the node's end
        for (std::size_t I = 0; I < Nodes.size(); ++I) {
            const TNewickNode& N = Nodes[I];
            if (N.Label.empty()) {
                EXPECT_EQ(I, 0u);
                EXPECT_GT(N.Children.size(), 1u);
                EXPECT_EQ(N.Length, "");
                continue;
            }
            const std::uint64_t Id = std::stoull(N.Label);
            EXPECT_TRUE(Labels.insert(Id).second) << "id " << Id << " twice";
            const TLineageNode& Node = Lineage().Nodes().at(Id);
            const std::uint64_t End = Node.End ? *Node.End : Now;
            if (N.Children.empty())
                Tips.insert(Id);
            if (Merged) {
                EXPECT_NE(KeptHalves(Lineage(), Id), 1) << "id " << Id;
                EXPECT_NE(N.Children.size(), 1u) << "id " << Id;
            }
            std::uint64_t Up = Node.Ancestor;
            while (Merged && Up != 0 && KeptHalves(Lineage(), Up) == 1)
                Up = Lineage().Nodes().at(Up).Ancestor;
            const bool Top = N.Parent < 0 || Nodes[std::size_t(N.Parent)].Label.empty();
            EXPECT_EQ(Top ? 0 : std::stoull(Nodes[std::size_t(N.Parent)].Label), Up) << "id " << Id;
            const std::uint64_t Above = Top ? 0 : Depth.at(N.Parent);
            if (!Merged) {
                EXPECT_EQ(Above, Node.Origin) << "id " << Id;
            }
            EXPECT_EQ(N.Length, std::to_string(End - Above)) << "id " << Id;
            Depth[int(I)] = Above + std::stoull(N.Length);
            // The children in the order of their ids, as the header promises.
            for (std::size_t C = 1; C < N.Children.size(); ++C)
                EXPECT_LT(std::stoull(Nodes[std::size_t(N.Children[C - 1])].Label),
                          std::stoull(Nodes[std::size_t(N.Children[C])].Label))
                    << "children of id " << Id;
        }
        for (std::size_t C = 1; C < Nodes[0].Children.size() && Nodes[0].Label.empty(); ++C)
            EXPECT_LT(std::stoull(Nodes[std::size_t(Nodes[0].Children[C - 1])].Label),
                      std::stoull(Nodes[std::size_t(Nodes[0].Children[C])].Label));
        std::size_t Written = 0;
        for (const auto& [Id, Node] : Lineage().Nodes())
            Written += !Merged || KeptHalves(Lineage(), Id) != 1;
        EXPECT_EQ(Labels.size(), Written);
        if (GetParam().KeepAll) {
            // The tips are the living and the dead that left no descendants.
            for (const std::uint64_t Id : Living)
                EXPECT_EQ(Tips.count(Id), 1u) << "id " << Id;
            for (const std::uint64_t Id : Tips)
                EXPECT_TRUE(Living.count(Id) == 1 || Lineage().Nodes().at(Id).End);
        } else {
            EXPECT_EQ(Tips, Living);
            EXPECT_EQ(Tips.size(), std::size_t(Run.World().CountBeasts()));
        }
        for (const auto& [Index, Ticks] : Depth) {
            if (Living.count(std::stoull(Nodes[std::size_t(Index)].Label))) {
                EXPECT_EQ(Ticks, Now); // the living reach the present
            }
        }
    }
}

// What a recursive reader descends: merged, as many brackets deep as the deepest line divided
// into two kept lines (the divisions on the way to a tip, counted in the lineage); kept, as
// many as it has generations. One more for the root joining several seeded lines.
TEST_P(PhylogenyExport, NewickNestsAsDeepAsTheTreeBranches) {
    int Branchings = 0, Generations = 0, Roots = 0;
    for (const auto& [Id, Node] : Lineage().Nodes()) {
        Roots += Node.Ancestor == 0;
        if (KeptHalves(Lineage(), Id) != 0)
            continue; // not a tip
        int Count = 0;
        for (std::uint64_t Up = Node.Ancestor; Up != 0; Up = Lineage().Nodes().at(Up).Ancestor)
            Count += KeptHalves(Lineage(), Up) == 2;
        Branchings = std::max(Branchings, Count);
        Generations = std::max(Generations, Node.Generation - 1);
    }
    const int Joined = Roots > 1 ? 1 : 0;
    EXPECT_EQ(NestingDepth(PhylogenyNewick(Lineage(), Run.Ticks())), Branchings + Joined);
    EXPECT_EQ(NestingDepth(PhylogenyNewick(Lineage(), Run.Ticks(), TNewickChains::Kept)),
              Generations + Joined);
    if (Run.Ticks() >= 30000 && !GetParam().KeepAll) {
        EXPECT_LT(Branchings, Generations); // lines died out along the way
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, PhylogenyExport,
                         testing::Values(TTreeCase{"Seeded", 7, 0, false, false},
                                         TTreeCase{"Seed7After30000", 7, 30000, false, false},
                                         TTreeCase{"Seed3After80000", 3, 80000, false, false},
                                         TTreeCase{"KeepAllSeed5After20000", 5, 20000, true, false},
                                         TTreeCase{"EveryLineDiedOut", 7, 3000, false, true},
                                         TTreeCase{"EveryLineDiedOutAllKept", 7, 3000, true, true}),
                         [](const testing::TestParamInfo<TTreeCase>& Info) {
                             return Info.param.Label;
                         });

// The extensions of Newick that common tools write and read, in any case; the CSV for any
// other name, an extension only at the end of the name.
TEST(NewickPath, IsKnownByItsExtensionInAnyCase) {
    for (const char* Path : {"tree.nwk", "a/b.NWK", "tree.newick", "tree.Newick", "x.tre", "x.TRE",
                             "x.tree", "x.TrEe", ".nwk", "run-{seed}.nwk"})
        EXPECT_TRUE(IsNewickPath(Path)) << Path;
    for (const char* Path : {"tree.csv", "tree.nwk.csv", "treenwk", "x.tre~", "nwk", "x.trees",
                             "x.ntree", "x.tre.gz", "", "tree.nw"})
        EXPECT_FALSE(IsNewickPath(Path)) << Path;
}

// The file type that the window's dialog and the page offer names exactly the extensions that
// give Newick, so that a file it shows is one the tree is written as Newick to.
TEST(NewickPath, FileTypeNamesEveryExtension) {
    const std::string_view Type = NewickFileType;
    const std::size_t Open = Type.find('('), Close = Type.find(')');
    ASSERT_NE(Open, std::string_view::npos);
    ASSERT_EQ(Close, Type.size() - 1);
    std::string Patterns;
    for (std::string_view Ending : NewickEndings) {
        EXPECT_TRUE(IsNewickPath(std::string("tree") + std::string(Ending))) << Ending;
        Patterns += (Patterns.empty() ? "*" : " *") + std::string(Ending);
    }
    EXPECT_EQ(Type.substr(Open + 1, Close - Open - 1), Patterns);
}

} // namespace
} // namespace wimmelfeld::test

// Ids and ancestry beside the table: through deaths that close a gap, divisions, a division
// on a full table, and a long run whose pruned tree must hold exactly the ancestors of the
// living; and nothing of it may change what the world does.
#include "Run.h"
#include "Statistics.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace wimmelfeld {
namespace {

using test::Beast;
using test::Genes;
using test::Place;

// Id and ancestor of every node, ordered, for comparing whole trees.
std::map<std::uint64_t, std::uint64_t> AncestorsOf(const TLineage& Lineage) {
    std::map<std::uint64_t, std::uint64_t> Result;
    for (const auto& [Id, Node] : Lineage.Nodes())
        Result[Id] = Node.Ancestor;
    return Result;
}

std::vector<std::uint64_t> SlotIds(const TWorld& World, const TLineage& Lineage) {
    std::vector<std::uint64_t> Ids;
    for (int Slot = 1; World.Beasts.Occupied(Slot); ++Slot)
        Ids.push_back(Lineage.IdAt(Slot));
    return Ids;
}

// ---- A small hand-built world ----

struct TSmallCase {
    const char* Label;
    bool KeepAll;
    // After the first beast starves and the second, moved down into its slot, divides.
    std::map<std::uint64_t, std::uint64_t> AfterTick;
    // After both halves of that division die as well.
    std::map<std::uint64_t, std::uint64_t> AfterLineEnds;
};

void PrintTo(const TSmallCase& Case, std::ostream* Out) {
    *Out << Case.Label;
}

class SmallLineage : public testing::TestWithParam<TSmallCase> {};

TEST_P(SmallLineage, IdsFollowTheBeastsThroughADeathAndADivision) {
    const TSmallCase& Case = GetParam();
    TWorld World;
    test::TScriptedRandom Script; // unscripted draws are 0: no food near the beasts
    World.UseRandomSource(Script);
    TLineage Lineage(Case.KeepAll);
    World.KeepLineage(&Lineage);
    Place(World, {Beast(200, 200, 1, 1),        // starves this tick
                  Beast(300, 200, 1, 900, 801), // moves down into slot 1, divides there
                  Beast(400, 200, 1, 500)});
    Lineage.Seed(World.Beasts, 3, World.Conditions());
    EXPECT_EQ(SlotIds(World, Lineage), (std::vector<std::uint64_t>{1, 2, 3}));

    Lineage.SetTick(1);
    World.StepWorld();
    Lineage.Follow(World.Events(), World.Conditions()); // as TRun::Step does
    // The staying half keeps slot 1 and takes the first new id; the appended half the next.
    ASSERT_EQ(World.CountBeasts(), 3);
    EXPECT_EQ(SlotIds(World, Lineage), (std::vector<std::uint64_t>{4, 3, 5}));
    EXPECT_EQ(AncestorsOf(Lineage), Case.AfterTick);
    const TLineageNode& Divided = Lineage.Nodes().at(2);
    EXPECT_EQ(Divided.End, std::optional<std::uint64_t>(1));
    for (const std::uint64_t Half : {4u, 5u}) {
        const TLineageNode& Node = Lineage.Nodes().at(Half);
        EXPECT_EQ(Node.Origin, 1u);
        EXPECT_FALSE(Node.End);
        EXPECT_EQ(Node.Generation, 2);
        EXPECT_EQ(Node.X, 300);
        EXPECT_EQ(Node.Y, 200);
        EXPECT_FALSE(Node.Garden);
    }
    EXPECT_EQ(Lineage.Nodes().at(4).Genes, World.Beasts[1].Genes);
    EXPECT_EQ(Lineage.Nodes().at(5).Genes, World.Beasts[3].Genes);
    EXPECT_NE(Lineage.Nodes().at(4).Genes, Lineage.Nodes().at(5).Genes); // each half mutated

    // Slot 3 first, then slot 1: the third beast moves down between the two deaths.
    Lineage.SetTick(7);
    World.KillBeast(3);
    World.KillBeast(1);
    EXPECT_EQ(SlotIds(World, Lineage), (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(AncestorsOf(Lineage), Case.AfterLineEnds);
    if (Case.KeepAll) {
        EXPECT_EQ(Lineage.Nodes().at(5).End, std::optional<std::uint64_t>(7));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmallLineage,
    testing::Values(TSmallCase{"Pruned", false, {{2, 0}, {3, 0}, {4, 2}, {5, 2}}, {{3, 0}}},
                    TSmallCase{"KeepAll",
                               true,
                               {{1, 0}, {2, 0}, {3, 0}, {4, 2}, {5, 2}},
                               {{1, 0}, {2, 0}, {3, 0}, {4, 2}, {5, 2}}}),
    [](const testing::TestParamInfo<TSmallCase>& Info) { return Info.param.Label; });

TEST(FullTableLineage, ADivisionMakesNoIdsUntilASlotIsFree) {
    TWorld World;
    test::TScriptedRandom Script;
    World.UseRandomSource(Script);
    TLineage Lineage;
    World.KeepLineage(&Lineage);
    // A grid 30 pixels apart, away from where the unscripted showers fall.
    std::vector<TBeast> Beasts;
    for (int I = 0; I < MaxBeasts; ++I)
        Beasts.push_back(Beast(20 + (I % 25) * 30, 20 + (I / 25) * 45, 1 + I % 6, 500, 0));
    Beasts[0].Age = 800;
    Beasts[0].Energy = 900;
    Beasts[299].Energy = 1; // starves in the first tick, after slot 1 could not divide
    Place(World, Beasts);
    Lineage.Seed(World.Beasts, MaxBeasts, World.Conditions());

    World.DivideBeast(150); // by hand, on the full table
    Lineage.SetTick(1);
    World.StepWorld();
    Lineage.Follow(World.Events(), World.Conditions()); // as TRun::Step does
    EXPECT_EQ(Lineage.LastId(), std::uint64_t(MaxBeasts));
    EXPECT_EQ(World.Beasts[1].Generation, 1);
    EXPECT_EQ(Lineage.IdAt(1), 1u);
    EXPECT_EQ(Lineage.IdAt(MaxBeasts), 0u);
    EXPECT_EQ(Lineage.Nodes().count(MaxBeasts), 0u);
    EXPECT_FALSE(Lineage.Nodes().at(1).End);

    Lineage.SetTick(2);
    World.StepWorld();
    Lineage.Follow(World.Events(), World.Conditions()); // as TRun::Step does
    ASSERT_EQ(World.CountBeasts(), MaxBeasts);
    EXPECT_EQ(Lineage.IdAt(1), std::uint64_t(MaxBeasts + 1));
    EXPECT_EQ(Lineage.IdAt(MaxBeasts), std::uint64_t(MaxBeasts + 2));
    EXPECT_EQ(Lineage.Nodes().at(MaxBeasts + 1).Ancestor, 1u);
    EXPECT_EQ(Lineage.Nodes().at(MaxBeasts + 2).Ancestor, 1u);
    EXPECT_EQ(Lineage.Nodes().at(1).End, std::optional<std::uint64_t>(2));
}

// Beasts put in by hand, as tests and tools do, came from no seeding: they and their halves
// stay without ids through a division and a death, and no common ancestor is claimed for a
// world that holds them.
TEST(HandPlacedLineage, BeastsWithoutIdsDivideAndDieWithoutIds) {
    TWorld World;
    test::TScriptedRandom Script;
    World.UseRandomSource(Script);
    TLineage Lineage;
    World.KeepLineage(&Lineage);
    Place(World, {Beast(200, 200, 1, 500)});
    Lineage.Seed(World.Beasts, 1, World.Conditions());
    test::PlaceBeast(World, Beast(300, 200, 1, 900, 801)); // divides this tick
    test::PlaceBeast(World, Beast(400, 200, 1, 1));        // starves this tick
    World.DrawBeasts();
    EXPECT_FALSE(MeasureWorld(World).MrcaTick);

    Lineage.SetTick(1);
    World.StepWorld();
    Lineage.Follow(World.Events(), World.Conditions()); // as TRun::Step does
    ASSERT_EQ(World.CountBeasts(), 3);
    EXPECT_EQ(SlotIds(World, Lineage), (std::vector<std::uint64_t>{1, 0, 0}));
    EXPECT_EQ(Lineage.LastId(), 1u);
    EXPECT_EQ(AncestorsOf(Lineage), (std::map<std::uint64_t, std::uint64_t>{{1, 0}}));
    EXPECT_FALSE(MeasureWorld(World).MrcaTick);
}

// ---- A long run ----

// The ancestors of the living in a tree that keeps every node: the pruned tree by brute force.
std::set<std::uint64_t> AncestryOfTheLiving(const TLineage& All) {
    std::set<std::uint64_t> Kept;
    for (const auto& [Id, Node] : All.Nodes())
        if (!Node.End)
            for (std::uint64_t Up = Id; Up != 0 && Kept.insert(Up).second;)
                Up = All.Nodes().at(Up).Ancestor;
    return Kept;
}

// The deepest node on the line of every living beast, searched the long way: none when the
// lines reach different seeded beasts or nothing lives.
std::optional<std::uint64_t> MrcaByLines(const TLineage& Lineage,
                                         const std::set<std::uint64_t>& Living) {
    std::optional<std::vector<std::uint64_t>> Common; // root first
    for (const std::uint64_t Id : Living) {
        std::vector<std::uint64_t> Line;
        for (std::uint64_t Up = Id; Up != 0; Up = Lineage.Nodes().at(Up).Ancestor)
            Line.insert(Line.begin(), Up);
        if (!Common) {
            Common = Line;
            continue;
        }
        std::size_t Same = 0;
        while (Same < Common->size() && Same < Line.size() && (*Common)[Same] == Line[Same])
            ++Same;
        Common->resize(Same);
    }
    if (!Common || Common->empty())
        return std::nullopt;
    return Common->back();
}

// Three seeded beasts coalesce soon: the common ancestor appears, moves down and is the one
// the lines give at every row, in the pruned tree and in the whole one.
TEST(LongLineage, FindsTheCommonAncestorStepByStep) {
    TRun Pruned(7), All(7);
    All.KeepLineage(true, true);
    TConditions Few;
    Few.SeedBeasts = 3;
    std::set<std::uint64_t> Ancestors;
    for (TRun* Run : {&Pruned, &All}) {
        Run->SetConditions(Few);
        Run->NewWorld();
    }
    for (std::uint64_t Tick = 1; Tick <= 40000; ++Tick) {
        for (TRun* Run : {&Pruned, &All})
            Run->Step();
        if (Tick % 500 != 0)
            continue;
        SCOPED_TRACE("tick " + std::to_string(Tick));
        std::set<std::uint64_t> Living;
        for (int Slot = 1; Pruned.World().Beasts.Occupied(Slot); ++Slot)
            Living.insert(Pruned.Lineage()->IdAt(Slot));
        for (const TRun* Run : {&Pruned, &All})
            ASSERT_EQ(Run->Lineage()->Mrca(), MrcaByLines(*Run->Lineage(), Living));
        if (const auto Mrca = Pruned.Lineage()->Mrca())
            Ancestors.insert(*Mrca);
        ASSERT_EQ(Pruned.Measure().MrcaTick, Pruned.Lineage()->MrcaOrigin());
    }
    EXPECT_GE(Ancestors.size(), 2u) << "the common ancestor never moved";
}

TEST(LongLineage, KeepsTheAncestorsOfTheLivingWithGenerationsAsDepthsAndChangesNothing) {
    constexpr std::uint32_t Seed = 7;
    TRun Plain(Seed), Pruned(Seed), All(Seed);
    Pruned.KeepLineage(true);
    All.KeepLineage(true, true);
    for (TRun* Run : {&Plain, &Pruned, &All})
        Run->NewWorld();
    constexpr std::uint64_t Ticks = 60000, Every = 6000;
    for (std::uint64_t Tick = 1; Tick <= Ticks; ++Tick) {
        for (TRun* Run : {&Plain, &Pruned, &All})
            Run->Step();
        if (Tick % Every != 0)
            continue;
        SCOPED_TRACE("tick " + std::to_string(Tick));
        // Nothing of the lineage draws or writes the table.
        for (const TRun* Run : {&Pruned, &All}) {
            const TWorld& W = Run->World();
            for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
                ASSERT_EQ(W.Beasts[Slot], Plain.World().Beasts[Slot]) << "slot " << Slot;
            ASSERT_TRUE(std::equal(W.Picture.NativeData(),
                                   W.Picture.NativeData() + FieldWidth * FieldHeight,
                                   Plain.World().Picture.NativeData()));
        }
        const TLineage& Tree = *Pruned.Lineage();
        const TLineage& Whole = *All.Lineage();
        // The living: one node each, distinct, without end, with the beast's genes and
        // generation (genes change only in a division, which begins new nodes).
        const TWorld& W = Pruned.World();
        std::set<std::uint64_t> Living;
        for (int Slot = 1; W.Beasts.Occupied(Slot); ++Slot) {
            const TLineageNode& Node = Tree.Nodes().at(Tree.IdAt(Slot));
            EXPECT_TRUE(Living.insert(Node.Id).second) << "id " << Node.Id << " twice";
            EXPECT_FALSE(Node.End);
            EXPECT_EQ(Node.Genes, W.Beasts[Slot].Genes);
            EXPECT_EQ(Node.Generation, W.Beasts[Slot].Generation);
            EXPECT_EQ(Whole.IdAt(Slot), Node.Id);
        }
        // The common ancestor found step by step is the one the lines give.
        for (const TLineage* Lineage : {&Tree, &Whole}) {
            const std::optional<std::uint64_t> Mrca = MrcaByLines(*Lineage, Living);
            ASSERT_EQ(Lineage->Mrca(), Mrca);
            EXPECT_EQ(Lineage->MrcaOrigin(),
                      Mrca ? std::optional(Lineage->Nodes().at(*Mrca).Origin) : std::nullopt);
        }
        EXPECT_EQ(Pruned.Measure().MrcaTick, Tree.MrcaOrigin());
        // Generation is the depth in the tree, the seeded at 1, in both trees.
        for (const TLineage* Lineage : {&Tree, &Whole})
            for (const auto& [Id, Node] : Lineage->Nodes()) {
                int Depth = 1;
                for (std::uint64_t Up = Node.Ancestor; Up != 0; ++Depth)
                    Up = Lineage->Nodes().at(Up).Ancestor;
                ASSERT_EQ(Node.Generation, Depth) << "id " << Id;
                ASSERT_EQ(Node.End.has_value(), Living.count(Id) == 0) << "id " << Id;
                if (Node.Ancestor != 0) {
                    ASSERT_EQ(Node.Origin, Lineage->Nodes().at(Node.Ancestor).End) << "id " << Id;
                }
            }
        // Pruning keeps exactly the ancestry of the living, with the same records.
        const std::set<std::uint64_t> Expected = AncestryOfTheLiving(Whole);
        std::set<std::uint64_t> Kept;
        for (const auto& [Id, Node] : Tree.Nodes()) {
            Kept.insert(Id);
            const TLineageNode& Same = Whole.Nodes().at(Id);
            EXPECT_EQ(Node.Origin, Same.Origin);
            EXPECT_EQ(Node.End, Same.End);
            EXPECT_EQ(Node.Genes, Same.Genes);
            EXPECT_EQ(std::pair(Node.X, Node.Y), std::pair(Same.X, Same.Y));
            EXPECT_EQ(Node.Garden, Same.Garden);
        }
        EXPECT_EQ(Kept, Expected);
    }
    // The run went on long enough to die out in places and to divide deep.
    EXPECT_LT(Pruned.Lineage()->Nodes().size(), All.Lineage()->Nodes().size());
}

// ---- The ticks and places of births and ends ----

// A birth or end carries the tick in which it happens: the tick the run counts once the step
// is done, the one the history's row of that step carries. A birth one tick early would make
// every origin_time, destruction_time and mrca_tick of the files one early.
TEST(LongLineage, RecordsEachBirthAndEndWithTheTickOfItsStep) {
    TRun Run(7);
    Run.KeepLineage(true, true); // the dead stay, to be read after their step
    Run.NewWorld();
    std::set<std::uint64_t> Alive;
    for (std::uint64_t Id = 1; Id <= Run.Lineage()->LastId(); ++Id)
        Alive.insert(Id);
    int Births = 0, Ends = 0;
    while (Run.Ticks() < 1500) {
        const std::uint64_t Before = Run.Lineage()->LastId();
        ASSERT_TRUE(Run.Step());
        const TLineage& Tree = *Run.Lineage();
        for (auto Id = Alive.begin(); Id != Alive.end();) {
            const TLineageNode& Node = Tree.Nodes().at(*Id);
            if (!Node.End) {
                ++Id;
                continue;
            }
            ASSERT_EQ(*Node.End, Run.Ticks()) << "the end of id " << *Id;
            ++Ends;
            Id = Alive.erase(Id);
        }
        for (std::uint64_t Id = Before + 1; Id <= Tree.LastId(); ++Id) {
            ASSERT_EQ(Tree.Nodes().at(Id).Origin, Run.Ticks()) << "the birth of id " << Id;
            ++Births;
            Alive.insert(Id);
        }
        if (Births > 0) {
            // The row of the step counts the newborn, and its common ancestor is the tree's.
            const TStatistics Row = Run.Measure();
            ASSERT_EQ(Row.Population, int(Alive.size()));
            ASSERT_EQ(Row.MrcaTick, Tree.MrcaOrigin());
        }
    }
    EXPECT_GT(Births, 0);
    EXPECT_GT(Ends, Births); // deaths as well as divisions
}

// A birth's region is judged by the garden in force at its tick: after a change of the garden,
// not by the default garden nor the new world's.
TEST(LongLineage, JudgesABirthsRegionByTheGardenInForce) {
    TRun Run(7);
    Run.NewWorld();
    for (int Tick = 0; Tick < 500; ++Tick)
        Run.Step();
    // A large garden in the middle: (100, 100), the default garden's centre, lies outside it.
    TConditions Moved = Run.Conditions();
    Moved.GardenX = 400;
    Moved.GardenY = 300;
    Moved.GardenRadius = 299;
    Run.SetConditions(Moved);
    const std::uint64_t Changed = Run.Ticks();
    for (int Tick = 0; Tick < 6000; ++Tick)
        Run.Step();
    int Born = 0, Differs = 0;
    for (const auto& [Id, Node] : Run.Lineage()->Nodes()) {
        if (Node.Origin <= Changed)
            continue;
        ++Born;
        const std::int64_t DX = Node.X - 400, DY = Node.Y - 300;
        EXPECT_EQ(Node.Garden, DX * DX + DY * DY <= 299 * 299)
            << "id " << Id << " born at " << Node.X << ", " << Node.Y;
        Differs += Node.Garden != InGarden(Node.X, Node.Y);
    }
    EXPECT_GT(Born, 0);
    EXPECT_GT(Differs, 0) << "no birth where the two gardens disagree";
}

// ---- Trees refused on restoring ----

// A whole tree of seed 7 after 20 000 ticks (past id 300, so that the ids of a seeding have
// been outgrown), as a world file gives it back: the steps' own, which Restore takes.
struct TSavedRun {
    TSavedLineage Saved;
    TBeastTable Beasts;
    std::uint64_t Tick = 0;
    int Count = 0; // living beasts, slots 1..Count
};

TSavedRun WholeTreeOfSeed7() {
    TRun Run(7);
    Run.KeepLineage(true, true);
    Run.NewWorld();
    for (int Tick = 0; Tick < 20000; ++Tick)
        Run.Step();
    TSavedRun Result;
    const TLineage& Tree = *Run.Lineage();
    Result.Saved.KeepAll = true;
    Result.Saved.LastId = Tree.LastId();
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        Result.Saved.SlotIds[std::size_t(Slot - 1)] = Tree.IdAt(Slot);
    for (const auto& [Id, Node] : Tree.Nodes())
        Result.Saved.Nodes.push_back(Node);
    std::sort(Result.Saved.Nodes.begin(), Result.Saved.Nodes.end(),
              [](const TLineageNode& A, const TLineageNode& B) { return A.Id < B.Id; });
    Result.Beasts = Run.World().Beasts;
    Result.Tick = Run.Ticks();
    Result.Count = Run.World().CountBeasts();
    return Result;
}

TLineageNode& NodeOf(TSavedRun& Run, std::uint64_t Id) {
    return Run.Saved.Nodes.at(std::size_t(Id - 1)); // a whole tree holds ids 1..LastId in order
}

// Whether Id has a kept half.
bool Divided(const TSavedRun& Run, std::uint64_t Id) {
    return std::any_of(Run.Saved.Nodes.begin(), Run.Saved.Nodes.end(),
                       [Id](const TLineageNode& Node) { return Node.Ancestor == Id; });
}

// A dead beast without descendants, born of a division, with an id in From..To.
std::uint64_t DeadTip(const TSavedRun& Run, std::uint64_t From, std::uint64_t To) {
    for (const TLineageNode& Node : Run.Saved.Nodes)
        if (Node.Id >= From && Node.Id <= To && Node.Ancestor != 0 && Node.End &&
            !Divided(Run, Node.Id))
            return Node.Id;
    ADD_FAILURE() << "no dead tip with an id from " << From << " to " << To;
    return From;
}

// The dead tip Id made a seeded beast: no ancestor, born at tick 0, generation 1.
void MakeSeeded(TSavedRun& Run, std::uint64_t Id) {
    TLineageNode& Node = NodeOf(Run, Id);
    Node.Ancestor = 0;
    Node.Origin = 0;
    Node.Generation = 1;
}

struct TRestoreFault {
    const char* Name;
    void (*Change)(TSavedRun& Run);
    std::string (*Why)(const TSavedRun& Before); // the whole reason, for the unchanged tree
};

void PrintTo(const TRestoreFault& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// The slot of the first living beast born of a division (in a whole tree, its ancestor keeps
// both its halves).
int SlotOfAHalf(const TSavedRun& Run) {
    for (int Slot = 1; Slot <= Run.Count; ++Slot) {
        const TLineageNode& Node = Run.Saved.Nodes.at(Run.Saved.SlotIds[std::size_t(Slot - 1)] - 1);
        if (Node.Ancestor != 0)
            return Slot;
    }
    ADD_FAILURE() << "no living beast born of a division";
    return 1;
}

const TRestoreFault RestoreFaults[] = {
    // A living half copied under a new id into the next slot: its ancestor would have divided
    // into three. The check is also what stops a duplicated beast.
    {"ThreeHalves",
     [](TSavedRun& Run) {
         const int Slot = SlotOfAHalf(Run);
         TLineageNode Copy = NodeOf(Run, Run.Saved.SlotIds[std::size_t(Slot - 1)]);
         Copy.Id = ++Run.Saved.LastId;
         Run.Saved.Nodes.push_back(Copy);
         Run.Saved.SlotIds[std::size_t(Run.Count)] = Copy.Id;
         Run.Beasts[Run.Count + 1] = Run.Beasts[Slot];
     },
     [](const TSavedRun& Run) {
         const TLineageNode& Half =
             Run.Saved.Nodes.at(Run.Saved.SlotIds[std::size_t(SlotOfAHalf(Run) - 1)] - 1);
         return "node " + std::to_string(Half.Ancestor) + ": more than two halves";
     }},
    // A beast born of a division made a seeded one, with an id that the seeding could have
    // given (at most 300) but above the first born beast's.
    {"SeededAfterABirth",
     [](TSavedRun& Run) { MakeSeeded(Run, DeadTip(Run, SeedCount + 2, MaxBeasts)); },
     [](const TSavedRun& Run) {
         return "node " + std::to_string(DeadTip(Run, SeedCount + 2, MaxBeasts)) +
                ": seeded after the birth of node " + std::to_string(SeedCount + 1);
     }},
    // The same past the ids any seeding gives.
    {"SeededPastTheSeedingsIds",
     [](TSavedRun& Run) { MakeSeeded(Run, DeadTip(Run, MaxBeasts + 1, Run.Saved.LastId)); },
     [](const TSavedRun& Run) {
         return "node " + std::to_string(DeadTip(Run, MaxBeasts + 1, Run.Saved.LastId)) +
                ": seeded, but a seeding gives at most 300 ids";
     }},
};

class RestoredLineage : public testing::TestWithParam<TRestoreFault> {};

TEST_P(RestoredLineage, IsRefusedForItsOwnReason) {
    static const TSavedRun Base = WholeTreeOfSeed7();
    ASSERT_GT(Base.Saved.LastId, std::uint64_t(MaxBeasts));
    ASSERT_LT(Base.Count, MaxBeasts); // a slot free for a copy
    std::string Why;
    TLineage Tree;
    ASSERT_TRUE(Tree.Restore(Base.Saved, Base.Beasts, Base.Tick, Why)) << Why;
    TSavedRun Changed = Base;
    GetParam().Change(Changed);
    TLineage Refused;
    EXPECT_FALSE(Refused.Restore(Changed.Saved, Changed.Beasts, Changed.Tick, Why));
    EXPECT_EQ(Why, GetParam().Why(Base));
    EXPECT_TRUE(Refused.Nodes().empty()); // the tree unchanged
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoredLineage, testing::ValuesIn(RestoreFaults),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace wimmelfeld

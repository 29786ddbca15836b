// A saved world, loaded into another world, runs on exactly as the world that never stopped:
// the same table, picture, last turn, random draws and history.
#include "FileTestSupport.h"
#include "PngWriter.h"
#include "Rules.h"
#include "Statistics.h"
#include "TestWorld.h"
#include "ValidWorld.h"
#include "WorldFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <tuple>
#include <vector>

namespace wimmelfeld::test {
namespace {

enum class TStart {
    Young,     // a new world
    FullTable, // a new world whose table was then filled by hand: 300 beasts
    Empty,     // a new world whose beasts were then cleared
};

struct TContinuationCase {
    TStart Start;
    std::uint32_t Seed;
    std::uint64_t Before; // ticks before saving
    std::uint64_t After;  // ticks after loading
    bool UsedTarget;      // load into a world that ran other beasts (other turn tables)
};

void PrintTo(const TContinuationCase& Case, std::ostream* Out) {
    static const char* Names[] = {"young", "full table", "empty"};
    *Out << Names[int(Case.Start)] << " world, seed " << Case.Seed << ", " << Case.Before << " + "
         << Case.After << " ticks" << (Case.UsedTarget ? ", into a used world" : "");
}

void Begin(TRun& Run, const TContinuationCase& Case) {
    StartRun(Run, Case.Seed);
    if (Case.Start == TStart::FullTable) {
        Place(Run.World(), FullTable());
        // Its history then starts at that tick, so that the last row is where a run that long
        // would have it.
        Run.TakeOver(Run.Seed(), FullTableTicks, THistory());
    } else if (Case.Start == TStart::Empty) {
        Run.World().ClearBeasts();
    }
}

class Continuation : public testing::TestWithParam<TContinuationCase> {};

TEST_P(Continuation, RunsOnAsTheWorldThatNeverStopped) {
    const TContinuationCase& Case = GetParam();
    TRun SavedRun(1);
    Begin(SavedRun, Case);
    Advance(SavedRun, Case.Before);
    const std::string File = EncodeWorldFile(SavedRun);

    TRun StraightRun(1);
    Begin(StraightRun, Case);
    Advance(StraightRun, Case.Before + Case.After);

    TDecodedWorld Decoded = DecodeWorldFile(File);
    ASSERT_TRUE(Decoded.World) << Decoded.Error.Message();
    TRun LoadedRun(4242);
    if (Case.UsedTarget) {
        StartRun(LoadedRun, Case.Seed + 1000);
        Advance(LoadedRun, 900);
    }
    ApplyWorldFile(*Decoded.World, LoadedRun);
    EXPECT_EQ(LoadedRun.Seed(), SavedRun.Seed());
    EXPECT_EQ(LoadedRun.Ticks(), SavedRun.Ticks());
    Advance(LoadedRun, Case.After);

    TWorld& Loaded = LoadedRun.World();
    TWorld& Straight = StraightRun.World();
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        ASSERT_EQ(Loaded.Beasts[Slot], Straight.Beasts[Slot]) << "slot " << Slot;
    EXPECT_EQ(std::memcmp(Loaded.Picture.NativeData(), Straight.Picture.NativeData(),
                          sizeof(TNativePixel) * FieldWidth * FieldHeight),
              0);
    EXPECT_EQ(Loaded.Picture.PenColor, Straight.Picture.PenColor);
    EXPECT_EQ(Loaded.Picture.BrushColor, Straight.Picture.BrushColor);
    EXPECT_EQ(Loaded.LastTurn, Straight.LastTurn);
    EXPECT_EQ(Loaded.RandomState(), Straight.RandomState());
    for (std::uint32_t Range : {795u, 6u, 3u, 1000000007u})
        EXPECT_EQ(Loaded.RandomSource().Random(Range), Straight.RandomSource().Random(Range));
    EXPECT_EQ(Loaded.RandomSource().Random(), Straight.RandomSource().Random());
    EXPECT_EQ(LoadedRun.Ticks(), StraightRun.Ticks());
    EXPECT_EQ(LoadedRun.History().Stride(), StraightRun.History().Stride());
    EXPECT_TRUE(SameRows(LoadedRun.History().Rows(), StraightRun.History().Rows()));
    EXPECT_EQ(LoadedRun.History().Rows().size(), StraightRun.History().Rows().size());
    // The same ids and tree (none for the full table, whose beasts were placed by hand).
    EXPECT_EQ(Case.Start == TStart::FullTable, StraightRun.Lineage() == nullptr);
    EXPECT_EQ(LineageDifference(LoadedRun.Lineage(), StraightRun.Lineage()), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, Continuation,
                         testing::Values(TContinuationCase{TStart::Young, 1, 0, 50, false},
                                         TContinuationCase{TStart::Young, 2, 0, 900, true},
                                         TContinuationCase{TStart::Young, 3, 150, 1000, false},
                                         TContinuationCase{TStart::Young, 4, 850, 400, true},
                                         TContinuationCase{TStart::Young, 5, 1234, 321, false},
                                         TContinuationCase{TStart::FullTable, 6, 0, 30, false},
                                         TContinuationCase{TStart::FullTable, 7, 5, 200, true},
                                         TContinuationCase{TStart::FullTable, 8, 40, 40, false},
                                         TContinuationCase{TStart::Empty, 9, 0, 20, false},
                                         TContinuationCase{TStart::Empty, 10, 300, 150, true}));

// ---- Under other conditions, changed on the way ----

using TSchedule = std::vector<TConditionChange>;

TConditions With(std::function<void(TConditions&)> Change) {
    TConditions Conditions;
    Change(Conditions);
    return Conditions;
}

struct TConditionsCase {
    const char* Name;
    std::uint32_t Seed;
    TConditions Start;  // of the new world
    TSchedule Changes;  // each made after its tick, as the runner's --change makes them
    std::uint64_t Save; // the tick saved at
    std::uint64_t End;
    // The changes at the saved tick made after loading (as --load with --set makes them)
    // instead of before saving (as a change in the window, then "Speichern").
    bool ChangeAfterLoad = false;
    // After the new world: a table built by hand, for a state that a new world reaches too
    // rarely to wait for.
    std::function<void(TRun&)> Build = nullptr;
    // What the saved world shows, so that the case tests what it names.
    std::function<void(const TRun&)> Expect = nullptr;
};

void PrintTo(const TConditionsCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Runs Run to tick To, making each change of Changes after its tick: those at Run's tick now
// only when AtFrom, those at To only when AtTo.
void RunTo(TRun& Run, const TSchedule& Changes, std::uint64_t To, bool AtFrom, bool AtTo) {
    for (bool First = true;; First = false) {
        if ((!First || AtFrom) && (Run.Ticks() < To || AtTo))
            for (const TConditionChange& Change : Changes)
                if (Change.Tick == Run.Ticks())
                    Run.SetConditions(Change.Conditions);
        if (Run.Ticks() == To)
            return;
        Run.Step();
    }
}

void Begin(TRun& Run, const TConditionsCase& Case) {
    Run.SetConditions(Case.Start);
    StartRun(Run, Case.Seed);
    if (Case.Build)
        Case.Build(Run);
}

class ContinuationUnderConditions : public testing::TestWithParam<TConditionsCase> {};

TEST_P(ContinuationUnderConditions, RunsOnAsTheRunThatNeverStopped) {
    const TConditionsCase& Case = GetParam();
    TRun StraightRun(1);
    Begin(StraightRun, Case);
    RunTo(StraightRun, Case.Changes, Case.End, true, true);

    TRun SavedRun(1);
    Begin(SavedRun, Case);
    RunTo(SavedRun, Case.Changes, Case.Save, true, !Case.ChangeAfterLoad);
    if (Case.Expect)
        Case.Expect(SavedRun);
    const std::string File = EncodeWorldFile(SavedRun);

    TDecodedWorld Decoded = DecodeWorldFile(File);
    ASSERT_TRUE(Decoded.World) << Decoded.Error.Message();
    TRun LoadedRun(4242);
    StartRun(LoadedRun, Case.Seed + 1000); // a used world, under the defaults
    Advance(LoadedRun, 300);
    ApplyWorldFile(*Decoded.World, LoadedRun);
    EXPECT_EQ(LoadedRun.StartConditions(), SavedRun.StartConditions());
    EXPECT_EQ(LoadedRun.Changes(), SavedRun.Changes());
    EXPECT_EQ(LoadedRun.Conditions(), SavedRun.Conditions());
    // Saved again, the same bytes.
    EXPECT_TRUE(EncodeWorldFile(LoadedRun) == File) << "saving again changed the file";

    RunTo(LoadedRun, Case.Changes, Case.End, Case.ChangeAfterLoad, true);
    // The whole state byte for byte: table, picture, random state, history and conditions.
    EXPECT_TRUE(EncodeWorldFile(LoadedRun) == EncodeWorldFile(StraightRun))
        << "the loaded run went another way";
    for (std::uint64_t Tick : {std::uint64_t(0), Case.Save, Case.Save + 1, Case.End})
        EXPECT_EQ(LoadedRun.ConditionsAt(Tick), StraightRun.ConditionsAt(Tick)) << "tick " << Tick;
    // "Neu" after it: a new world of the conditions in force, the new world's among them.
    for (TRun* Run : {&LoadedRun, &StraightRun}) {
        Run->NewWorld();
        Advance(*Run, 50);
    }
    EXPECT_TRUE(EncodeWorldFile(LoadedRun) == EncodeWorldFile(StraightRun))
        << "the next new world went another way";
}

// A garden elsewhere and larger, richer food, a larger mutation step: each changes where food
// falls or what a beast does, so that a loaded run that lost them goes another way.
const TConditions Elsewhere = With([](TConditions& C) {
    C.GardenX = 400;
    C.GardenY = 300;
    C.GardenRadius = 80;
});
const TConditions ElsewhereRicher = With([](TConditions& C) {
    C = Elsewhere;
    C.FoodEnergy = 60;
    C.MutationStep = 3;
});
const TConditions NoGarden = With([](TConditions& C) {
    C.GardenDrops = 0;
    C.OpenDrops = 6;
});
const TConditions Poor = With([](TConditions& C) { C.FoodEnergy = 20; });

// Beasts at (400, 300) and (410, 300) on a field without food, claiming 10 ticks: the first
// has energy 1 and starves on the next step, the second 2500 under a cap of 3000.
void DyingBeforeRich(TRun& Run) {
    TWorld& World = Run.World();
    World.Picture.BrushColor = FieldColor;
    World.Picture.FillRect(Rect(0, 0, FieldWidth, FieldHeight));
    Place(World, {Beast(400, 300, 1, 1, 5), Beast(410, 300, 1, 2500, 5)});
    Run.TakeOver(Run.Seed(), 10, THistory());
}

bool AnyBeast(const TRun& Run, const std::function<bool(const TBeast&)>& Test) {
    const TWorld& World = Run.World();
    for (int Slot = 1; World.Beasts.Occupied(Slot); ++Slot)
        if (Test(World.Beasts[Slot]))
            return true;
    return false;
}

const std::vector<TConditionsCase> ConditionsCases = {
    {"other start conditions, no change", 11, Elsewhere, {}, 500, 1200},
    {"changes before and after the save",
     12,
     Poor,
     {{300, ElsewhereRicher}, {900, NoGarden}},
     600,
     1500},
    {"saved after a change at its tick", 13, {}, {{400, Elsewhere}, {800, Poor}}, 400, 1000},
    {"saved before a change at its tick, made after loading",
     13,
     {},
     {{400, Elsewhere}, {800, Poor}},
     400,
     1000,
     true},
    {"two changes at one tick, saved between them and after",
     14,
     Elsewhere,
     {{250, Poor}, {250, NoGarden}, {700, Elsewhere}},
     700,
     1100},
    {"saved at tick 0, changed there after loading", 15, {}, {{0, NoGarden}}, 0, 400, true},
    {"the new world's conditions changed",
     16,
     {},
     {{100, With([](TConditions& C) {
           C.Showers = 10;
           C.SeedBeasts = 5;
       })}},
     300,
     500},
    // Energies that the conditions allow although the cap in force does not.
    {"seeded beasts above the cap, saved at tick 0",
     17,
     With([](TConditions& C) {
         C.SeedEnergy = 1500;
         C.MaxEnergy = 100;
     }),
     {},
     0,
     300,
     false,
     nullptr,
     [](const TRun& Run) {
         EXPECT_TRUE(AnyBeast(Run, [](const TBeast& B) { return B.Energy > 100; }));
     }},
    {"a beast slid past a lowered cap",
     18,
     With([](TConditions& C) { C.MaxEnergy = 3000; }),
     {{10, TConditions{}}},
     11,
     300,
     false,
     DyingBeforeRich,
     [](const TRun& Run) {
         EXPECT_EQ(Run.World().CountBeasts(), 1);
         EXPECT_TRUE(AnyBeast(Run, [](const TBeast& B) { return B.Energy > MaxEnergy; }));
     }},
    // Division at age 0 too: a child born on tick 1 and moved in it is 2 at tick 1.
    {"halves of energy 0 and a child older than the world, at division 0 / 0",
     19,
     With([](TConditions& C) {
         C.DivisionAge = 0;
         C.DivisionEnergy = 0;
     }),
     {},
     1,
     100,
     false,
     nullptr,
     [](const TRun& Run) {
         EXPECT_TRUE(AnyBeast(Run, [](const TBeast& B) { return B.Energy == 0; }));
         EXPECT_TRUE(AnyBeast(Run, [](const TBeast& B) { return B.Age == 2; }));
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ContinuationUnderConditions, testing::ValuesIn(ConditionsCases));

// A tree that keeps every beast goes on whole from the file, into a run that would prune its
// own: the same tree, rows and bytes as the run that never stopped.
TEST(WorldFile, GoesOnWithTheWholeTreeOfARunThatKeepsEveryBeast) {
    TRun SavedRun(1), StraightRun(1), LoadedRun(5);
    for (TRun* Run : {&SavedRun, &StraightRun}) {
        Run->KeepLineage(true, true);
        StartRun(*Run, 12);
    }
    Advance(SavedRun, 700);
    Advance(StraightRun, 1200);
    const TDecodedWorld Decoded = DecodeWorldFile(EncodeWorldFile(SavedRun));
    ASSERT_TRUE(Decoded.World) << Decoded.Error.Message();
    ApplyWorldFile(*Decoded.World, LoadedRun);
    Advance(LoadedRun, 500);
    ASSERT_NE(LoadedRun.Lineage(), nullptr);
    EXPECT_TRUE(LoadedRun.Lineage()->KeepsAll());
    EXPECT_EQ(LoadedRun.Lineage()->Nodes().size(), LoadedRun.Lineage()->LastId());
    EXPECT_EQ(LineageDifference(LoadedRun.Lineage(), StraightRun.Lineage()), "");
    EXPECT_TRUE(SameRows(LoadedRun.History().Rows(), StraightRun.History().Rows()));
    EXPECT_TRUE(EncodeWorldFile(LoadedRun) == EncodeWorldFile(StraightRun));
}

// A new world's seeded beasts stand anywhere in columns 5..799 and rows 5..599, beyond the
// borders that a move keeps: the check must take every new world. 40 seeds see some 4 beasts
// in the outer two columns or rows.
TEST(WorldFile, TakesTheFileOfEveryNewWorld) {
    for (std::uint32_t Seed = 100; Seed < 140; ++Seed) {
        TRun Run(Seed);
        Run.NewWorld();
        const TDecodedWorld Decoded = DecodeWorldFile(EncodeWorldFile(Run));
        ASSERT_TRUE(Decoded.World) << "seed " << Seed << ": " << Decoded.Error.Message();
        for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
            ASSERT_EQ(Decoded.World->Beasts[Slot], Run.World().Beasts[Slot]);
    }
}

// A viewer shows the field: the file is EncodePng's PNG with one more chunk just before the
// end, a private ancillary one that an editor must not copy.
TEST(WorldFile, IsThePictureFileWithTheStateBeforeTheEnd) {
    TRun Run(17);
    StartRun(Run, 17);
    Advance(Run, 120);
    const std::string File = EncodeWorldFile(Run);
    EXPECT_EQ(WithoutState(File), EncodePng(Run.World().Picture));
    const std::vector<TChunk> Chunks = SplitPng(File);
    ASSERT_GE(Chunks.size(), 4u);
    EXPECT_EQ(Chunks[Chunks.size() - 1].Type, "IEND");
    EXPECT_EQ(Chunks[Chunks.size() - 2].Type, StateChunk);
    EXPECT_EQ(Chunks[Chunks.size() - 3].Type, "IDAT");
    const std::string Name = StateChunk;
    EXPECT_TRUE(std::islower(Name[0]) && std::islower(Name[1])); // ancillary, private
    EXPECT_TRUE(std::isupper(Name[2]) && std::isupper(Name[3])); // reserved bit, unsafe to copy
    const TJson State = StateOf(File);
    EXPECT_EQ(State["version"], 4);
    EXPECT_EQ(State["beasts"].size(), std::size_t(MaxBeasts));
}

// A run that kept every condition at its default writes the state of the seed corpus's files
// (fuzz/MakeCorpus.cpp) again, a flat field with seeded beasts run for some ticks, taken over
// without a tree.
TEST(WorldFile, AtTheDefaultsWritesTheStateOfTheCommittedCorpus) {
    for (const auto& [Name, Seed, Ticks, WithBeasts] :
         {std::tuple{"empty-world.png", 7u, 0, false}, std::tuple{"tick-0-world.png", 3u, 0, true},
          std::tuple{"young-world.png", 11u, 250, true}}) {
        TRun Run(Seed);
        TWorld& World = Run.World();
        World.Picture.BrushColor = FieldColor;
        World.Picture.FillRect(Rect(0, 0, FieldWidth, FieldHeight));
        World.ClearBeasts();
        if (WithBeasts)
            World.SeedBeasts();
        World.DrawBeasts();
        Run.TakeOver(Seed, 0, THistory());
        Advance(Run, std::uint64_t(Ticks));
        // The state's text byte for byte; the compressed pixels are zlib's business.
        const std::string Committed = ReadFile(std::string(WIMMELFELD_CORPUS_DIR) + "/" + Name);
        const auto StateChunkOf = [](const std::string& File) {
            for (const TChunk& Chunk : SplitPng(File))
                if (Chunk.Type == StateChunk)
                    return Chunk.Data;
            return std::string();
        };
        ASSERT_FALSE(StateChunkOf(Committed).empty()) << Name;
        EXPECT_TRUE(StateChunkOf(EncodeWorldFile(Run)) == StateChunkOf(Committed)) << Name;
    }
}

// The corpus's files of version 3, plain text with every node of the tree in full, written by
// the writer of then, load with their trees; saved again, version 4 holds the same tree.
TEST(WorldFile, LoadsTheCommittedFilesOfVersion3) {
    for (const auto& [Name, WithTree] :
         {std::pair{"version-3-young-world.png", false}, std::pair{"version-3-tree.png", true}}) {
        const std::string File = ReadFile(std::string(WIMMELFELD_CORPUS_DIR) + "/" + Name);
        EXPECT_EQ(StateOf(File)["version"], 3) << Name;
        const TDecodedWorld Decoded = DecodeWorldFile(File);
        ASSERT_TRUE(Decoded.World) << Name << ": " << Decoded.Error.Message();
        EXPECT_EQ(Decoded.World->Run.Lineage.has_value(), WithTree) << Name;
        TRun Run(1);
        ApplyWorldFile(*Decoded.World, Run);
        const std::string Again = EncodeWorldFile(Run);
        EXPECT_EQ(StateOf(Again)["version"], 4) << Name;
        const TDecodedWorld Reloaded = DecodeWorldFile(Again);
        ASSERT_TRUE(Reloaded.World) << Name << ": " << Reloaded.Error.Message();
        TRun RunAgain(1);
        ApplyWorldFile(*Reloaded.World, RunAgain);
        EXPECT_EQ(LineageDifference(Run.Lineage(), RunAgain.Lineage()), "") << Name;
        EXPECT_TRUE(SameRows(Reloaded.World->Run.History.Rows(), Run.History().Rows())) << Name;
    }
}

// A long run's world, whose tree has a node for each of 120 000 generations (the trunk of a
// run of about 10^8 ticks; its state as version 3's plain text passes the 8 MiB that its chunk
// was once refused for), is saved small and loads again: the same tree, and saved again, the
// same bytes. Built as such a run leaves it: one seeded beast, each of its line's beasts
// divided once, one half of each dead and dropped, the last alive.
TEST(WorldFile, ALongTrunkIsSavedSmallAndLoadsAgain) {
    constexpr std::uint64_t Generations = 120000, Life = 801;
    TRun Run(3);
    TWorld& World = Run.World();
    World.Picture.BrushColor = FieldColor;
    World.Picture.FillRect(Rect(0, 0, FieldWidth, FieldHeight));
    World.ClearBeasts();
    TSavedLineage Saved;
    TLineageNode Node;
    Node.Id = 1;
    Node.X = Node.Y = 100;
    for (std::uint64_t K = 1; K <= Generations; ++K) {
        Node.End = K * Life;
        Saved.Nodes.push_back(Node);
        TLineageNode Half = Node;
        Half.Id = 2 * K; // the other half, 2 K + 1, died out
        Half.Ancestor = Node.Id;
        Half.Origin = *Node.End;
        Half.End.reset();
        ++Half.Generation;
        Half.Genes[int(K % GeneCount) + 1] += int(K % 3) - 1;
        Half.X = 3 + int(K * 37 % 795);
        Half.Y = 3 + int(K * 53 % 595);
        Half.Garden = Half.X < 150 && Half.Y < 150;
        Node = Half;
    }
    Saved.Nodes.push_back(Node);
    Saved.LastId = 2 * Generations + 1;
    Saved.SlotIds[0] = Node.Id;
    const std::uint64_t Ticks = Generations * Life + 500;
    TBeast& Beast = World.Beasts[1];
    Beast.Alive = 1;
    Beast.X = Beast.OldX = Node.X;
    Beast.Y = Beast.OldY = Node.Y;
    Beast.Direction = 1;
    Beast.Age = 501;
    Beast.Generation = Node.Generation;
    Beast.Energy = 700;
    Beast.Genes = Node.Genes;
    World.DrawBeasts();
    TLineage Lineage;
    std::string Why;
    ASSERT_TRUE(Lineage.Restore(Saved, World.Beasts, Ticks, Why)) << Why;
    Run.TakeOver(3, Ticks, THistory(), &Lineage);

    const std::string File = EncodeWorldFile(Run);
    const std::string Plain = StateTextOf(AsVersion(File, 3));
    EXPECT_GT(Plain.size(), std::size_t(8) << 20);
    EXPECT_LT(File.size(), Plain.size() / 10) << "not stored compactly";
    EXPECT_EQ(RawStateOf(File)["lineage"]["chains"].size(), 1u);
    const TDecodedWorld Decoded = DecodeWorldFile(File);
    ASSERT_TRUE(Decoded.World) << Decoded.Error.Message();
    TRun Loaded(1);
    ApplyWorldFile(*Decoded.World, Loaded);
    EXPECT_EQ(LineageDifference(Run.Lineage(), Loaded.Lineage()), "");
    EXPECT_TRUE(EncodeWorldFile(Loaded) == File) << "saving again changed the file";
}

// A beast that never starves nor divides ages a tick per tick; at the oldest and of the
// largest generation that the reader allows, it stays there until the run holds its counters
// below their tops at the next multiple of CounterHoldPeriod, and the world saved on either
// side of the hold loads.
TEST(WorldFile, ABeastAtTheCountersTopsStaysLoadable) {
    // 48 ticks before a hold, past 2^31 ticks; a history row is due at each multiple of 100.
    constexpr std::uint64_t Hold = 2048 * CounterHoldPeriod, Start = Hold - 48;
    TConditions Forever;
    Forever.StepCost = 0;
    Forever.DivisionEnergy = 1000000;
    TRun Run(9);
    TWorld& World = Run.World();
    World.Picture.BrushColor = FieldColor;
    World.Picture.FillRect(Rect(0, 0, FieldWidth, FieldHeight));
    World.ClearBeasts();
    TBeast& Beast = World.Beasts[1];
    Beast.Alive = 1;
    Beast.X = Beast.OldX = 400;
    Beast.Y = Beast.OldY = 300;
    Beast.Direction = 1;
    Beast.Age = MaxAgeAt(Start);
    Beast.Generation = MaxGenerationAt(Start);
    Beast.Energy = 1000;
    World.DrawBeasts();
    Run.TakeOver(9, Start, THistory(), Forever, {});
    while (Run.Ticks() < Hold + 2) {
        ASSERT_TRUE(Run.Step());
        const TBeast& Now = Run.World().Beasts[1];
        ASSERT_TRUE(Now.Alive);
        if (Run.Ticks() < Hold) { // at the reader's limit, a tick older each tick
            EXPECT_EQ(Now.Age, MaxAgeAt(Run.Ticks()));
        } else { // held, and older again from there
            EXPECT_EQ(Now.Age, AgeHold + std::int32_t(Run.Ticks() - Hold));
            EXPECT_EQ(Now.Generation, GenerationHold);
        }
        if (Run.Ticks() < Hold - 2)
            continue;
        const TDecodedWorld Decoded = DecodeWorldFile(EncodeWorldFile(Run));
        ASSERT_TRUE(Decoded.World)
            << "tick " << Run.Ticks() << ", age " << Now.Age << ", generation " << Now.Generation
            << ": " << Decoded.Error.Message();
    }
}

// The corpus's files of the versions before the tree, written by the writers of then, load as
// before: no tree, the rows' habits unknown and no common ancestor; saved again, version 4.
TEST(WorldFile, LoadsTheCommittedFilesOfVersions1And2) {
    for (const auto& [Name, Version] : {std::pair{"version-1-young-world.png", 1},
                                        std::pair{"version-2-changed-conditions.png", 2}}) {
        const std::string File = ReadFile(std::string(WIMMELFELD_CORPUS_DIR) + "/" + Name);
        EXPECT_EQ(StateOf(File)["version"], Version) << Name;
        const TDecodedWorld Decoded = DecodeWorldFile(File);
        ASSERT_TRUE(Decoded.World) << Name << ": " << Decoded.Error.Message();
        EXPECT_FALSE(Decoded.World->Run.Lineage) << Name;
        ASSERT_FALSE(Decoded.World->Run.History.Rows().empty()) << Name;
        for (const TStatisticsRow& Row : Decoded.World->Run.History.Rows()) {
            EXPECT_FALSE(Row.Stats.HabitsKnown) << Name << " tick " << Row.Tick;
            EXPECT_FALSE(Row.Stats.MrcaTick) << Name << " tick " << Row.Tick;
        }
        TRun Run(1);
        ApplyWorldFile(*Decoded.World, Run);
        EXPECT_EQ(Run.Lineage(), nullptr) << Name;
        const TDecodedWorld Again = DecodeWorldFile(EncodeWorldFile(Run));
        ASSERT_TRUE(Again.World) << Name << ": " << Again.Error.Message();
        EXPECT_TRUE(SameRows(Again.World->Run.History.Rows(), Run.History().Rows())) << Name;
        EXPECT_EQ(StateOf(EncodeWorldFile(Run))["version"], 4) << Name;
    }
}

// The decoded picture is the world's, pixel for pixel, with its drawing colours.
TEST(WorldFile, DecodesThePictureItWrote) {
    TRun Run(23);
    StartRun(Run, 23);
    Advance(Run, 60);
    const TDecodedWorld Decoded = DecodeWorldFile(EncodeWorldFile(Run));
    ASSERT_TRUE(Decoded.World) << Decoded.Error.Message();
    const TWorld& World = Run.World();
    const TFieldPicture& Picture = Decoded.World->Picture;
    EXPECT_EQ(std::memcmp(Picture.NativeData(), World.Picture.NativeData(),
                          sizeof(TNativePixel) * FieldWidth * FieldHeight),
              0);
    EXPECT_EQ(Picture.PenColor, World.Picture.PenColor);
    EXPECT_EQ(Picture.BrushColor, World.Picture.BrushColor);
}

} // namespace
} // namespace wimmelfeld::test

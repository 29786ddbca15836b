// A saved world, loaded into another world, runs on exactly as the world that never stopped:
// the same table, picture, last turn, random draws and history.
#include "PngWriter.h"
#include "Statistics.h"
#include "TestWorld.h"
#include "WorldFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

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
    EXPECT_EQ(State["version"], 1);
    EXPECT_EQ(State["beasts"].size(), std::size_t(MaxBeasts));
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

// Loading reports the new population, as seeding does.
TEST(WorldFile, ApplyingShowsTheCount) {
    TRun Run(31);
    StartRun(Run, 31);
    const TDecodedWorld Decoded = DecodeWorldFile(EncodeWorldFile(Run));
    ASSERT_TRUE(Decoded.World) << Decoded.Error.Message();
    TRun Target(5);
    TCountLog Log;
    Log.Attach(Target.World());
    ApplyWorldFile(*Decoded.World, Target);
    EXPECT_EQ(Log.Counts, std::vector<int>{Run.World().CountBeasts()});
}

} // namespace
} // namespace wimmelfeld::test

// Determinism: the same seed gives the same table and picture, and a golden run whose digest
// is recorded guards every rule, draw order and rounding at once.
#include "Digest.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace wimmelfeld {
namespace {

using test::PictureDigest;
using test::TableDigest;
using test::TDigest;

std::string Hex(std::uint64_t V) {
    char Text[32];
    std::snprintf(Text, sizeof Text, "0x%016llXull", static_cast<unsigned long long>(V));
    return Text;
}

TEST(Digest, Fnv1aOfKnownInput) {
    TDigest Empty;
    EXPECT_EQ(Empty.Value, 0xCBF29CE484222325ull);
    TDigest A;
    A.Byte('a');
    EXPECT_EQ(A.Value, 0xAF63DC4C8601EC8Cull); // FNV-1a 64 of "a"
    TDigest Word;
    Word.Int32(0x64636261); // "abcd" in little-endian order
    TDigest Text;
    for (char C : std::string("abcd"))
        Text.Byte(std::uint8_t(C));
    EXPECT_EQ(Word.Value, Text.Value);
}

void ExpectSameWorld(const TWorld& A, const TWorld& B) {
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        ASSERT_EQ(A.Beasts[Slot], B.Beasts[Slot]) << "slot " << Slot;
    EXPECT_TRUE(std::equal(A.Picture.NativeData(),
                           A.Picture.NativeData() + FieldWidth * FieldHeight,
                           B.Picture.NativeData()));
    EXPECT_EQ(A.LastTurn, B.LastTurn);
}

TEST(Determinism, TheSameSeedGivesTheSameTableAndPicture) {
    TWorld A(2024), B(2024);
    A.NewWorld();
    B.NewWorld();
    for (int T = 0; T < 3000; ++T) {
        A.StepWorld();
        B.StepWorld();
    }
    EXPECT_GT(A.CountBeasts(), 0);
    ExpectSameWorld(A, B);
}

TEST(Determinism, ANewWorldStartsAfreshFromItsSeed) {
    // A world that ran before, reseeded, gives what a fresh world of that seed gives.
    TWorld Fresh(31), Used(5);
    Used.NewWorld();
    for (int T = 0; T < 500; ++T)
        Used.StepWorld();
    Used.Randomize(31);
    Fresh.NewWorld();
    Used.NewWorld();
    for (int T = 0; T < 1000; ++T) {
        Fresh.StepWorld();
        Used.StepWorld();
    }
    ExpectSameWorld(Fresh, Used);
}

TEST(Determinism, DifferentSeedsGiveDifferentWorlds) {
    TWorld A(1), B(2);
    A.NewWorld();
    B.NewWorld();
    EXPECT_NE(TableDigest(A), TableDigest(B));
    EXPECT_NE(PictureDigest(A.Picture), PictureDigest(B.Picture));
}

// Seed 7, a new world and 20000 ticks. The recorded values were taken from the code once the
// other tests passed; a change here means a change in the rules, a draw order or a rounding.
TEST(Golden, Seed7After20000Ticks) {
    constexpr std::uint64_t RecordedTable = 0x04167D94B215FF38ull;
    constexpr std::uint64_t RecordedPicture = 0xF54B098E89BB9368ull;
    constexpr int RecordedPopulation = 26;

    TWorld World(7);
    World.NewWorld();
    for (int T = 0; T < 20000; ++T)
        World.StepWorld();
    const std::uint64_t Table = TableDigest(World);
    const std::uint64_t Picture = PictureDigest(World.Picture);
    const int Population = World.CountBeasts();
    EXPECT_EQ(Population, RecordedPopulation);
    EXPECT_EQ(Table, RecordedTable) << "actual table digest " << Hex(Table);
    EXPECT_EQ(Picture, RecordedPicture) << "actual picture digest " << Hex(Picture);
}

} // namespace
} // namespace wimmelfeld

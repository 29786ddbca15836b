// The world against the plain reference model (ReferenceModel.h), tick by tick: that is what
// backs the golden digest.
#include "ReferenceModel.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace wimmelfeld {
namespace {

using test::TModel;

void ExpectSameTable(const TWorld& World, const TModel& Model, int Tick) {
    ASSERT_EQ(World.CountBeasts(), int(Model.Living.size())) << "tick " << Tick;
    for (std::size_t I = 0; I < Model.Living.size(); ++I) {
        const TBeast& B = World.Beasts[int(I) + 1];
        const TModel::TAnimal& A = Model.Living[I];
        ASSERT_TRUE(B.X == A.X && B.Y == A.Y && B.OldX == A.OldX && B.OldY == A.OldY &&
                    B.Direction == A.Direction && B.Age == A.Age && B.Generation == A.Generation &&
                    B.Energy == A.Energy)
            << "tick " << Tick << ", slot " << I + 1 << ": " << ::testing::PrintToString(B)
            << " vs model (" << A.X << ", " << A.Y << ") heading " << A.Direction << " age "
            << A.Age << " energy " << A.Energy;
        // The world's genes are indexed 1..6 and the model's 0..5, hence K - 1.
        for (int K = 1; K <= 6; ++K)
            ASSERT_EQ(B.Genes[K], A.Genes[K - 1]) << "tick " << Tick << ", slot " << I + 1;
    }
    for (int Slot = int(Model.Living.size()) + 1; Slot <= MaxBeasts; ++Slot)
        ASSERT_EQ(World.Beasts[Slot], TBeast{}) << "tick " << Tick << ", slot " << Slot;
}

// Walks the 800 x 600 field in row order: I % 800 is the column and I / 800 the row, so I = 1601
// is pixel (1, 2).
void ExpectSamePicture(const TWorld& World, const TModel& Model, int Tick) {
    for (int I = 0; I < 800 * 600; ++I)
        ASSERT_EQ(World.Picture.Pixel(I % 800, I / 800), Model.Pixels[std::size_t(I)])
            << "tick " << Tick << ", pixel (" << I % 800 << ", " << I / 800 << ")";
}

class AgainstTheModel : public ::testing::TestWithParam<std::uint32_t> {};

// Both sides share one seed. They are compared once after NewWorld. After that the table is
// checked every tick, and the picture every 250th tick and after tick 4000.
TEST_P(AgainstTheModel, AgreesTickByTick) {
    TWorld World(GetParam());
    TModel Model(GetParam());
    World.NewWorld();
    Model.NewWorld();
    ExpectSameTable(World, Model, 0);
    ExpectSamePicture(World, Model, 0);
    int Births = 0, Deaths = 0, Most = 0;
    for (int Tick = 1; Tick <= 4000; ++Tick) {
        // Only the net change of each tick is classed. A tick whose divisions and deaths cancel
        // out counts as neither a birth nor a death.
        const int Before = World.CountBeasts();
        World.StepWorld();
        Model.Step();
        ExpectSameTable(World, Model, Tick);
        if (Tick % 250 == 0)
            ExpectSamePicture(World, Model, Tick);
        (World.CountBeasts() > Before ? Births : Deaths) += World.CountBeasts() != Before;
        Most = std::max(Most, World.CountBeasts());
    }
    ExpectSamePicture(World, Model, 4000);
    EXPECT_GT(Births, 0); // the comparison saw divisions and deaths
    EXPECT_GT(Deaths, 0);
}

// Each seed gives a separate run of 4000 ticks.
INSTANTIATE_TEST_SUITE_P(Seeds, AgainstTheModel, ::testing::Values(7u, 8u, 2024u));

TEST(AgainstTheModelCrowded, AgreesOnAFullTable) {
    // A crowd that fills all 300 slots: divisions wait, deaths move beasts and children down.
    TWorld World(77);
    TModel Model(77);
    World.NewWorld();
    Model.NewWorld();
    // World slot Slot and model entry Slot - 1 are the same beast. Both get the same age and
    // energy, so the two stay in step.
    for (int Slot = 1; Slot <= 20; ++Slot) {
        World.Beasts[Slot].Age = Model.Living[std::size_t(Slot - 1)].Age = 800;
        World.Beasts[Slot].Energy = Model.Living[std::size_t(Slot - 1)].Energy = 1500;
    }
    bool Full = false, FullAndDying = false;
    for (int Tick = 1; Tick <= 500; ++Tick) {
        // Every 50 ticks, both the same way: every seventh beast is about to starve, the
        // others are fed and ripe, so deaths and waiting divisions meet on a full table.
        if (Tick % 50 == 0)
            for (std::size_t I = 0; I < Model.Living.size(); ++I) {
                // Indices with I % 7 == 3 (3, 10, 17, ..., world slots 4, 11, 18, ...) get energy
                // 1; all others get 1500.
                const int Energy = I % 7 == 3 ? 1 : 1500;
                World.Beasts[int(I) + 1].Energy = Model.Living[I].Energy = Energy;
                // Ages are only raised, never lowered. The value is read from the model and
                // written to both sides, which relies on the previous tick's table check having
                // shown them equal.
                World.Beasts[int(I) + 1].Age = Model.Living[I].Age =
                    std::max(Model.Living[I].Age, 790);
            }
        World.StepWorld();
        Model.Step();
        ExpectSameTable(World, Model, Tick);
        // Full still describes the end of the previous tick, because it is updated on the next
        // line. So this fires when a table that was full meets a starvation tick and ends below
        // MaxBeasts.
        FullAndDying |= Full && Tick % 50 == 0 && World.CountBeasts() < MaxBeasts;
        Full = World.CountBeasts() == MaxBeasts;
    }
    ExpectSamePicture(World, Model, 500);
    // The run must have met that case at least once, or the crowded paths went untested.
    EXPECT_TRUE(FullAndDying);
}

} // namespace
} // namespace wimmelfeld

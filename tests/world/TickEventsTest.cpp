// The tick's record of its deaths and divisions: each with the slots as they stood at that
// moment, so that a reader who replays the record over the table of the last tick arrives at
// the table of this one (a death closes its gap, a division appends the new half, also into a
// table that was full until a death in the same walk).
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace wimmelfeld {
namespace {

using test::Beast;
using test::Place;

struct TExpectedEvent {
    TTickEventKind Kind;
    int Count;
    int Slot;
};

struct TEventCase {
    const char* Name;
    std::vector<TBeast> Beasts; // in slots 1..; unscripted draws are 0: no food near them
    std::vector<std::vector<TExpectedEvent>> Ticks; // each tick's record
};

void PrintTo(const TEventCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Beasts that starve in their next step, that divide in it, and that do neither.
TBeast Starving(int X) {
    return Beast(X, 200, 1, 1);
}
TBeast Dividing(int X) {
    return Beast(X, 200, 1, 900, 800); // age 801 and energy 899 after the step
}
TBeast Living(int X) {
    return Beast(X, 200, 1, 500);
}
// Divides without a step of its own: when it moves down into a dead beast's slot.
TBeast Ready(int X) {
    return Beast(X, 200, 1, 900, 801);
}

// All 300 slots on a grid 30 pixels apart, the first ready to divide, the last starving: the
// first cannot divide while the table is full, and the last dies after its turn.
std::vector<TBeast> FullTable() {
    std::vector<TBeast> Beasts;
    for (int I = 0; I < MaxBeasts; ++I)
        Beasts.push_back(Beast(20 + (I % 25) * 30, 20 + (I / 25) * 45, 1, 500));
    Beasts.front().Age = 800;
    Beasts.front().Energy = 900;
    Beasts.back().Energy = 1;
    return Beasts;
}

constexpr TTickEventKind Death = TTickEventKind::Death;
constexpr TTickEventKind Division = TTickEventKind::Division;

class TickEvents : public testing::TestWithParam<TEventCase> {};

TEST_P(TickEvents, ReplayOverTheLastTableGivesThisOne) {
    const TEventCase& Case = GetParam();
    TWorld World;
    test::TScriptedRandom Script;
    World.UseRandomSource(Script);
    std::vector<TBeast> Beasts = Case.Beasts;
    // Each beast's generation is 10 times its first slot: what the replay says of a slot, its
    // generation can tell (a division raises both halves' by one).
    for (std::size_t I = 0; I < Beasts.size(); ++I)
        Beasts[I].Generation = 10 * int(I + 1);
    Place(World, Beasts);
    // The first slot of the beast in each slot now, negative for the new half of a division.
    std::vector<int> Tags;
    for (std::size_t I = 0; I < Beasts.size(); ++I)
        Tags.push_back(int(I + 1));

    for (std::size_t Tick = 0; Tick < Case.Ticks.size(); ++Tick) {
        SCOPED_TRACE(testing::Message() << "tick " << Tick + 1);
        World.StepWorld();
        const TTickEvents& Events = World.Events();
        const std::vector<TExpectedEvent>& Expected = Case.Ticks[Tick];
        ASSERT_EQ(Events.size(), int(Expected.size()));
        for (int I = 0; I < Events.size(); ++I) {
            SCOPED_TRACE(testing::Message() << "event " << I);
            const TTickEvent& Event = Events[I];
            EXPECT_EQ(Event.Kind, Expected[std::size_t(I)].Kind);
            EXPECT_EQ(Event.Count, Expected[std::size_t(I)].Count);
            EXPECT_EQ(Event.Slot, Expected[std::size_t(I)].Slot);
            ASSERT_EQ(Event.Count, int(Tags.size())); // the table as the replay has it
            if (Event.Kind == Death) {
                Tags.erase(Tags.begin() + (Event.Slot - 1));
                continue;
            }
            // The half in Slot keeps the square and genes it was born with for the rest of
            // the tick (a death behind it moves nothing before it).
            EXPECT_EQ(Event.Child(), Event.Count + 1);
            const TBeast& Kept = World.Beasts[Event.Slot];
            EXPECT_EQ(Event.X, Kept.X);
            EXPECT_EQ(Event.Y, Kept.Y);
            EXPECT_EQ(Event.Genes, Kept.Genes);
            EXPECT_NE(Event.Genes, Event.ChildGenes); // unscripted: both change gene 1 by -1
            Tags.push_back(-std::abs(Tags[std::size_t(Event.Slot - 1)]));
        }
        ASSERT_EQ(World.CountBeasts(), int(Tags.size()));
        for (int Slot = 1; Slot <= World.CountBeasts(); ++Slot) {
            const int Tag = Tags[std::size_t(Slot - 1)];
            const int Generation = World.Beasts[Slot].Generation;
            EXPECT_TRUE(Generation == 10 * std::abs(Tag) || Generation == 10 * std::abs(Tag) + 1)
                << "slot " << Slot << " holds generation " << Generation << ", the replay says "
                << Tag;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickEvents,
    testing::Values(
        TEventCase{"ADeathClosesTheGap",
                   {Living(200), Starving(300), Living(400), Living(500)},
                   {{{Death, 4, 2}}}},
        TEventCase{
            "TheLastBeastDies", {Living(200), Living(300), Starving(400)}, {{{Death, 3, 3}}}},
        // The beast that moved into the first gap is skipped by the walk; the next one dies in
        // the slot it moved down to.
        TEventCase{"TwoDeathsCloseTwoGaps",
                   {Starving(200), Living(300), Starving(400), Living(500)},
                   {{{Death, 4, 1}, {Death, 3, 2}}}},
        TEventCase{"ADivisionAppends", {Dividing(200), Living(400)}, {{{Division, 2, 1}}}},
        TEventCase{"TheBeastMovedIntoTheGapDivides",
                   {Starving(200), Ready(300), Living(400)},
                   {{{Death, 3, 1}, {Division, 2, 1}}}},
        TEventCase{"TheNewHalfMovesDownWhenTheBeastBeforeItDies",
                   {Dividing(200), Starving(300)},
                   {{{Division, 2, 1}, {Death, 3, 2}}}},
        // A full table: the first beast's division waits for the slot that the last one's death
        // frees, and takes it in the next tick.
        TEventCase{"ADivisionIntoAFullTable",
                   FullTable(),
                   {{{Death, MaxBeasts, MaxBeasts}}, {{Division, MaxBeasts - 1, 1}}}}),
    [](const testing::TestParamInfo<TEventCase>& Info) { return Info.param.Name; });

TEST(TickEvents, ByHandEachChangeAlone) {
    TWorld World;
    Place(World, {Living(200), Living(300), Living(400)});
    World.KillBeast(2);
    ASSERT_EQ(World.Events().size(), 1);
    EXPECT_EQ(World.Events()[0].Kind, Death);
    EXPECT_EQ(World.Events()[0].Count, 3);
    EXPECT_EQ(World.Events()[0].Slot, 2);
    World.DivideBeast(1);
    ASSERT_EQ(World.Events().size(), 1);
    EXPECT_EQ(World.Events()[0].Kind, Division);
    EXPECT_EQ(World.Events()[0].Child(), 3);
    World.ClearBeasts();
    EXPECT_TRUE(World.Events().empty());
}

TEST(TickEvents, FollowTheTableThroughARun) {
    // Each death lowers the population by one and each division raises it by one, from the
    // population before the tick to the one after.
    TWorld World(11);
    World.NewWorld();
    int Deaths = 0, Births = 0;
    for (int Tick = 0; Tick < 4000; ++Tick) {
        int Previous = World.CountBeasts();
        World.StepWorld();
        for (const TTickEvent& Event : World.Events()) {
            ASSERT_EQ(Event.Count, Previous) << "tick " << Tick;
            ASSERT_TRUE(Event.Slot >= 1 && Event.Slot <= Previous) << "tick " << Tick;
            (Event.Kind == Death ? Deaths : Births) += 1;
            Previous += Event.Kind == Death ? -1 : 1;
        }
        ASSERT_EQ(Previous, World.CountBeasts()) << "tick " << Tick;
    }
    EXPECT_GT(Births, 0);
    EXPECT_GT(Deaths, 0);
}

} // namespace
} // namespace wimmelfeld

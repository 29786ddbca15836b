// The session's pacing by a clock of the test's own: the time-lapse's frame plan, the film's
// frames due, and the keys' table that both faces read.
#include "FramePlan.h"
#include "FilmPacing.h"
#include "KeyTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>

namespace wimmelfeld {
namespace {

// ---- The time-lapse's frame ----

struct TPlanCase {
    const char* Name;
    std::int64_t Cost;         // nanoseconds a plain tick takes
    bool Recorded;             // trails or heat on
    std::int64_t RecordedTime; // how long the last frame's recorded ticks took
    std::uint64_t Plain;       // the plain ticks the frame runs
    int Readings;              // at most so many batches
};

void PrintTo(const TPlanCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Ticks of an even cost fill the budget to the tick: 15 ms of 100 us ticks are 150.
const TPlanCase PlanCases[] = {
    {"TicksOf100us", 100'000, false, 0, 150, 16},
    {"TicksOf1ms", 1'000'000, false, 0, 15, 7},
    // A tick longer than the frame: the frame still moves the world by one.
    {"ATickLongerThanTheFrame", 20'000'000, false, 0, 1, 1},
    // The recorded ticks of the last frame took 5 ms: the plain ones stop 5 ms earlier.
    {"AfterRecordedTicksOf5ms", 100'000, true, 5'000'000, 100, 16},
    // Recorded ticks longer than the frame leave the plain ones a single tick.
    {"AfterRecordedTicksOf20ms", 100'000, true, 20'000'000, 1, 1},
    // Without trails or heat the recorded ticks' time does not count.
    {"RecordedTimeWithoutRecording", 100'000, false, 5'000'000, 150, 16},
};

class FramePlanTest : public testing::TestWithParam<TPlanCase> {};

TEST_P(FramePlanTest, FillsTheBudgetReadingTheClockAfterBatches) {
    const TPlanCase& Case = GetParam();
    TFramePlan Plan;
    // The recorded frame before: its recorded ticks took RecordedTime.
    Plan.Begin(0, true);
    Plan.RecordedRan(0, Case.RecordedTime);

    const std::int64_t Start = 1'000'000'000; // the clock's zero is not the frame's
    std::int64_t Now = Start;
    Plan.Begin(Now, Case.Recorded);
    std::uint64_t Ran = 0;
    int Readings = 0;
    std::uint32_t Largest = 0;
    for (std::uint32_t Batch; (Batch = Plan.NextBatch(Now)) > 0; ++Readings) {
        EXPECT_TRUE(Ran == 0 ? Batch == 1 : Batch >= 1) << "the first batch is one tick";
        Ran += Batch;
        Now += std::int64_t(Batch) * Case.Cost;
        Largest = std::max(Largest, Batch);
    }
    EXPECT_EQ(Ran, Case.Plain);
    EXPECT_EQ(Plan.PlainTicks(), Case.Plain);
    // Over only by a tick that was longer than all the frame had.
    EXPECT_LE(Now - Start, std::max(Plan.Budget(), Case.Cost));
    // The clock read far less often than once a tick.
    EXPECT_LE(Readings, Case.Readings);
    EXPECT_EQ(Plan.RecordedTicks(), Case.Recorded ? std::uint32_t(TrailLength) : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePlanTest, testing::ValuesIn(PlanCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A world that slows down within the frame (ticks ten times as long from the 100th on) passes
// the budget by at most the batch that met the slowing, which took half the time left.
TEST(FramePlan, MeetsASlowingWorldWithinHalfTheTimeLeft) {
    TFramePlan Plan;
    std::int64_t Now = 0;
    Plan.Begin(Now, false);
    std::uint64_t Ran = 0;
    for (std::uint32_t Batch; (Batch = Plan.NextBatch(Now)) > 0;)
        for (std::uint32_t I = 0; I < Batch; ++I, ++Ran)
            Now += Ran < 100 ? 50'000 : 500'000;
    EXPECT_GE(Now, FrameBudget);
    EXPECT_LE(Now, FrameBudget + FrameBudget / 2);
    EXPECT_GT(Ran, 100u);
}

// A coarse clock (a browser's may move in steps of a millisecond) that stands still at first:
// the batches double until it moves.
TEST(FramePlan, DoublesItsBatchesWhileTheClockStandsStill) {
    TFramePlan Plan;
    Plan.Begin(0, false);
    std::uint64_t Ran = 0;
    std::vector<std::uint32_t> Batches;
    for (std::uint32_t Batch; (Batch = Plan.NextBatch(std::int64_t(Ran / 1000) * 1'000'000)) > 0;
         Ran += Batch)
        Batches.push_back(Batch);
    ASSERT_GE(Batches.size(), 5u);
    EXPECT_EQ(std::vector<std::uint32_t>(Batches.begin(), Batches.begin() + 5),
              (std::vector<std::uint32_t>{1, 2, 4, 8, 16}));
    // 1 us a tick by the coarse clock's steps: about 15 000 ticks, never more than a batch over.
    EXPECT_GE(Ran, 15'000u);
    EXPECT_LE(Ran, 17'000u);
}

TEST(FramePlan, AFaceOfScreenFramesStartsTicksHalfAFrameEarly) {
    EXPECT_TRUE(LapseFrameDue(12, 20));
    EXPECT_FALSE(LapseFrameDue(11.9, 20));
    EXPECT_TRUE(LapseFrameDue(192, 200));
    EXPECT_FALSE(LapseFrameDue(150, 200));
    EXPECT_TRUE(LapseFrameDue(0, 1)); // at the bar's right end every frame
    EXPECT_EQ(SpeedInterval(1), 200);
    EXPECT_EQ(SpeedInterval(200), 1);
    EXPECT_EQ(SpeedInterval(180), 21);
}

// ---- The film's frames ----

struct TFilmCase {
    std::uint64_t Elapsed; // milliseconds since the film's start
    std::uint64_t Taken;
    std::uint64_t Dropped;
    TFilmDue Due;
};

void PrintTo(const TFilmCase& Case, std::ostream* Out) {
    *Out << Case.Elapsed << " ms, " << Case.Taken << " taken, " << Case.Dropped << " dropped";
}

const TFilmCase FilmCases[] = {
    {0, 0, 0, {1, 0}},                            // frame 0 at once
    {0, 1, 0, {0, 0}},                            // and not again
    {33, 1, 0, {0, 0}},                           // frame 1 is due at 33.3 ms
    {34, 1, 0, {1, 0}},      {100, 2, 0, {2, 0}}, // late by two frames: the picture twice
    {1000, 1, 0, {30, 0}},                        // held up for a second: one second of the picture
    {1500, 1, 0, {30, 15}},                       // held up longer: the half second beyond is lost
    {1600, 31, 15, {3, 15}}, // after the loss the frames follow the clock less the time lost
    {1600, 34, 15, {0, 15}},
};

class FilmPacingTest : public testing::TestWithParam<TFilmCase> {};

TEST_P(FilmPacingTest, AddsTheFramesDueUpToOneSecondOfOnePicture) {
    const TFilmCase& Case = GetParam();
    const TFilmDue Due = FilmFramesDue(Case.Elapsed, Case.Taken, Case.Dropped);
    EXPECT_EQ(Due.Add, Case.Due.Add);
    EXPECT_EQ(Due.Dropped, Case.Due.Dropped);
    EXPECT_LE(Due.Add, MaxFilmRepeats);
}

INSTANTIATE_TEST_SUITE_P(Cases, FilmPacingTest, testing::ValuesIn(FilmCases));

// ---- The keys ----

struct TKeyCase {
    const char* Key;
    TCommand Command;
    const char* Name;
};

void PrintTo(const TKeyCase& Case, std::ostream* Out) {
    *Out << Case.Key;
}

// The keys the window and the page have always had.
const TKeyCase KeyCases[] = {
    {"F2", TCommand::ShowHistory, "showHistory"},
    {"F3", TCommand::ToggleTimeLapse, "toggleTimeLapse"},
    {"F4", TCommand::ShowConditions, "showConditions"},
    {"F5", TCommand::ToggleColours, "toggleColours"},
    {"F6", TCommand::ToggleTrails, "toggleTrails"},
    {"F7", TCommand::ToggleHeat, "toggleHeat"},
    {"Space", TCommand::RunOrPause, "runOrPause"},
};

class KeyTableTest : public testing::TestWithParam<TKeyCase> {};

TEST_P(KeyTableTest, BindsTheKeyToItsCommand) {
    const TKeyCase& Case = GetParam();
    const TKeyBinding* Binding = FindKey(Case.Key);
    ASSERT_NE(Binding, nullptr);
    EXPECT_EQ(Binding->Command, Case.Command);
    EXPECT_EQ(Binding->Name, Case.Name);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTableTest, testing::ValuesIn(KeyCases));

TEST(KeyTable, HoldsEachKeyAndCommandOnceAndNoOtherKey) {
    std::set<std::string_view> Keys, Names;
    std::set<TCommand> Commands;
    for (const TKeyBinding& Binding : KeyTable) {
        EXPECT_TRUE(Keys.insert(Binding.Key).second) << Binding.Key;
        EXPECT_TRUE(Names.insert(Binding.Name).second) << Binding.Name;
        EXPECT_TRUE(Commands.insert(Binding.Command).second) << Binding.Name;
    }
    EXPECT_EQ(KeyTable.size(), std::size(KeyCases));
    for (const char* Other : {"F1", "F8", "f2", "Enter", " ", ""})
        EXPECT_EQ(FindKey(Other), nullptr) << "\"" << Other << "\"";
}

TEST(KeyTable, OverlayCommandsToggleTheirOverlayOnly) {
    const TOverlayOptions Some{.Colours = true, .Heat = true};
    EXPECT_EQ(Toggled(Some, TCommand::ToggleColours), (TOverlayOptions{.Heat = true}));
    EXPECT_EQ(Toggled(Some, TCommand::ToggleTrails),
              (TOverlayOptions{.Colours = true, .Trails = true, .Heat = true}));
    EXPECT_EQ(Toggled(Some, TCommand::ToggleHeat), (TOverlayOptions{.Colours = true}));
    for (TCommand Other : {TCommand::ShowHistory, TCommand::ToggleTimeLapse,
                           TCommand::ShowConditions, TCommand::RunOrPause})
        EXPECT_EQ(Toggled(Some, Other), Some);
}

} // namespace
} // namespace wimmelfeld

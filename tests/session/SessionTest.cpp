// The session's commands as the window and the page give them: a click on the field, the
// overlays' records, the time-lapse's frame by a clock of the test's own, the conditions and
// the order of "Neu", loading a world and the conditions.
#include "Session.h"

#include "ConditionPresets.h"
#include "TestWorld.h"
#include "Turning.h"
#include "WorldFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace wimmelfeld {
namespace {

using test::Beast;
using test::Place;

constexpr std::size_t PixelCount = std::size_t(FieldWidth) * FieldHeight;

// A session after "Neu" with Seed and Ticks ticks.
void Start(TSession& Session, std::uint32_t Seed, std::uint32_t Ticks) {
    Session.NewWorld(Seed);
    ASSERT_EQ(Session.Step(Ticks), Ticks);
}

// The field view shows the world's own picture.
bool ShowsTheWorld(TSession& Session) {
    return std::memcmp(Session.Paint(), Session.World().Picture.NativeData(),
                       PixelCount * sizeof(TNativePixel)) == 0;
}

bool SameTable(const TBeastTable& A, const TBeastTable& B) {
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        if (!(A[Slot] == B[Slot]))
            return false;
    return true;
}

// ---- A click on the field ----

struct TClickCase {
    int X, Y;
    int Slot;    // the beast the click shows, 0 for none
    bool Cursor; // the crosshair shows there
};

void PrintTo(const TClickCase& Case, std::ostream* Out) {
    *Out << "(" << Case.X << ", " << Case.Y << ")";
}

// Three beasts: slot 1's square 99..100 x 99..100, slot 2's overlapping it at 100..101, slot
// 3's alone at 299..300. A click answers a square and a pixel's margin on its right and below;
// where two answer, the later slot is shown.
const TClickCase ClickCases[] = {
    {99, 99, 1, true},                                // slot 1's upper left, beyond slot 2's reach
    {100, 100, 2, true},                              // both answer: the later
    {101, 101, 2, true},                              // slot 2's lower right, slot 1's margin
    {102, 102, 2, false},                             // slot 2's margin only
    {103, 103, 0, false},       {98, 98, 0, false},   // no margin above or on the left
    {98, 100, 0, false},        {301, 299, 3, false}, // the margin on the right
    {300, 301, 3, false},                             // and below
    {299, 299, 3, true},        {-1, 10, 0, false},   // outside the field: no beast, no crosshair
    {FieldWidth, 10, 0, false},
};

class SessionClick : public testing::TestWithParam<TClickCase> {};

TEST_P(SessionClick, ShowsTheLastBeastInSlotOrderThatAnswers) {
    const TClickCase& Case = GetParam();
    TSession Session;
    Place(Session.World(), {Beast(100, 100), Beast(101, 101), Beast(300, 300)});
    EXPECT_EQ(Session.BeastAt(Case.X, Case.Y), Case.Slot);
    EXPECT_EQ(Session.CursorAt(Case.X, Case.Y), Case.Cursor);
}

INSTANTIATE_TEST_SUITE_P(Points, SessionClick, testing::ValuesIn(ClickCases));

TEST(Session, GivesTheClickedBeastsFigures) {
    TSession Session;
    TBeast Shown = Beast(400, 300, 2, 321, 45, test::Genes(3, 0, -2, 1, 0, 7));
    Shown.Generation = 12;
    Place(Session.World(), {Beast(100, 100), Shown});
    const int Slot = Session.BeastAt(400, 300);
    ASSERT_EQ(Slot, 2);
    const TBeastInfo Info = Session.BeastInfo(Slot);
    EXPECT_EQ(Info.Generation, 12);
    EXPECT_EQ(Info.Age, 45);
    EXPECT_EQ(Info.Energy, 321);
    EXPECT_EQ(Info.Chances, TurnPercentages(Shown.Genes));
}

// ---- The overlays ----

TEST(Session, RecordsTheOverlaysThatAreOnOnlyInRecordedTicks) {
    TSession Session;
    Start(Session, 3, 100);
    const auto Heat = [&Session] { return Session.FieldOverlays().Heat().Max(); };
    Session.SetOverlays({.Heat = true});
    EXPECT_EQ(Heat(), 0u);
    Session.StepUnrecorded(50);
    EXPECT_EQ(Heat(), 0u); // the time-lapse's plain ticks count nothing
    Session.Step(50);
    EXPECT_GT(Heat(), 0u);
    EXPECT_FALSE(ShowsTheWorld(Session));
    // Turned off and on again, the heat map starts afresh; "Neu" clears it too.
    Session.SetOverlays({});
    EXPECT_TRUE(ShowsTheWorld(Session));
    EXPECT_EQ(Session.Raster(), Session.World().Picture.NativeData());
    Session.SetOverlays({.Heat = true});
    EXPECT_EQ(Heat(), 0u);
    Session.Step(10);
    EXPECT_GT(Heat(), 0u);
    Session.NewWorld();
    EXPECT_EQ(Heat(), 0u);

    // Trails show only when recorded up to the tick shown.
    TSession Trails;
    Start(Trails, 3, 100);
    Trails.SetOverlays({.Trails = true});
    Trails.Step(20);
    EXPECT_FALSE(ShowsTheWorld(Trails));
    Trails.StepUnrecorded(1);
    EXPECT_TRUE(ShowsTheWorld(Trails));
}

// A film's frame is painted once a tick: a second frame of the same tick is the first's
// picture, even when the world was changed between (as a test places beasts); the view's
// repaint paints anew.
TEST(Session, PaintsAFilmsFrameOnceATick) {
    TSession Session;
    Start(Session, 3, 100);
    Session.SetOverlays({.Colours = true});
    const TNativePixel* Raster = Session.ShownRaster();
    EXPECT_EQ(Raster, Session.Raster());
    const std::vector<TNativePixel> First(Raster, Raster + PixelCount);
    Place(Session.World(), {Beast(400, 300)});
    EXPECT_EQ(std::memcmp(Session.ShownRaster(), First.data(), PixelCount * 4), 0);
    EXPECT_NE(std::memcmp(Session.Paint(), First.data(), PixelCount * 4), 0);
    Session.Step(1);
    EXPECT_NE(std::memcmp(Session.ShownRaster(), First.data(), PixelCount * 4), 0);
}

// ---- The time-lapse's frame ----

// A clock that the world's ticks move: each tick takes Cost nanoseconds.
struct TTickClock {
    const TSession* Session = nullptr;
    std::int64_t Cost = 100'000;
    std::int64_t operator()() const { return std::int64_t(Session->Ticks()) * Cost; }
};

TEST(Session, RunsATimeLapseFrameByItsClock) {
    TTickClock Clock;
    TSession Session(std::ref(Clock));
    Clock.Session = &Session;
    Start(Session, 7, 10);
    // 15 ms of 100 us ticks.
    TLapseFrame Frame = Session.RunLapseFrame();
    EXPECT_EQ(Frame.Ticks, 150u);
    EXPECT_TRUE(Frame.Ran);
    EXPECT_FALSE(Frame.Extinct);
    EXPECT_EQ(Session.Ticks(), 160u);
    // With trails on, 150 plain ticks and the trail's 200 recorded; those took 20 ms, so the
    // next frame's plain ticks are over after its first.
    Session.SetOverlays({.Trails = true});
    Frame = Session.RunLapseFrame();
    EXPECT_EQ(Frame.Ticks, 150u + TrailLength);
    Frame = Session.RunLapseFrame();
    EXPECT_EQ(Frame.Ticks, 1u + TrailLength);
    EXPECT_EQ(Session.Ticks(), 160u + 350u + 201u);
    // The same world as one stepped tick by tick.
    TRun Plain(7);
    Plain.NewWorld();
    for (std::uint64_t Tick = 0; Tick < Session.Ticks(); ++Tick)
        Plain.Step();
    EXPECT_TRUE(SameTable(Plain.World().Beasts, Session.World().Beasts));
}

TEST(Session, EndsATimeLapseFrameAtTheTickTheLastBeastDied) {
    TTickClock Clock;
    TSession Session(std::ref(Clock));
    Clock.Session = &Session;
    Session.NewWorld(7);
    // One starving beast, which dies in the frame's second tick.
    TBeast Last = Beast(400, 300);
    Last.Energy = 2;
    Place(Session.World(), {Last});
    Session.SetOverlays({.Heat = true});
    const TLapseFrame Frame = Session.RunLapseFrame();
    ASSERT_TRUE(Session.Run().ExtinctAt().has_value());
    EXPECT_TRUE(Frame.Extinct);
    EXPECT_TRUE(Frame.Ran);
    EXPECT_EQ(Frame.Ticks, *Session.Run().ExtinctAt());
    EXPECT_EQ(Session.FieldOverlays().Heat().Max(), 0u); // no recorded ticks after it
    // A frame of a world that died out earlier runs one tick.
    EXPECT_EQ(Session.RunLapseFrame().Ticks, 1u);
}

// ---- Conditions ----

struct TSetCase {
    const char* Text;
    const char* Message; // "" when in force; else the start of the message
    int GardenRadius;    // in force afterwards
};

const TSetCase SetCases[] = {
    {"", "", 49},
    {"garden-radius=20", "", 20},
    {"garden-radius=20&mutation-step=0", "", 20},
    {"garden-radus=20", "Eine Bedingung „garden-radus“ gibt es nicht (gemeint: „garden-radius“?)",
     49},
    {"garden-radius", "„garden-radius“ ist keine Angabe der Form Name=Wert", 49},
    {"garden-radius=2x", "„2x“ ist für Gartenradius keine ganze Zahl", 49},
    {"garden-radius=", "„“ ist für Gartenradius keine ganze Zahl", 49},
    // The run's checks in German words (the runner's are English): a condition's own range,
    // and the range that the radius leaves the garden's centre.
    {"garden-radius=20&step-cost=-1", "Schrittkosten nimmt ganze Zahlen von 0 bis 1500, nicht -1.",
     49},
    {"garden-radius=300", "Gartenradius nimmt ganze Zahlen von 0 bis 299, nicht 300.", 49},
    // The runner's rule for a value (--set): digits only, no sign, not even "-0" or "+5".
    {"garden-radius=-0", "Gartenradius nimmt ganze Zahlen von 0 bis 299, nicht -0.", 49},
    {"garden-radius=+5", "„+5“ ist für Gartenradius keine ganze Zahl", 49},
    {"garden-radius= 5", "„ 5“ ist für Gartenradius keine ganze Zahl", 49},
    {"garden-radius=99999999999999999999",
     "Gartenradius nimmt ganze Zahlen von 0 bis 299, nicht 99999999999999999999.", 49},
    {"garden-radius=20&garden-radius=30", "Gartenradius (garden-radius) ist zweimal angegeben.",
     49},
    {"garden-x=751",
     "Garten X nimmt ganze Zahlen von 49 bis 750 bei Radius 49, nicht 751; Garten und Startfeld "
     "des letzten Tiers müssen ins Feld passen.",
     49},
    {"garden-radius=200&garden-x=300&garden-y=100",
     "Garten Y nimmt ganze Zahlen von 200 bis 399 bei Radius 200, nicht 100; Garten und Startfeld "
     "des letzten Tiers müssen ins Feld passen.",
     49},
};

class SessionSetConditions : public testing::TestWithParam<TSetCase> {};

TEST_P(SessionSetConditions, PutsAllInForceOrNone) {
    const TSetCase& Case = GetParam();
    TSession Session;
    const std::string Message = Session.SetConditionsText(Case.Text);
    if (Case.Message[0] == '\0') {
        EXPECT_EQ(Message, "");
    } else {
        EXPECT_EQ(Message.rfind(Case.Message, 0), 0u) << Message;
    }
    EXPECT_EQ(Session.Run().Conditions().GardenRadius, Case.GardenRadius);
    if (Message.empty() && std::string(Case.Text).find("mutation-step=0") != std::string::npos) {
        EXPECT_EQ(Session.Run().Conditions().MutationStep, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, SessionSetConditions, testing::ValuesIn(SetCases));

// The page's address hands names and values as such: a value that holds "&" or "=" is one
// refused value, never more conditions; a long one is quoted shortened.
TEST(Session, SetsConditionValuesAsData) {
    TSession Session;
    const std::vector<std::string> Names = {"garden-radius"};
    EXPECT_EQ(Session.SetConditionValues(Names, std::vector<std::string>{"20&open-drops=6"}),
              "„20&open-drops=6“ ist für Gartenradius keine ganze Zahl (nur Ziffern 0 bis 9).");
    EXPECT_EQ(Session.Run().Conditions(), TConditions{});
    const std::string Long = "7" + std::string(100000, 'x');
    const std::string Message = Session.SetConditionValues(Names, std::vector<std::string>{Long});
    EXPECT_LT(Message.size(), 200u) << Message;
    EXPECT_EQ(Message.rfind("„7xxx", 0), 0u) << Message;
    EXPECT_NE(Message.find("x...x"), std::string::npos) << Message;
    EXPECT_NE(Message.find("x“ ist für Gartenradius keine ganze Zahl"), std::string::npos)
        << Message;

    const std::vector<std::string> Both = {"garden-radius", "open-drops"};
    EXPECT_EQ(Session.SetConditionValues(Both, std::vector<std::string>{"20", "6"}), "");
    EXPECT_EQ(Session.Run().Conditions().GardenRadius, 20);
    EXPECT_EQ(Session.Run().Conditions().OpenDrops, 6);
}

// A preset's button changes only what the preset names, as the window's; the garden's centre
// moves only as far as a named radius needs.
TEST(Session, PresetsChangeOnlyWhatTheyName) {
    TSession Session;
    Start(Session, 5, 100);
    ASSERT_EQ(Session.SetConditionsText("food-energy=30&garden-radius=0&garden-x=30"), "");
    ASSERT_EQ(ConditionPresets()[2].Name, "Großer Garten");
    ASSERT_TRUE(Session.ApplyPreset(2));
    TConditions Expected;
    Expected.FoodEnergy = 30;
    Expected.GardenRadius = 80;
    Expected.GardenX = 80;
    EXPECT_EQ(Session.Run().Conditions(), Expected);
    EXPECT_EQ(Session.Run().Conditions(), WithPreset(ConditionPresets()[2], Expected));
    // No preset at either side of the table: nothing changes.
    EXPECT_FALSE(Session.ApplyPreset(-1));
    EXPECT_FALSE(Session.ApplyPreset(int(ConditionPresets().size())));
    EXPECT_EQ(Session.Run().Conditions(), Expected);
    // The control puts every value back.
    ASSERT_TRUE(Session.ApplyPreset(0));
    EXPECT_EQ(Session.Run().Conditions(), TConditions());
}

// ---- The order of "Neu", loading and the conditions ----

// Conditions set before "Neu" make the new world: the page's address (?seed=7&garden-radius=20)
// gives the world of the runner's --seed 7 --set garden-radius=20.
TEST(SessionOrder, ConditionsBeforeNeuMakeTheNewWorld) {
    TSession Session;
    ASSERT_EQ(Session.SetConditionsText("garden-radius=20&seed-beasts=40"), "");
    Session.NewWorld(7);
    EXPECT_EQ(Session.Population(), 40);
    Session.Step(300);
    TRun Plain(7);
    TConditions Conditions;
    Conditions.GardenRadius = 20;
    Conditions.SeedBeasts = 40;
    Plain.SetConditions(Conditions);
    Plain.NewWorld();
    for (int I = 0; I < 300; ++I)
        Plain.Step();
    EXPECT_TRUE(SameTable(Plain.World().Beasts, Session.World().Beasts));
    EXPECT_EQ(Session.Run().StartConditions(), Conditions);
    // After "Neu" a new world's condition waits for the next; the running world's holds from
    // the next tick, recorded at the tick that ran last.
    ASSERT_EQ(Session.SetConditionsText("seed-beasts=10&food-energy=30"), "");
    EXPECT_EQ(Session.Population(), Plain.World().CountBeasts());
    ASSERT_EQ(Session.Run().Changes().size(), 1u);
    EXPECT_EQ(Session.Run().Changes()[0].Tick, 300u);
    EXPECT_EQ(Session.ChangeTicks(), (std::vector<std::uint64_t>{300}));
    EXPECT_EQ(Session.ChangeTexts(), (std::vector<std::string>{"Futterenergie 40 → 30"}));
    Session.NewWorld();
    EXPECT_EQ(Session.Population(), 10);
    EXPECT_TRUE(Session.Run().Changes().empty()); // a new world starts the record afresh
}

// A loaded world brings its own conditions, ticks and seed, in place of those set before; the
// overlays' records start afresh; conditions set after it hold from its next tick.
TEST(SessionOrder, ALoadedWorldBringsItsConditionsAndConditionsAfterItHold) {
    TSession Saved;
    ASSERT_EQ(Saved.SetConditionsText("mutation-step=2"), "");
    Start(Saved, 123456789, 500);
    const std::string Bytes = Saved.SaveWorld();
    EXPECT_EQ(Bytes, EncodeWorldFile(Saved.Run()));

    TSession Loaded;
    Start(Loaded, 4, 50);
    Loaded.SetOverlays({.Heat = true});
    Loaded.Step(20);
    ASSERT_GT(Loaded.FieldOverlays().Heat().Max(), 0u);
    ASSERT_EQ(Loaded.SetConditionsText("food-energy=30"), "");
    ASSERT_EQ(Loaded.LoadWorld(Bytes), std::nullopt);
    EXPECT_EQ(Loaded.Ticks(), 500u);
    EXPECT_EQ(Loaded.Run().Seed(), 123456789u);
    EXPECT_EQ(Loaded.Run().Conditions(), Saved.Run().Conditions());
    EXPECT_EQ(Loaded.FieldOverlays().Heat().Max(), 0u);
    EXPECT_EQ(Loaded.Overlays(), (TOverlayOptions{.Heat = true}));
    EXPECT_EQ(Loaded.HistoryCsv(), Saved.HistoryCsv());

    ASSERT_EQ(Loaded.SetConditionsText("food-energy=30"), "");
    ASSERT_EQ(Saved.SetConditionsText("food-energy=30"), "");
    Loaded.Step(100);
    Saved.Step(100);
    EXPECT_EQ(Loaded.SaveWorld(), Saved.SaveWorld());
    EXPECT_EQ(Loaded.ChangeTicks(), (std::vector<std::uint64_t>{500}));
    // "Neu" after loading goes on from the loaded world's draws, as after the saved one.
    Loaded.NewWorld();
    Saved.NewWorld();
    EXPECT_TRUE(SameTable(Loaded.World().Beasts, Saved.World().Beasts));
}

// A world file refused changes nothing: not the world, not its conditions, not the overlays.
TEST(SessionOrder, ARefusedWorldFileChangesNothing) {
    TSession Session;
    Start(Session, 2, 400);
    ASSERT_EQ(Session.SetConditionsText("food-energy=30"), "");
    Session.SetOverlays({.Heat = true});
    Session.Step(10);
    const std::string Before = Session.SaveWorld();
    const std::uint32_t Heat = Session.FieldOverlays().Heat().Max();
    for (const std::string& Bytes :
         {std::string(), std::string("GIF89a"), Before.substr(0, Before.size() / 3)}) {
        EXPECT_NE(Session.LoadWorld(Bytes), std::nullopt);
        EXPECT_EQ(Session.SaveWorld(), Before);
        EXPECT_EQ(Session.FieldOverlays().Heat().Max(), Heat);
    }
}

} // namespace
} // namespace wimmelfeld

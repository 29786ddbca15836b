// The browser page's run: what the page asks of it must be what the window and the runner do
// with the same run.
#include "WebRun.h"

#include "ConditionPresets.h"
#include "FieldPicture.h"
#include "HistoryRows.h"
#include "NewickTestSupport.h"
#include "PngWriter.h"
#include "StatisticsCsv.h"
#include "WorldFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

namespace wimmelfeld {
namespace {

constexpr std::size_t PixelCount = std::size_t(FieldWidth) * FieldHeight;

// A run after "Neu" with Seed and Ticks ticks.
void Start(TWebRun& Run, std::uint32_t Seed, std::uint32_t Ticks) {
    Run.Randomize(Seed);
    Run.NewWorld();
    ASSERT_EQ(Run.Step(Ticks), Ticks);
}

// The world's raster as Paint gives it with every overlay off: R, G, B, 255.
std::vector<std::uint8_t> WorldRgba(const TWebRun& Run) {
    std::vector<std::uint8_t> Rgba(PixelCount * 4);
    const TFieldPicture& Picture = Run.Run().World().Picture;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            const TColor C = Picture.Pixel(X, Y);
            std::uint8_t* P = &Rgba[(std::size_t(Y) * FieldWidth + std::size_t(X)) * 4];
            P[0] = RedOf(C), P[1] = GreenOf(C), P[2] = BlueOf(C), P[3] = 0xFF;
        }
    return Rgba;
}

bool SameTable(const TBeastTable& A, const TBeastTable& B) {
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot)
        if (!(A[Slot] == B[Slot]))
            return false;
    return true;
}

bool PaintEquals(TWebRun& Run, const std::vector<std::uint8_t>& Rgba) {
    return std::memcmp(Run.Paint(), Rgba.data(), Rgba.size()) == 0;
}

TEST(WebRun, StartsEmptyAndRunsTheSameTicksAsItsRun) {
    TWebRun Run;
    EXPECT_EQ(Run.Population(), 0);
    EXPECT_EQ(Run.Ticks(), 0u);
    Start(Run, 7, 500);
    EXPECT_EQ(Run.Ticks(), 500u);
    EXPECT_EQ(Run.Seed(), 7u);
    EXPECT_EQ(Run.Population(), Run.Run().World().CountBeasts());

    // The same seed and ticks through a plain TRun: the same table and picture.
    TRun Plain(7);
    Plain.NewWorld();
    for (int I = 0; I < 500; ++I)
        Plain.Step();
    EXPECT_TRUE(SameTable(Plain.World().Beasts, Run.Run().World().Beasts));
    EXPECT_EQ(std::memcmp(Plain.World().Picture.NativeData(),
                          Run.Run().World().Picture.NativeData(), PixelCount * 4),
              0);
    // Unrecorded ticks are ticks of the same world.
    EXPECT_EQ(Run.StepUnrecorded(250), 250u);
    EXPECT_EQ(Run.Ticks(), 750u);
}

TEST(WebRun, PaintsTheWorldsPixelsAsCanvasBytesWhileNoOverlayIsOn) {
    TWebRun Run;
    Start(Run, 1, 300);
    EXPECT_TRUE(PaintEquals(Run, WorldRgba(Run)));
    // The rules' three colours in the canvas's order.
    const TBeast& Beast = Run.Run().World().Beasts[1];
    const std::uint8_t* Rgba = Run.Paint();
    const std::uint8_t* At = Rgba + (std::size_t(Beast.Y) * FieldWidth + std::size_t(Beast.X)) * 4;
    EXPECT_EQ(std::vector<int>(At, At + 4), (std::vector<int>{255, 255, 0, 255}));
}

TEST(WebRun, SavesTheHistoryAsTheRunnersCsv) {
    TWebRun Run;
    EXPECT_EQ(Run.HistoryCsv(), std::string(StatisticsHeader) + '\n'); // before "Neu"
    Start(Run, 9, 1050);
    const std::string Csv = Run.HistoryCsv();
    const std::vector<TStatisticsRow> Rows = RowsUpToNow(Run.Run());
    ASSERT_EQ(Rows.back().Tick, 1050u); // the history's rows, and one measured now
    std::string Expected = std::string(StatisticsHeader) + '\n';
    for (const TStatisticsRow& Row : Rows)
        Expected += StatisticsRow(Row);
    EXPECT_EQ(Csv, Expected);

    // A change of the running world's conditions adds a column, each row holding the value
    // its tick ran under. (The chart's line at its tick: PageHistoryTest.)
    EXPECT_EQ(Run.SetConditions("garden-radius=30"), "");
    Run.Step(100);
    const std::string Changed = Run.HistoryCsv();
    EXPECT_NE(Changed.find(",garden-radius\n"), std::string::npos);
    const std::size_t FirstRow = Changed.find('\n') + 1;
    EXPECT_EQ(Changed.substr(Changed.find('\n', FirstRow) - 3, 3), ",49");
    EXPECT_EQ(Changed.substr(Changed.size() - 4), ",30\n");
}

TEST(WebRun, DescribesTheConditionsAndPresetsInGerman) {
    TWebRun Run;
    ASSERT_EQ(Run.SetConditions("seed-beasts=40&garden-radius=25"), "");
    const nlohmann::json Conditions = nlohmann::json::parse(Run.ConditionsJson());
    ASSERT_EQ(Conditions["fields"].size(), std::size_t(ConditionCount));
    for (std::size_t I = 0; I < ConditionTable.size(); ++I)
        EXPECT_EQ(Conditions["fields"][I]["name"], std::string(ConditionTable[I].Name));
    const auto Field = [&](const std::string& Name) {
        for (const nlohmann::json& F : Conditions["fields"])
            if (F["name"] == Name)
                return F;
        return nlohmann::json();
    };
    EXPECT_EQ(Field("garden-radius")["label"], "Gartenradius");
    EXPECT_EQ(Field("garden-radius")["value"], 25);
    EXPECT_EQ(Field("garden-radius")["default"], 49);
    // A new world's condition waits for "Neu": the world was made with the old value.
    EXPECT_EQ(Field("seed-beasts")["value"], 40);
    EXPECT_EQ(Field("seed-beasts")["shaped"], 20);
    EXPECT_EQ(Field("garden-radius")["shaped"], 25);

    ASSERT_EQ(Conditions["presets"].size(), 6u);
    const nlohmann::json& NoGarden = Conditions["presets"][1];
    EXPECT_EQ(NoGarden["name"], "Ohne Garten");
    EXPECT_EQ(NoGarden["values"]["garden-drops"], 0);
    EXPECT_EQ(NoGarden["values"]["open-drops"], 6);
    // Only the values it names, and the window's tooltip that says so.
    EXPECT_EQ(NoGarden["values"].size(), 2u);
    EXPECT_EQ(NoGarden["toolTip"], PresetToolTip(ConditionPresets()[1]));
    EXPECT_EQ(Conditions["presets"][0]["values"].size(), std::size_t(ConditionCount));
}

TEST(WebRun, SavesAndLoadsTheDesktopsWorldFile) {
    TWebRun Saved;
    Start(Saved, 123456789, 2000);
    ASSERT_EQ(Saved.SetConditions("mutation-step=2"), "");
    Saved.Step(10);
    const std::string Bytes = Saved.SaveWorld();
    EXPECT_EQ(Bytes, EncodeWorldFile(Saved.Run()));
    // The picture alone is the runner's --picture.
    EXPECT_EQ(Saved.FieldPng(), EncodePng(Saved.Run().World().Picture));

    TWebRun Loaded;
    Loaded.SetOverlays({.Heat = true});
    Loaded.Step(0);
    EXPECT_EQ(Loaded.LoadWorld(Bytes, "welt.png"), "");
    EXPECT_EQ(Loaded.Ticks(), 2010u);
    EXPECT_EQ(Loaded.Seed(), 123456789u);
    EXPECT_EQ(Loaded.Run().Conditions().MutationStep, 2);
    Saved.Step(500);
    Loaded.Step(500);
    EXPECT_EQ(Loaded.SaveWorld(), Saved.SaveWorld());
    EXPECT_EQ(Loaded.HistoryCsv(), Saved.HistoryCsv());
}

TEST(WebRun, RefusesABadWorldFileAndKeepsItsWorld) {
    TWebRun Run;
    Start(Run, 2, 400);
    const std::string Before = Run.SaveWorld();
    std::string Damaged = Before;
    Damaged[Damaged.size() / 2] ^= 0x40;
    const struct {
        std::string Bytes;
        const char* Reason;
    } Cases[] = {
        {"", "sie ist kein PNG-Bild"},
        {"GIF89a", "sie ist kein PNG-Bild"},
        {Run.FieldPng(), "das Bild enthält keine gespeicherte Welt, es ist ein gewöhnliches Bild"},
        {Before.substr(0, Before.size() / 3), "das Bild ist unvollständig oder beschädigt"},
        {Damaged, "das Bild ist unvollständig oder beschädigt"},
    };
    for (const auto& Case : Cases) {
        const std::string Message = Run.LoadWorld(Case.Bytes, "kaputt.png");
        EXPECT_EQ(Message.rfind(
                      std::string("Die Datei „kaputt.png“ wurde nicht geladen: ") + Case.Reason, 0),
                  0u)
            << Message;
        // Wholly in German: the reason, then that nothing changed, no English particulars.
        EXPECT_EQ(Message.find("Einzelheiten"), std::string::npos) << Message;
        EXPECT_TRUE(Message.ends_with("\n\nDie bisherige Welt bleibt, wie sie war.")) << Message;
        EXPECT_EQ(Run.SaveWorld(), Before);
    }
}

// The link after "Neu" names the start conditions away from their defaults; a change during
// the run is not in it, and is said.
TEST(WebRun, NamesTheStartConditionsForTheLink) {
    TWebRun Run;
    ASSERT_EQ(Run.SetConditionValues(std::vector<std::string>{"step-cost", "garden-radius"},
                                     std::vector<std::string>{"2", "30"}),
              "");
    Start(Run, 7, 50);
    TWebRun::TStartConditions Linked = Run.StartConditions();
    EXPECT_EQ(Linked.Names, (std::vector<std::string>{"garden-radius", "step-cost"}));
    EXPECT_EQ(Linked.Values, (std::vector<int>{30, 2}));
    EXPECT_FALSE(Linked.Changed);
    ASSERT_EQ(Run.SetConditions("garden-radius=49"), "");
    Linked = Run.StartConditions();
    EXPECT_EQ(Linked.Names, (std::vector<std::string>{"garden-radius", "step-cost"}));
    EXPECT_TRUE(Linked.Changed);
}

TEST(WebRun, GivesTheClickedBeastsLineOfDescent) {
    TWebRun Run;
    EXPECT_EQ(Run.DescentJson(1), "{}"); // no beast yet
    Start(Run, 7, 3000);
    ASSERT_TRUE(Run.HasLineage());
    const nlohmann::json Line = nlohmann::json::parse(Run.DescentJson(1));
    ASSERT_FALSE(Line["steps"].empty());
    EXPECT_EQ(Line["steps"].back()["id"], Run.Run().Lineage()->IdAt(1));
    EXPECT_EQ(Line["steps"].front()["generation"], 1);
    EXPECT_EQ(Line["steps"].back()["generation"], Run.Run().World().Beasts[1].Generation);
    EXPECT_EQ(Line["living"], Run.Population());
    EXPECT_EQ(Line["steps"].front()["chances"].size(), std::size_t(GeneCount));
    EXPECT_EQ(Run.PhylogenyCsv().rfind("id,ancestor_list", 0), 0u);
}

// "Stammbaum speichern" as Newick: the tips are the living, each reaching the tick the run
// stands at (a living beast's branch ends now, not at the history's last row).
TEST(WebRun, SavesTheTreeAsNewickWithTheLivingReachingNow) {
    TWebRun Run;
    Start(Run, 7, 3037);
    const std::vector<test::TNewickNode> Tree = test::ParseNewick(Run.PhylogenyNewick());
    ASSERT_FALSE(Tree.empty());
    int Tips = 0;
    for (const test::TNewickNode& Node : Tree) {
        if (!Node.Children.empty())
            continue;
        ++Tips;
        std::uint64_t Reach = 0;
        for (const test::TNewickNode* Up = &Node; Up != nullptr;
             Up = Up->Parent < 0 ? nullptr : &Tree[std::size_t(Up->Parent)])
            Reach += Up->Length.empty() ? 0 : std::stoull(Up->Length);
        EXPECT_EQ(Reach, Run.Ticks()) << "tip " << Node.Label;
    }
    EXPECT_EQ(Tips, Run.Population());
}

// What closing the page would lose: ticks run since the world was made, loaded or taken as a
// file; a failed load leaves it as it was.
TEST(WebRun, KnowsWhetherTicksRanSinceTheWorldWasLastTaken) {
    TWebRun Run;
    EXPECT_FALSE(Run.Unsaved()); // no world yet
    Run.Randomize(7);
    Run.NewWorld();
    EXPECT_FALSE(Run.Unsaved());
    Run.Step(10);
    EXPECT_TRUE(Run.Unsaved());
    const std::string Bytes = Run.SaveWorld();
    EXPECT_FALSE(Run.Unsaved());
    Run.Step(1);
    EXPECT_TRUE(Run.Unsaved());
    EXPECT_NE(Run.LoadWorld("no world", "kaputt.png"), "");
    EXPECT_TRUE(Run.Unsaved());
    EXPECT_EQ(Run.LoadWorld(Bytes, "welt.png"), "");
    EXPECT_FALSE(Run.Unsaved());
    // Kept in the browser's storage: taken as of the tick of the bytes, once stored.
    Run.Step(5);
    EXPECT_EQ(Run.KeepWorld(), Run.SaveWorld());
    Run.Step(3);
    Run.WorldKept();
    EXPECT_TRUE(Run.Unsaved());
    Run.KeepWorld();
    EXPECT_TRUE(Run.Unsaved()); // refused by the storage: never said kept
    Run.WorldKept();
    EXPECT_FALSE(Run.Unsaved());
    EXPECT_EQ(Run.ExtinctionText(), "");
}

} // namespace
} // namespace wimmelfeld

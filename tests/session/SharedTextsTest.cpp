// The German texts of the session that the window and the browser page both show: the presets
// of the conditions, the history's line of the conditions and the chart's change lines.
#include "ConditionPresets.h"
#include "ConditionsSummary.h"
#include "Extinction.h"
#include "Run.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace wimmelfeld {
namespace {

// Each preset is a run a user may start, named once, and every one but the control changes
// something.
TEST(ConditionPresets, AreValidDistinctAndStartWithTheControl) {
    const std::vector<TConditionPreset>& Presets = ConditionPresets();
    ASSERT_EQ(Presets.size(), 6u);
    EXPECT_EQ(Presets.front().Name, "Grundeinstellung");
    EXPECT_EQ(Presets.front().Conditions, TConditions());
    std::set<std::string> Names;
    for (std::size_t I = 0; I < Presets.size(); ++I) {
        std::string Why;
        EXPECT_TRUE(CheckConditions(Presets[I].Conditions, Why)) << Presets[I].Name << ": " << Why;
        EXPECT_TRUE(Names.insert(Presets[I].Name).second) << Presets[I].Name;
        EXPECT_FALSE(Presets[I].Meaning.empty()) << Presets[I].Name;
        if (I > 0) {
            EXPECT_NE(Presets[I].Conditions, TConditions()) << Presets[I].Name;
        }
    }
    // "Ohne Garten" moves the garden's drops to the open field: the same food per shower.
    const TConditions& NoGarden = Presets[1].Conditions;
    EXPECT_EQ(Presets[1].Name, "Ohne Garten");
    EXPECT_EQ(NoGarden.GardenDrops, 0);
    EXPECT_EQ(NoGarden.OpenDrops, TConditions().OpenDrops + TConditions().GardenDrops);
}

// The history's line of the conditions: what differs from the defaults, and a new world's
// condition changed since the last "Neu" named as waiting for the next.
TEST(ConditionsSummary, NamesWhatDiffersAndWhatWaitsForNeu) {
    TRun Run(7);
    EXPECT_EQ(ConditionsSummary(Run), "");
    TConditions Conditions;
    Conditions.GardenRadius = 20;
    Conditions.MutationStep = 0;
    Run.SetConditions(Conditions);
    EXPECT_EQ(ConditionsSummary(Run), "Bedingungen: Gartenradius 20, Mutationsschritt 0");
    Conditions = TConditions();
    Conditions.SeedBeasts = 40;
    Run.SetConditions(Conditions);
    EXPECT_EQ(ConditionsSummary(Run), "Bedingungen: Grundeinstellung; bei „Neu“: Starttiere 40");
    Run.NewWorld();
    EXPECT_EQ(ConditionsSummary(Run), "Bedingungen: Starttiere 40");
    // Digits in groups of three, parted by a narrow no-break space.
    Conditions.Showers = 4000;
    Conditions.DivisionEnergy = 1000000;
    Run.SetConditions(Conditions);
    EXPECT_EQ(ConditionsSummary(Run),
              "Bedingungen: Teilungsenergie 1\u202F000\u202F000, Starttiere 40; bei „Neu“: "
              "Schauer der neuen Welt 4\u202F000");
}

// A preset changes only what it names; the control names every condition.
TEST(ConditionPresets, ChangeOnlyWhatTheyName) {
    TConditions Current;
    Current.FoodEnergy = 30;
    Current.GardenRadius = 0;
    Current.GardenX = 30;
    for (const TConditionPreset& Preset : ConditionPresets()) {
        const TConditions With = WithPreset(Preset, Current);
        std::string Why;
        EXPECT_TRUE(CheckConditions(With, Why)) << Preset.Name << ": " << Why;
        for (const TConditionInfo& Info : ConditionTable) {
            const bool Centre = Info.Field == &TConditions::GardenX;
            if (PresetNames(Preset, Info)) {
                EXPECT_EQ(With.*Info.Field, Preset.Conditions.*Info.Field) << Preset.Name;
            } else if (!Centre) {
                EXPECT_EQ(With.*Info.Field, Current.*Info.Field) << Preset.Name << " " << Info.Name;
            }
        }
    }
    // Radius 80 leaves no room for a centre at 30: it moves as far as it must.
    const TConditionPreset& Large = ConditionPresets()[2];
    ASSERT_EQ(Large.Name, "Großer Garten");
    EXPECT_EQ(WithPreset(Large, Current).GardenX, 80);
    EXPECT_EQ(WithPreset(Large, Current).FoodEnergy, 30);
}

// The tooltip of a preset's button, the same in the window and the page: what it names by the
// labels of the dialog, or for the control that it puts everything back.
TEST(ConditionPresets, ToolTipSaysWhatTheyChange) {
    const std::vector<TConditionPreset>& Presets = ConditionPresets();
    EXPECT_EQ(PresetToolTip(Presets[0]),
              Presets[0].Meaning + "\nSetzt jeden Wert auf den Anfang zurück.");
    EXPECT_EQ(PresetToolTip(Presets[1]),
              Presets[1].Meaning +
                  "\nÄndert nur: Tropfen im Feld, Tropfen im Garten; alle anderen Werte bleiben, "
                  "wie sie sind.");
    EXPECT_EQ(PresetToolTip(Presets[3]),
              Presets[3].Meaning +
                  "\nÄndert nur: Garten X, Garten Y; alle anderen Werte bleiben, wie sie sind.");
}

// A change line names what changed for the running world, a new world's conditions left out.
TEST(ConditionChangeText, NamesTheRunningWorldsChanges) {
    TConditions Before, After;
    EXPECT_EQ(ConditionChangeText(Before, After), "");
    After.FoodEnergy = 30;
    After.SeedBeasts = 40;
    EXPECT_EQ(ConditionChangeText(Before, After), "Futterenergie 40 → 30");
    After.GardenRadius = 20;
    EXPECT_EQ(ConditionChangeText(Before, After), "Gartenradius 49 → 20, Futterenergie 40 → 30");
}

// The sentence both faces show once every beast has died: the tick grouped as the history's
// axes group it, and nothing while a beast lives.
TEST(Extinction, SaysTheTickGroupedAndNothingWhileBeastsLive) {
    EXPECT_EQ(ExtinctionSentence(0), "Alle Tiere sind ausgestorben (Takt 0).");
    EXPECT_EQ(ExtinctionSentence(5'590'000),
              "Alle Tiere sind ausgestorben (Takt 5\u202f590\u202f000).");
    EXPECT_NE(ExtinctionAdvice().find("Neu"), std::string::npos);
    EXPECT_NE(ExtinctionAdvice().find("Welt laden"), std::string::npos);
    TRun Run;
    Run.NewWorld();
    EXPECT_EQ(ExtinctionText(Run), "");
}

} // namespace
} // namespace wimmelfeld

// The German texts that the window and the browser page take from one place: the reasons a
// world file is refused and the presets of the conditions.
#include "ConditionPresets.h"
#include "ConditionsSummary.h"
#include "Run.h"
#include "WorldFileRefusal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace wimmelfeld {
namespace {

struct TRefusalCase {
    TWorldFault Fault;
    int Slot;
    const char* Reason;
};

// The reasons as the window has always shown them, word for word.
const TRefusalCase RefusalCases[] = {
    {TWorldFault::NotPng, 0, "sie ist kein PNG-Bild"},
    {TWorldFault::Damaged, 0, "das Bild ist unvollständig oder beschädigt"},
    {TWorldFault::WrongPicture, 0,
     "das Bild hat nicht die Form einer gespeicherten Welt (800 × 600 Bildpunkte, RGB mit 8 Bit "
     "je Farbe)"},
    {TWorldFault::NoState, 0,
     "das Bild enthält keine gespeicherte Welt, es ist ein gewöhnliches Bild"},
    {TWorldFault::UnknownVersion, 0,
     "die Welt ist in einem Format gespeichert, das dieses Programm nicht kennt"},
    {TWorldFault::BadState, 0, "die gespeicherte Welt ist unvollständig oder falsch aufgebaut"},
    {TWorldFault::Altered, 0,
     "das Bild wurde nach dem Speichern verändert und passt nicht mehr zur gespeicherten Welt"},
    {TWorldFault::NotPacked, 0,
     "in der Tabelle der Tiere folgt ein lebendes Tier auf einen leeren Platz"},
    {TWorldFault::TooManyBeasts, 0,
     "die Welt hat mehr lebende Tiere, als die Tabelle fasst (höchstens 300)"},
    {TWorldFault::BadBeast, 17, "Tier 17 hat einen Wert, den die Regeln nicht erlauben"},
    {TWorldFault::BadRandomState, 0, "der gespeicherte Zustand des Zufallsgenerators ist ungültig"},
    {TWorldFault::BadHistory, 0, "der gespeicherte Verlauf passt nicht zum Lauf"},
    {TWorldFault::BadTicks, 0,
     "die Welt hat mehr Takte, als ein Lauf zählt, und könnte nicht weiterlaufen"},
    {TWorldFault::BadConditions, 0,
     "die gespeicherten Bedingungen liegen außerhalb ihrer Grenzen oder ihre Änderungen passen "
     "nicht zum Lauf"},
    {TWorldFault::BadLineage, 0,
     "der gespeicherte Stammbaum passt nicht zu den Tieren der Welt oder zu ihren Takten"},
};

class WorldFileRefusalTest : public testing::TestWithParam<TRefusalCase> {};

TEST_P(WorldFileRefusalTest, NamesTheFileTheReasonAndThatNothingChanged) {
    const TRefusalCase& Case = GetParam();
    const TWorldFileError Error{Case.Fault, Case.Slot, std::string()};
    EXPECT_EQ(WorldFileRefusalReason(Error), Case.Reason);
    EXPECT_EQ(WorldFileRefusal("welt.png", Error),
              std::string("Die Datei „welt.png“ wurde nicht geladen: ") + Case.Reason +
                  ".\n\nDie bisherige Welt bleibt, wie sie war.");
}

INSTANTIATE_TEST_SUITE_P(EveryFault, WorldFileRefusalTest, testing::ValuesIn(RefusalCases));

TEST(WorldFileRefusal, GivesTheParticularsInTheirOwnParagraph) {
    EXPECT_EQ(
        WorldFileRefusal("/tmp/a b.png", {TWorldFault::BadBeast, 5, "energy 0, allowed 1 to 1500"}),
        "Die Datei „/tmp/a b.png“ wurde nicht geladen: Tier 5 hat einen Wert, den die "
        "Regeln nicht erlauben.\n\nEinzelheiten der Prüfung (englisch): energy 0, allowed 1 to "
        "1500\n\nDie "
        "bisherige Welt bleibt, wie sie war.");
}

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

// One word for each thing in the German texts that the window and the page share (the
// conditions, the presets, the refusals): Tier, Anzahl, Schauer, Genwert, "60 Grad".
TEST(SharedTexts, UseTheGlossarysWords) {
    std::vector<std::string> Texts;
    for (const TConditionInfo& Info : ConditionTable)
        for (std::string_view Text : {Info.Label, Info.Group, Info.Unit, Info.MeaningGerman})
            Texts.emplace_back(Text);
    for (const TConditionPreset& Preset : ConditionPresets()) {
        Texts.push_back(Preset.Name);
        Texts.push_back(Preset.Meaning);
        Texts.push_back(PresetToolTip(Preset));
    }
    for (const TRefusalCase& Case : RefusalCases)
        Texts.push_back(WorldFileRefusalReason({Case.Fault, Case.Slot, std::string()}));
    for (const char* Other : {"Biest", "Bestand", "Population", "Regen", "Stufe", "°"})
        for (const std::string& Text : Texts)
            EXPECT_EQ(Text.find(Other), std::string::npos) << "\"" << Other << "\" in: " << Text;
    EXPECT_EQ(FindCondition("showers")->Label, "Schauer der neuen Welt");
    EXPECT_EQ(FindCondition("showers")->Unit, "Schauer");
}

TEST(WorldFileRefusal, LeavesOutParticularsThatOnlyRestateTheReason) {
    EXPECT_EQ(WorldFileRefusal("w.png", {TWorldFault::NoState, 0, "no world state in the PNG"}),
              "Die Datei „w.png“ wurde nicht geladen: das Bild enthält keine gespeicherte Welt, es "
              "ist ein gewöhnliches Bild.\n\nDie bisherige Welt bleibt, wie sie war.");
}

TEST(WorldTooLargeReason, NamesTheLimitAndTheNeedInWholeMiB) {
    // One byte past the limit must not read as the limit itself.
    const std::size_t Limit = std::size_t(16) << 20;
    EXPECT_EQ(WorldTooLargeReason(TWorldTooLarge("", Limit + 1, Limit)),
              "sie ist zu groß: eine Weltdatei fasst höchstens 16 MiB, diese bräuchte 17 MiB");
}

struct TSystemCase {
    int Errno;
    const char* Reason;
};

class SystemErrorReasonTest : public testing::TestWithParam<TSystemCase> {};

// The system's reasons in German, from the number and from the system's own words.
TEST_P(SystemErrorReasonTest, IsGerman) {
    const TSystemCase& Case = GetParam();
    EXPECT_EQ(SystemErrorReason(Case.Errno), Case.Reason);
    EXPECT_EQ(SystemReasonInGerman(std::strerror(Case.Errno)), Case.Reason);
}

INSTANTIATE_TEST_SUITE_P(
    Common, SystemErrorReasonTest,
    testing::Values(TSystemCase{ENOENT, "die Datei oder der Ordner existiert nicht"},
                    TSystemCase{EACCES, "dafür fehlt die Berechtigung"},
                    TSystemCase{EISDIR, "das ist ein Ordner, keine Datei"},
                    TSystemCase{ENOSPC, "auf dem Datenträger ist kein Platz mehr"},
                    TSystemCase{EROFS, "der Datenträger ist schreibgeschützt"}),
    [](const testing::TestParamInfo<TSystemCase>& Info) {
        return "Errno" + std::to_string(Info.param.Errno);
    });

TEST(SystemErrorReason, NamesAnUnknownNumberWithTheSystemsWords) {
    EXPECT_EQ(SystemErrorReason(EXDEV).rfind("Systemfehler " + std::to_string(EXDEV) + " (", 0),
              0u);
    EXPECT_EQ(SystemReasonInGerman("Encoder not found"), "Encoder not found");
}

} // namespace
} // namespace wimmelfeld

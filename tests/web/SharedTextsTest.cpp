// The German texts that the window and the browser page take from one place: the reasons a
// world file is refused, and all of them together with the session's (tests/session).
#include "ConditionPresets.h"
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

// One expected refusal: the fault, the slot that a fault such as BadBeast writes into its reason
// (17 gives "Tier 17"), and the German reason word for word.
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

// Each fault is checked twice: as the bare reason, and as the whole refusal, which puts the file
// name in German quotes before it and a full stop and the closing paragraph after it.
TEST_P(WorldFileRefusalTest, NamesTheFileTheReasonAndThatNothingChanged) {
    const TRefusalCase& Case = GetParam();
    // The particulars are empty, so the expected refusal has no paragraph of particulars.
    const TWorldFileError Error{Case.Fault, Case.Slot, std::string()};
    EXPECT_EQ(WorldFileRefusalReason(Error), Case.Reason);
    EXPECT_EQ(WorldFileRefusal("welt.png", Error),
              std::string("Die Datei „welt.png“ wurde nicht geladen: ") + Case.Reason +
                  ".\n\nDie bisherige Welt bleibt, wie sie war.");
}

// Runs the test once for each row of RefusalCases.
INSTANTIATE_TEST_SUITE_P(EveryFault, WorldFileRefusalTest, testing::ValuesIn(RefusalCases));

TEST(WorldFileRefusal, GivesTheParticularsInTheirOwnParagraph) {
    // Particulars that do not restate the reason get their own paragraph, marked as English,
    // between the reason and the closing sentence; the path with its slash and space appears
    // unchanged.
    EXPECT_EQ(
        WorldFileRefusal("/tmp/a b.png", {TWorldFault::BadBeast, 5, "energy 0, allowed 1 to 1500"}),
        "Die Datei „/tmp/a b.png“ wurde nicht geladen: Tier 5 hat einen Wert, den die "
        "Regeln nicht erlauben.\n\nEinzelheiten der Prüfung (englisch): energy 0, allowed 1 to "
        "1500\n\nDie "
        "bisherige Welt bleibt, wie sie war.");
}

// The page's refusal holds no English: the German reason stands for the checks' particulars.
TEST(WorldFileRefusal, InGermanLeavesOutTheChecksEnglishWords) {
    // Both errors, one with slot 0 and one with slot 5, must give exactly the German reason and
    // the closing sentence, so their English particulars are dropped.
    for (const TWorldFileError& Error :
         {TWorldFileError{TWorldFault::NotPng, 0, "no PNG signature"},
          TWorldFileError{TWorldFault::BadBeast, 5, "energy 0, allowed 1 to 1500"}})
        EXPECT_EQ(WorldFileRefusalInGerman("welt.png", Error),
                  "Die Datei „welt.png“ wurde nicht geladen: " + WorldFileRefusalReason(Error) +
                      ".\n\nDie bisherige Welt bleibt, wie sie war.");
}

// One word for each thing in the German texts that the window and the page share (the
// conditions, the presets, the refusals): Tier, Anzahl, Schauer, Genwert, "60 Grad".
TEST(SharedTexts, UseTheGlossarysWords) {
    // Gathers every text the window and the page share: each condition's label, group, unit and
    // German meaning, each preset's name, meaning and tooltip, and each refusal reason.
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
    // None of these words may appear anywhere in the gathered texts; a failure names the word and
    // the text that holds it.
    for (const char* Other : {"Biest", "Bestand", "Population", "Regen", "Stufe", "°"})
        for (const std::string& Text : Texts)
            EXPECT_EQ(Text.find(Other), std::string::npos) << "\"" << Other << "\" in: " << Text;
    // The condition found under the key "showers" uses Schauer both in its label and in its unit.
    EXPECT_EQ(FindCondition("showers")->Label, "Schauer der neuen Welt");
    EXPECT_EQ(FindCondition("showers")->Unit, "Schauer");
}

TEST(WorldFileRefusal, LeavesOutParticularsThatOnlyRestateTheReason) {
    // The particulars "no world state in the PNG" only restate NoState's reason, so the expected
    // refusal leaves them out even though they are not empty.
    EXPECT_EQ(WorldFileRefusal("w.png", {TWorldFault::NoState, 0, "no world state in the PNG"}),
              "Die Datei „w.png“ wurde nicht geladen: das Bild enthält keine gespeicherte Welt, es "
              "ist ein gewöhnliches Bild.\n\nDie bisherige Welt bleibt, wie sie war.");
}

TEST(WorldTooLargeReason, NamesTheLimitAndTheNeedInWholeMiB) {
    // One byte past the limit must not read as the limit itself.
    const std::size_t Limit = std::size_t(16) << 20;
    // The limit is 16 << 20 = 16 777 216 bytes, shown as 16 MiB; a need of one byte more is
    // expected as 17 MiB, so the need must round up to whole MiB.
    EXPECT_EQ(WorldTooLargeReason(TWorldTooLarge("", Limit + 1, Limit)),
              "sie ist zu groß: eine Weltdatei fasst höchstens 16 MiB, diese bräuchte 17 MiB");
}

// An errno value and the German reason expected for it.
struct TSystemCase {
    int Errno;
    const char* Reason;
};

class SystemErrorReasonTest : public testing::TestWithParam<TSystemCase> {};

// The system's reasons in German, from the number and from the system's own words.
TEST_P(SystemErrorReasonTest, IsGerman) {
    const TSystemCase& Case = GetParam();
    // The reason found from the number and the reason found from strerror's own text for that
    // number must be the same.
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
        // Names each instance after its errno value, since the parameter struct has no name of its
        // own.
        return "Errno" + std::to_string(Info.param.Errno);
    });

TEST(SystemErrorReason, NamesAnUnknownNumberWithTheSystemsWords) {
    // rfind with position 0 returning 0 means the reason starts with "Systemfehler", the number
    // and an opening parenthesis; the system's words follow.
    EXPECT_EQ(SystemErrorReason(EXDEV).rfind("Systemfehler " + std::to_string(EXDEV) + " (", 0),
              0u);
    // A text with no German reason known for it passes through unchanged.
    EXPECT_EQ(SystemReasonInGerman("Encoder not found"), "Encoder not found");
}

} // namespace
} // namespace wimmelfeld

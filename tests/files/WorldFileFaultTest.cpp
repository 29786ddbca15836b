// Every kind of refusal, each from a real world file changed in one place: the state's JSON
// rewrapped with a right checksum (so that the check under test is the one that fires), or the
// bytes cut, flipped or replaced. And the changes that must still be taken.
#include "PngWriter.h"
#include "Rules.h"
#include "ValidWorld.h"
#include "WorldFileTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include <climits>
#include <cstring>
#include <functional>
#include <ostream>

namespace wimmelfeld::test {
namespace {

// Fields of a slot's array in the state.
enum { FAlive, FX, FY, FOldX, FOldY, FDirection, FAge, FGeneration, FEnergy, FGene1 };

// A young world after its first divisions, with a history of 11 rows, as version 1 wrote it:
// the cases below change the table alone (a tree would tie the genes and generations to it),
// and version 3's tree and rows have cases of their own.
struct TBase {
    // The version 1 file as bytes. Each case decodes its state and rewraps a changed copy, so this
    // one stays as built for every suite that reads it.
    std::string File;
    // Living beasts at tick 1000. Because live slots are packed from slot 1, slots 1 to Living
    // hold them and the rest are empty.
    int Living = 0;
    TBase() {
        // Seed 21 serves both the run and its start, then 1000 ticks. This gives history rows at
        // ticks 0, 100, ..., 1000, which is 11 rows.
        TRun Run(21);
        StartRun(Run, 21);
        Advance(Run, 1000);
        File = AsVersion(EncodeWorldFile(Run), 1);
        Living = Run.World().CountBeasts();
    }
};

// Built once on first use and shared by all the suites below, including the lineage and message
// tests.
const TBase& Base() {
    static const TBase Instance;
    return Instance;
}

// Maps a fault to its name by its enum value, so the array's order must follow TWorldFault's
// declaration. Comparing names rather than values makes a failure print which fault fired.
const char* FaultName(TWorldFault Fault) {
    static const char* Names[] = {"NotPng",         "Damaged",       "WrongPicture",   "NoState",
                                  "UnknownVersion", "BadState",      "Altered",        "NotPacked",
                                  "TooManyBeasts",  "BadBeast",      "BadRandomState", "BadHistory",
                                  "BadTicks",       "BadConditions", "BadLineage"};
    return Names[int(Fault)];
}

// Checks that File was refused with Fault, and with Slot only for BadBeast. An ASSERT returns from
// this helper alone, so callers go on to their own checks. Every message must fit on one line.
void ExpectRefused(const std::string& File, TWorldFault Fault, int Slot) {
    const TDecodedWorld Decoded = DecodeWorldFile(File);
    ASSERT_FALSE(Decoded.World) << "accepted";
    EXPECT_STREQ(FaultName(Decoded.Error.Fault), FaultName(Fault)) << Decoded.Error.Message();
    if (Fault == TWorldFault::BadBeast) {
        EXPECT_EQ(Decoded.Error.Slot, Slot) << Decoded.Error.Message();
    }
    EXPECT_EQ(Decoded.Error.Message().find('\n'), std::string::npos);
}

// ---- Changes to the state's JSON ----

struct TStateCase {
    const char* Name;
    // Edits the decoded state in place. Living is the base's count of living beasts, for cases
    // that must aim at or past the last one.
    std::function<void(TJson& State, int Living)> Change;
    TWorldFault Fault;
    int Slot = 0; // for BadBeast
};

// Lets gtest print a failing case by its name instead of by its bytes.
void PrintTo(const TStateCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Slot is 1-based, as the refusals count it, and F is an index from the enum above. For example,
// Field(S, 2, FEnergy) is beasts[1][8].
TJson& Field(TJson& State, int Slot, int F) {
    return State["beasts"][std::size_t(Slot - 1)][std::size_t(F)];
}

// Writes 624 words "0 " followed by Index: a random state whose words are all zero. Calling
// substr(2) on the result drops the first word, as two cases below do to put their own word in
// front.
std::string ZeroWords(const std::string& Index) {
    std::string Text;
    for (int I = 0; I < 624; ++I)
        Text += "0 ";
    return Text + Index;
}

// The saved random state with its first word or index replaced.
std::function<void(TJson&, int)> RandomText(std::function<std::string(std::string)> Make) {
    // Make gets the saved text as written and returns its replacement. The text is words split by
    // single spaces, and its last token is the index.
    return [Make](TJson& S, int) { S["random"] = Make(S["random"].get<std::string>()); };
}

// Captures Slot, F and Value by copy, so the lambda stays valid in the case table long after this
// call returns.
std::function<void(TJson&, int)> SetBeast(int Slot, int F, TJson Value) {
    return [=](TJson& S, int) { Field(S, Slot, F) = Value; };
}

// Row is a 0-based index into the history rows and F a column in that row. With rows at 0, 100,
// ..., 1000, row 3 is tick 300. Column 1 holds the tick, 2 the population, 3 the beasts in the
// garden and 6 the mean energy.
std::function<void(TJson&, int)> SetRow(std::size_t Row, std::size_t F, TJson Value) {
    return [=](TJson& S, int) { S["history"]["rows"][Row][F] = Value; };
}

class StateRefused : public testing::TestWithParam<TStateCase> {};

TEST_P(StateRefused, WithTheRightFault) {
    const TStateCase& Case = GetParam();
    // Each case starts from a fresh copy of the base's state, so no change carries over into
    // another case.
    TJson State = StateOf(Base().File);
    // Cases edit slots 1 to 3 as living beasts, so the base must have more than three.
    ASSERT_GE(Base().Living, 4);
    Case.Change(State, Base().Living);
    // WithState rewraps the changed JSON under a matching checksum. The checks on content are
    // therefore the ones that fire, not the checks on bytes.
    ExpectRefused(WithState(Base().File, State), Case.Fault, Case.Slot);
}

using F = TWorldFault;
// Each entry gives a name, the change, the expected fault and, for BadBeast, the 1-based slot.
// Bounds come in pairs just outside what is taken: seed -1 and 2^32 around a 32-bit seed; X 2 and
// 798 against the 3 and 797 a taken case uses; energy 0 and 1501 around 1 to 1500; last drawn X 3
// away against the 2 that is taken. Slots 299 and 300 are empty in the base.
const std::vector<TStateCase> StateCases = {
    // Format and version.
    {"other format", [](TJson& S, int) { S["format"] = "other"; }, F::BadState},
    {"version 5", [](TJson& S, int) { S["version"] = 5; }, F::UnknownVersion},
    {"version 4 without a lineage", [](TJson& S, int) { S["version"] = 4; }, F::BadState},
    {"version 3 without a lineage", [](TJson& S, int) { S["version"] = 3; }, F::BadState},
    {"version 2 without conditions", [](TJson& S, int) { S["version"] = 2; }, F::BadState},
    {"version 0", [](TJson& S, int) { S["version"] = 0; }, F::UnknownVersion},
    {"version as text", [](TJson& S, int) { S["version"] = "1"; }, F::BadState},
    {"not an object", [](TJson& S, int) { S = TJson::array({1, 2}); }, F::BadState},
    // Fields that no writer writes, at every level: refused as "lineage" and "conditions" refuse
    // theirs, not dropped.
    {"an unknown field in the state", [](TJson& S, int) { S["comment"] = "x"; }, F::BadState},
    {"an unknown field in the history", [](TJson& S, int) { S["history"]["comment"] = 1; },
     F::BadState},
    // A generation that the counters' hold would not let a run reach at this tick, and that
    // two divisions would take past INT32_MAX.
    {"a generation near INT32_MAX", SetBeast(1, FGeneration, INT32_MAX - 2), F::BadBeast, 1},
    {"a generation above the hold's",
     [](TJson& S, int) { Field(S, 1, FGeneration) = std::int64_t(MaxGenerationAt(1000)) + 1; },
     F::BadBeast, 1},
    // Missing and mistyped fields.
    {"no seed", [](TJson& S, int) { S.erase("seed"); }, F::BadState},
    {"no ticks", [](TJson& S, int) { S.erase("ticks"); }, F::BadState},
    {"no beasts", [](TJson& S, int) { S.erase("beasts"); }, F::BadState},
    {"no history", [](TJson& S, int) { S.erase("history"); }, F::BadState},
    {"no random state", [](TJson& S, int) { S.erase("random"); }, F::BadState},
    {"no last turn", [](TJson& S, int) { S.erase("lastTurn"); }, F::BadState},
    {"no digest", [](TJson& S, int) { S.erase("pictureDigest"); }, F::BadState},
    {"no pen colour", [](TJson& S, int) { S.erase("penColor"); }, F::BadState},
    {"seed -1", [](TJson& S, int) { S["seed"] = -1; }, F::BadState},
    {"seed 2^32", [](TJson& S, int) { S["seed"] = 4294967296ull; }, F::BadState},
    {"ticks -1", [](TJson& S, int) { S["ticks"] = -1; }, F::BadState},
    {"ticks a fraction", [](TJson& S, int) { S["ticks"] = 1000.5; }, F::BadState},
    {"last turn 0", [](TJson& S, int) { S["lastTurn"] = 0; }, F::BadState},
    {"last turn 7", [](TJson& S, int) { S["lastTurn"] = 7; }, F::BadState},
    {"brush colour above 24 bits", [](TJson& S, int) { S["brushColor"] = 0x1000000; },
     F::BadState},
    {"beasts an object", [](TJson& S, int) { S["beasts"] = TJson::object(); }, F::BadState},
    {"slot of 14 fields", [](TJson& S, int) { S["beasts"][0].erase(14); }, F::BadState},
    {"field a fraction", SetBeast(1, FX, 10.5), F::BadState},
    {"field as text", SetBeast(1, FEnergy, "20"), F::BadState},
    {"299 slots", [](TJson& S, int) { S["beasts"].erase(299); }, F::BadState},
    {"301 slots, the last empty",
     [](TJson& S, int) { S["beasts"].push_back(S["beasts"][299]); }, F::BadState},
    // The picture's digest.
    {"digest changed", [](TJson& S, int) { S["pictureDigest"] = "0123456789abcdef"; },
     F::Altered},
    {"digest a number", [](TJson& S, int) { S["pictureDigest"] = 5; }, F::BadState},
    // Count and packing.
    {"301 living beasts",
     [](TJson& S, int) { S["beasts"] = TJson(std::vector<TJson>(301, S["beasts"][0])); },
     F::TooManyBeasts},
    {"gap at slot 1", SetBeast(1, FAlive, 0), F::NotPacked},
    {"beast after the last",
     [](TJson& S, int Living) {
         // Slot Living + 1 stays empty between the living beasts and this copy, so live slots are
         // no longer packed.
         S["beasts"][std::size_t(Living + 1)] = S["beasts"][0]; // slot Living + 2
     },
     F::NotPacked},
    // A living beast's ranges (slot 2 has moved: it is past tick 1).
    {"alive 2", SetBeast(2, FAlive, 2), F::BadBeast, 2},
    {"alive -1", SetBeast(2, FAlive, -1), F::BadBeast, 2},
    {"X 2", SetBeast(2, FX, 2), F::BadBeast, 2},
    {"X 798", SetBeast(2, FX, 798), F::BadBeast, 2},
    {"Y 2", SetBeast(2, FY, 2), F::BadBeast, 2},
    {"Y 598", SetBeast(2, FY, 598), F::BadBeast, 2},
    {"X beyond 64 bits", SetBeast(2, FX, 18446744073709551615ull), F::BadBeast, 2},
    {"last drawn X 3 away",
     [](TJson& S, int) { Field(S, 2, FOldX) = Field(S, 2, FX).get<int>() + 3; }, F::BadBeast, 2},
    {"last drawn X -3 away",
     [](TJson& S, int) { Field(S, 2, FOldX) = Field(S, 2, FX).get<int>() - 3; }, F::BadBeast, 2},
    {"last drawn Y 3 away",
     [](TJson& S, int) { Field(S, 2, FOldY) = Field(S, 2, FY).get<int>() + 3; }, F::BadBeast, 2},
    {"last drawn X -100000", SetBeast(3, FOldX, -100000), F::BadBeast, 3},
    {"heading 0", SetBeast(2, FDirection, 0), F::BadBeast, 2},
    {"heading 7", SetBeast(2, FDirection, 7), F::BadBeast, 2},
    {"heading 257", SetBeast(2, FDirection, 257), F::BadBeast, 2},
    {"energy 0", SetBeast(2, FEnergy, 0), F::BadBeast, 2},
    {"energy 1501", SetBeast(2, FEnergy, 1501), F::BadBeast, 2},
    {"age -1", SetBeast(2, FAge, -1), F::BadBeast, 2},
    {"age above the ticks", SetBeast(2, FAge, 1001), F::BadBeast, 2},
    {"age at the 32-bit end",
     [](TJson& S, int) {
         // The ticks are raised to 2^40 first, so an age of INT32_MAX is not above the ticks. That
         // leaves the age's own 32-bit bound as the check that refuses it.
         S["ticks"] = 1ull << 40;
         Field(S, 2, FAge) = INT32_MAX;
     },
     F::BadBeast, 2},
    {"generation 0", SetBeast(2, FGeneration, 0), F::BadBeast, 2},
    {"generation -1", SetBeast(2, FGeneration, -1), F::BadBeast, 2},
    {"generation at the 32-bit end", SetBeast(2, FGeneration, INT32_MAX), F::BadBeast, 2},
    {"gene above 32 bits", SetBeast(2, FGene1 + 2, 2147483648ll), F::BadBeast, 2},
    {"gene below 32 bits", SetBeast(2, FGene1 + 5, -2147483649ll), F::BadBeast, 2},
    {"unmoved beast drawn elsewhere",
     [](TJson& S, int) {
         // An unmoved beast (age 0) must be drawn where it stands. X 100 with last drawn X 101 is
         // therefore refused even though both lie inside the raster.
         Field(S, 3, FAge) = 0;
         Field(S, 3, FX) = 100;
         Field(S, 3, FOldX) = 101;
     },
     F::BadBeast, 3},
    {"unmoved beast at X 800",
     [](TJson& S, int) {
         // X and last drawn X agree at 800, so the drawn-elsewhere rule stays quiet and only the
         // column's range can refuse it. The taken cases accept 799.
         Field(S, 3, FAge) = 0;
         Field(S, 3, FX) = Field(S, 3, FOldX) = 800;
     },
     F::BadBeast, 3},
    {"unmoved beast at Y 4",
     [](TJson& S, int) {
         // Y and last drawn Y agree at 4, so the refusal comes from where an unmoved beast may
         // stand. An unmoved beast at Y 599 is taken below.
         Field(S, 3, FAge) = 0;
         Field(S, 3, FY) = Field(S, 3, FOldY) = 4;
     },
     F::BadBeast, 3},
    // An empty slot's leftovers stay within the raster and the heading tables.
    {"empty slot heading 0", SetBeast(299, FDirection, 0), F::BadBeast, 299},
    {"empty slot X 800", SetBeast(299, FX, 800), F::BadBeast, 299},
    {"empty slot last drawn Y -1", SetBeast(299, FOldY, -1), F::BadBeast, 299},
    {"empty slot energy 1501", SetBeast(300, FEnergy, 1501), F::BadBeast, 300},
    {"empty slot gene above 32 bits", SetBeast(300, FGene1, 2147483648ll), F::BadBeast, 300},
    // The random state.
    {"random state all zero", [](TJson& S, int) { S["random"] = ZeroWords("624"); },
     F::BadRandomState},
    {"random state all zero, index 0", [](TJson& S, int) { S["random"] = ZeroWords("0"); },
     F::BadRandomState},
    {"random state zero but the unused low bits",
     [](TJson& S, int) { S["random"] = "2147483647 " + ZeroWords("5").substr(2); },
     F::BadRandomState},
    {"random index 625",
     RandomText([](std::string T) { return T.substr(0, T.rfind(' ')) + " 625"; }),
     F::BadRandomState},
    {"random index -1",
     RandomText([](std::string T) { return T.substr(0, T.rfind(' ')) + " -1"; }),
     F::BadRandomState},
    {"random 623 words and an index",
     RandomText([](std::string T) { T.erase(0, T.find(' ') + 1);
         // Erasing up to and including the first space drops word 0, leaving 623 words before the
         // index.
         return T;
     }), F::BadRandomState},
    {"random 625 words and an index", RandomText([](std::string T) { return T.insert(0, "1 "); }),
     F::BadRandomState},
    {"random word 2^32",
     RandomText([](std::string T) { return "4294967296" + T.substr(T.find(' ')); }),
     F::BadRandomState},
    {"random word with a leading zero", RandomText([](std::string T) { return T.insert(0, "0"); }),
     F::BadRandomState},
    {"random word with a sign", RandomText([](std::string T) { return T.insert(0, "+"); }),
     F::BadRandomState},
    {"random with a trailing space", RandomText([](std::string T) { return T.append(" "); }),
     F::BadRandomState},
    {"random with a newline", RandomText([](std::string T) { return T.append("\n"); }),
     F::BadRandomState},
    {"random with two spaces",
     RandomText([](std::string T) { T.replace(T.find(' '), 1, "  ");
         // Only the first separator is doubled, while the words and their count stay right, so the
         // spacing alone is refused.
         return T;
     }),
     F::BadRandomState},
    {"random empty", [](TJson& S, int) { S["random"] = ""; }, F::BadRandomState},
    {"random a number", [](TJson& S, int) { S["random"] = 5489; }, F::BadState},
    // The history.
    {"history rows reversed",
     [](TJson& S, int) {
         // Reversed rows run from tick 1000 down to 0. Every row is in range; only their order is
         // wrong.
         auto& Rows = S["history"]["rows"];
         std::reverse(Rows.begin(), Rows.end());
     },
     F::BadHistory},
    {"history tick twice", SetRow(1, 1, 0), F::BadHistory},
    {"history tick off the stride", SetRow(1, 1, 150), F::BadHistory},
    {"history tick after the world's", SetRow(10, 1, 1100), F::BadHistory},
    {"history stride 150", [](TJson& S, int) { S["history"]["stride"] = 150; }, F::BadHistory},
    {"history stride 0", [](TJson& S, int) { S["history"]["stride"] = 0; }, F::BadHistory},
    {"history stride 200 for rows at 100s",
     [](TJson& S, int) { S["history"]["stride"] = 200; }, F::BadHistory},
    {"history of 2049 rows",
     [](TJson& S, int) {
         // Copies of row 0 are retimed to 0, 100, ..., 204800. Stride, order and end all fit the
         // world's tick, so only the number of rows is left to refuse.
         auto& Rows = S["history"]["rows"];
         const TJson Row = Rows[0];
         Rows = TJson::array();
         for (int I = 0; I < 2049; ++I) {
             Rows.push_back(Row);
             Rows.back()[1] = I * 100;
         }
         // 2048 * 100 = 204800 is the tick of row index 2048, the last of the 2049, so the history
         // ends at the world's tick.
         S["ticks"] = 2048 * 100;
     },
     F::BadHistory},
    {"history population 301", SetRow(3, 2, 301), F::BadHistory},
    {"history population -1", SetRow(3, 2, -1), F::BadHistory},
    {"history garden above the population", SetRow(3, 3, 1000), F::BadHistory},
    {"history largest generation 0", SetRow(3, 4, 0), F::BadHistory},
    {"history mean generation above the largest", SetRow(3, 5, 1000.0), F::BadHistory},
    {"history mean energy 1501", SetRow(3, 6, 1501.0), F::BadHistory},
    {"history turn chance 100.5", SetRow(3, 7, 100.5), F::BadHistory},
    {"history garden turn chance -0.1", SetRow(3, 13, -0.1), F::BadHistory},
    {"history field turn chance 1e300", SetRow(3, 24, 1e300), F::BadHistory},
    {"history row of 24 fields", [](TJson& S, int) { S["history"]["rows"][2].erase(24); },
     F::BadState},
    {"history tick negative", SetRow(0, 1, -100), F::BadState},
    {"history a list", [](TJson& S, int) { S["history"] = TJson::array(); }, F::BadState},
    // The tick count and the history together: a run that long cannot have made them.
    {"ticks 2^64 - 1", [](TJson& S, int) { S["ticks"] = UINT64_MAX; }, F::BadTicks},
    {"ticks one past what a run counts", [](TJson& S, int) { S["ticks"] = MaxTicks + 1; },
     F::BadTicks},
    {"history ending far before the world's tick",
     [](TJson& S, int) { S["ticks"] = 1'000'000'000'000ull; }, F::BadHistory},
    {"history ending one stride before the world's tick",
     [](TJson& S, int) { S["ticks"] = 1100; }, F::BadHistory},
    {"no history rows at the world's tick 1000",
     [](TJson& S, int) { S["history"]["rows"] = TJson::array(); }, F::BadHistory},
};

// Each entry runs as its own test, and PrintTo gives its name when it fails.
INSTANTIATE_TEST_SUITE_P(Cases, StateRefused, testing::ValuesIn(StateCases));

// ---- Changes that must still be taken, and run ----

class StateTaken : public testing::TestWithParam<TStateCase> {};

TEST_P(StateTaken, AndRuns) {
    const TStateCase& Case = GetParam();
    // Unlike in StateRefused, the changed state must decode and then run.
    TJson State = StateOf(Base().File);
    Case.Change(State, Base().Living);
    const TDecodedWorld Decoded = DecodeWorldFile(WithState(Base().File, State));
    ASSERT_TRUE(Decoded.World) << Decoded.Error.Message();
    // What was read is what the file says, field for field.
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot) {
        const TBeast& B = Decoded.World->Beasts[Slot];
        const TJson& Entry = State["beasts"][std::size_t(Slot - 1)];
        EXPECT_EQ(B.X, Entry[FX].get<int>());
        EXPECT_EQ(B.OldY, Entry[FOldY].get<int>());
        // Genes is indexed from 1 here: Genes[6] is the sixth gene, which is FGene1 + 5 in the
        // slot's array.
        EXPECT_EQ(B.Genes[6], Entry[FGene1 + 5].get<std::int32_t>());
    }
    // The loaded world is applied to a fresh run of seed 3 and stepped 20 ticks. At least one
    // beast must still live.
    TRun Run(3);
    ApplyWorldFile(*Decoded.World, Run);
    for (int Tick = 0; Tick < 20; ++Tick)
        Run.World().StepWorld();
    EXPECT_GE(Run.World().CountBeasts(), 1);
}

const std::vector<TStateCase> TakenCases = {
    {"ticks a tick short of the next row", [](TJson& S, int) { S["ticks"] = 1099; }, F::BadState},
    {"genes at both 32-bit ends",
     [](TJson& S, int) {
         // K % 2 alternates the ends: genes 1, 3 and 5 get INT32_MAX, and genes 2, 4 and 6 get
         // INT32_MIN.
         for (int K = 0; K < 6; ++K)
             Field(S, 1, FGene1 + K) = K % 2 ? INT32_MIN : INT32_MAX;
     },
     F::BadState},
    {"six genes at the low end",
     [](TJson& S, int) {
         for (int K = 0; K < 6; ++K)
             Field(S, 2, FGene1 + K) = INT32_MIN;
     },
     F::BadState},
    {"an unmoved beast in the last column and row",
     [](TJson& S, int) {
         // An unmoved beast standing and drawn at 799, 599, the raster's last column and row, is
         // taken. The refused cases put such a beast at X 800 or Y 4.
         Field(S, 1, FAge) = 0;
         Field(S, 1, FX) = Field(S, 1, FOldX) = 799;
         Field(S, 1, FY) = Field(S, 1, FOldY) = 599;
     },
     F::BadState},
    {"drawn two away at the borders",
     [](TJson& S, int) {
         // X and its last drawn X differ by 2, as do Y and its last drawn Y. That is the largest
         // gap taken, one less than the 3 refused above.
         Field(S, 1, FX) = 797;
         Field(S, 1, FOldX) = 799;
         Field(S, 1, FY) = 3;
         Field(S, 1, FOldY) = 5;
     },
     F::BadState},
    {"leftovers in an empty slot",
     [](TJson& S, int) {
         // An empty slot 299 (index 298) with alive 0, X 5, Y 9, last drawn 799, 599, heading 6,
         // age 77, generation 3, energy 1500 and genes 1 to 5 and -6. All of these are inside
         // their ranges, so the leftovers are taken.
         S["beasts"][298] = TJson::array({0, 5, 9, 799, 599, 6, 77, 3, 1500, 1, 2, 3, 4, 5, -6});
     },
     F::BadState},
    {"random state with only the top bit of word 0",
     [](TJson& S, int) { S["random"] = "2147483648 " + ZeroWords("0").substr(2); }, F::BadState},
    {"history halved to a lone odd row",
     [](TJson& S, int) {
         // Rows at ticks 300, 400, 600, 800 and 1000 under stride 200. The first row, at 300, is
         // off the stride, yet the file is taken because the last row sits at the world's tick.
         auto& Rows = S["history"]["rows"];
         TJson Kept = TJson::array({Rows[3], Rows[4], Rows[6], Rows[8], Rows[10]});
         Rows = Kept; // ticks 300, 400, 600, 800, 1000
         S["history"]["stride"] = 200;
     },
     F::BadState},
};

INSTANTIATE_TEST_SUITE_P(Cases, StateTaken, testing::ValuesIn(TakenCases));

// ---- The conditions ----

// A run of other conditions from its new world on, changed twice: a larger garden elsewhere
// and richer food from the start; a raised energy cap and a larger mutation step after tick
// 400; more drops and an earlier division after tick 700. Saved at tick 1000, as version 2
// wrote it.
struct TConditionsBase {
    // The version 2 file with two condition changes, at ticks 400 and 700, which the refusal
    // details below call change 1 and change 2.
    std::string File;
    TConditionsBase() {
        // SetConditions comes before StartRun, so the garden and food values are the start
        // conditions from tick 0.
        TRun Run(21);
        TConditions Conditions;
        Conditions.GardenRadius = 60;
        Conditions.GardenX = 150;
        Conditions.GardenY = 200;
        Conditions.FoodEnergy = 50;
        Run.SetConditions(Conditions);
        StartRun(Run, 21);
        // Advancing 400 and then 300 ticks puts the changes at ticks 400 and 700. The last 300
        // ticks bring the world to tick 1000.
        Advance(Run, 400);
        // Conditions keeps the earlier values, so each SetConditions carries them all. Change 2
        // differs from change 1 only in its drops and division energy.
        Conditions.MaxEnergy = 3000;
        Conditions.MutationStep = 2;
        Run.SetConditions(Conditions);
        Advance(Run, 300);
        Conditions.OpenDrops = 5;
        Conditions.DivisionEnergy = 600;
        Run.SetConditions(Conditions);
        Advance(Run, 300);
        File = AsVersion(EncodeWorldFile(Run), 2);
    }
};

const TConditionsBase& ConditionsBase() {
    static const TConditionsBase Instance;
    return Instance;
}

// The start is a map from condition name to value, read by its JSON names.
TJson& StartOf(TJson& State) {
    return State["conditions"]["start"];
}

// Change is a 0-based index into the changes list. Each entry holds a "tick" and a full
// "conditions" map.
TJson& ChangeOf(TJson& State, std::size_t Change) {
    return State["conditions"]["changes"][Change];
}

// Each setter captures its name and value by copy and edits one condition, by its JSON name, of
// the start or of a change.
std::function<void(TJson&)> SetStart(const char* Name, TJson Value) {
    return [=](TJson& S) { StartOf(S)[Name] = Value; };
}

std::function<void(TJson&)> SetChange(std::size_t Change, const char* Name, TJson Value) {
    return [=](TJson& S) { ChangeOf(S, Change)["conditions"][Name] = Value; };
}

std::function<void(TJson&)> SetChangeTick(std::size_t Change, TJson Tick) {
    return [=](TJson& S) { ChangeOf(S, Change)["tick"] = Tick; };
}

struct TConditionsCase {
    const char* Name;
    std::function<void(TJson& State)> Change;
    TWorldFault Fault;
    const char* Detail = ""; // what the refusal's detail starts with; "" for any
    int Slot = 0;            // for BadBeast
};

void PrintTo(const TConditionsCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class ConditionsRefused : public testing::TestWithParam<TConditionsCase> {};

TEST_P(ConditionsRefused, WithTheRightFaultAndDetail) {
    const TConditionsCase& Case = GetParam();
    TJson State = StateOf(ConditionsBase().File);
    // Cases index changes 0 and 1, so the base must have exactly two.
    ASSERT_EQ(State["conditions"]["changes"].size(), 2u);
    Case.Change(State);
    const std::string File = WithState(ConditionsBase().File, State);
    ExpectRefused(File, Case.Fault, Case.Slot);
    // Decoded again to read the detail, which is compared only at its start. A case with ""
    // therefore accepts any detail.
    const TDecodedWorld Decoded = DecodeWorldFile(File);
    ASSERT_FALSE(Decoded.World);
    EXPECT_EQ(Decoded.Error.Detail.substr(0, std::strlen(Case.Detail)), Case.Detail);
}

// The details' ranges worked through: with radius 60, garden-x runs from 60 to 739, which is 799
// minus 60. With radius 299 it runs from 299 to 500, which is 799 minus 299, so garden-x 150 is
// out. A mutation step of UINT64_MAX is reported as 9223372036854775807 (INT64_MAX), the value
// read before the range check.
const std::vector<TConditionsCase> ConditionsRefusedCases = {
    // A condition out of its range, read before it is narrowed to the record's int.
    {"start garden-radius 300", SetStart("garden-radius", 300), F::BadConditions,
     "start: garden-radius 300, allowed 0 to 299"},
    {"start open-drops -1", SetStart("open-drops", -1), F::BadConditions,
     "start: open-drops -1, allowed 0 to 1000"},
    {"start mutation-step 2^31", SetStart("mutation-step", 2147483648ll), F::BadConditions,
     "start: mutation-step 2147483648, allowed 0 to 100"},
    {"start mutation-step beyond 64 bits", SetStart("mutation-step", 18446744073709551615ull),
     F::BadConditions, "start: mutation-step 9223372036854775807, allowed 0 to 100"},
    {"change max-energy 0", SetChange(0, "max-energy", 0), F::BadConditions,
     "change 1 at tick 400: max-energy 0, allowed 1 to 1000000"},
    {"change seed-beasts 301", SetChange(1, "seed-beasts", 301), F::BadConditions,
     "change 2 at tick 700: seed-beasts 301, allowed 1 to 300"},
    // The garden and the last seeded beast's box outside the field.
    {"start garden too near the left edge", SetStart("garden-x", 30), F::BadConditions,
     "start: garden-x 30, allowed 60 to 739 with garden-radius 60"},
    {"change garden too large for its centre", SetChange(0, "garden-radius", 299), F::BadConditions,
     "change 1 at tick 400: garden-x 150, allowed 299 to 500"},
    {"start seeding box above the field",
     [](TJson& S) {
         // Radius 0 takes the garden out of the bound, so the refusal of garden-y 10 comes from
         // the box of the last seeded beast.
         StartOf(S)["garden-radius"] = 0;
         StartOf(S)["garden-y"] = 10;
     },
     F::BadConditions, "start: garden-y 10, allowed 25 to 580"},
    // The changes' ticks and what they change.
    {"changes out of order", SetChangeTick(1, 300), F::BadConditions,
     "change 2 at tick 300 before change 1 at tick 400"},
    {"changes reversed",
     [](TJson& S) {
         // Swapping puts tick 700 first. The entry now second, at tick 400, is the one reported as
         // coming before change 1.
         auto& Changes = S["conditions"]["changes"];
         std::swap(Changes[0], Changes[1]);
     },
     F::BadConditions, "change 2 at tick 400 before change 1 at tick 700"},
    {"change after the world's tick", SetChangeTick(1, 1001), F::BadConditions,
     "change 2 at tick 1001 after the world's tick 1000"},
    {"change that changes nothing",
     [](TJson& S) { ChangeOf(S, 1)["conditions"] = ChangeOf(S, 0)["conditions"]; },
     F::BadConditions, "change 2 at tick 700 leaves every condition as it was"},
    {"first change back to the start", [](TJson& S) { ChangeOf(S, 0)["conditions"] = StartOf(S); },
     F::BadConditions, "change 1 at tick 400 leaves every condition as it was"},
    // Missing, unknown and mistyped fields.
    {"condition as text", SetStart("garden-radius", "60"), F::BadState,
     "start: garden-radius is not an integer"},
    {"condition a fraction", SetChange(0, "food-energy", 50.5), F::BadState},
    {"condition true", SetStart("showers", true), F::BadState},
    {"condition null", SetChange(1, "open-drops", nullptr), F::BadState},
    {"condition missing", [](TJson& S) { ChangeOf(S, 0)["conditions"].erase("garden-y"); },
     F::BadState, "change 1 at tick 400: no condition \"garden-y\""},
    {"condition unknown", SetStart("garden-size", 3), F::BadState,
     "start: unknown condition \"garden-size\""},
    {"condition renamed",
     [](TJson& S) {
         // The field is renamed, not only dropped. The reader reports the missing "step-cost"
         // rather than the unknown "step_cost".
         StartOf(S).erase("step-cost");
         StartOf(S)["step_cost"] = 1;
     },
     F::BadState, "start: no condition \"step-cost\""},
    {"conditions a list", [](TJson& S) { S["conditions"] = TJson::array(); }, F::BadState},
    {"conditions in a version 1 state", [](TJson& S) { S["version"] = 1; }, F::BadState,
     "a version 1 state with \"conditions\""},
    {"no conditions in a version 2 state", [](TJson& S) { S.erase("conditions"); }, F::BadState,
     "no field \"conditions\" in a version 2 state"},
    {"conditions without the start", [](TJson& S) { S["conditions"].erase("start"); }, F::BadState},
    {"conditions without the changes", [](TJson& S) { S["conditions"].erase("changes"); },
     F::BadState},
    {"conditions with a third field", [](TJson& S) { S["conditions"]["end"] = 1000; }, F::BadState},
    {"start a number", [](TJson& S) { StartOf(S) = 49; }, F::BadState},
    {"changes an object", [](TJson& S) { S["conditions"]["changes"] = TJson::object(); },
     F::BadState},
    {"change without its tick", [](TJson& S) { ChangeOf(S, 1).erase("tick"); }, F::BadState},
    {"change with a third field", [](TJson& S) { ChangeOf(S, 1)["note"] = "x"; }, F::BadState},
    {"change tick -400", SetChangeTick(0, -400), F::BadState},
    {"change tick a fraction", SetChangeTick(0, 400.5), F::BadState},
    {"change conditions a list",
     [](TJson& S) {
         ChangeOf(S, 0)["conditions"] = TJson::array({1, 2});
     },
     F::BadState},
    // The energies the conditions allowed so far: the cap of 3000 from tick 401 on, energy 0
    // only after a tick that ran at division-energy 0.
    {"beast above the raised cap", [](TJson& S) { Field(S, 2, FEnergy) = 3001; }, F::BadBeast,
     "energy 3001, allowed 1 to 3000", 2},
    {"beast at energy 0 before division-energy 0 ran",
     [](TJson& S) {
         // Change 2 moves to tick 1000, the world's own tick, so no tick has run at
         // division-energy 0 and energy 0 stays outside 1 to 3000. The taken case keeps tick 700
         // and allows it.
         ChangeOf(S, 1)["tick"] = 1000;
         ChangeOf(S, 1)["conditions"]["division-energy"] = 0;
         Field(S, 2, FEnergy) = 0;
     },
     F::BadBeast, "energy 0, allowed 1 to 3000", 2},
    {"empty slot above the raised cap", [](TJson& S) { Field(S, 300, FEnergy) = 3001; },
     F::BadBeast, "empty slot: energy 3001, allowed 0 to 3000", 300},
    {"history mean energy above the raised cap",
     [](TJson& S) { S["history"]["rows"][9][6] = 3000.5; }, F::BadHistory,
     "history row 10: mean energy 3000.5, allowed 0 to 3000.0"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConditionsRefused, testing::ValuesIn(ConditionsRefusedCases));

// What a run's conditions let through: read as the file says, and run.
class ConditionsTaken : public testing::TestWithParam<TConditionsCase> {};

TEST_P(ConditionsTaken, AndRuns) {
    // Each change must keep the file decodable. The loaded run must then hold the start, changes
    // and ticks that the JSON says.
    TJson State = StateOf(ConditionsBase().File);
    GetParam().Change(State);
    const TDecodedWorld Decoded = DecodeWorldFile(WithState(ConditionsBase().File, State));
    ASSERT_TRUE(Decoded.World) << Decoded.Error.Message();
    // Saved is what the decoder read. The run after ApplyWorldFile must match it, and must match
    // the JSON field by field through ConditionTable's member pointers.
    const TWorldRun& Saved = Decoded.World->Run;
    TRun Run(3);
    ApplyWorldFile(*Decoded.World, Run);
    EXPECT_EQ(Run.StartConditions(), Saved.StartConditions);
    EXPECT_EQ(Run.Changes(), Saved.Changes);
    const TJson& Changes = State["conditions"]["changes"];
    ASSERT_EQ(Run.Changes().size(), Changes.size());
    for (std::size_t I = 0; I < Changes.size(); ++I) {
        EXPECT_EQ(Run.Changes()[I].Tick, Changes[I]["tick"].get<std::uint64_t>());
        for (const TConditionInfo& Info : ConditionTable)
            EXPECT_EQ(Run.Changes()[I].Conditions.*Info.Field,
                      Changes[I]["conditions"][std::string(Info.Name)].get<int>())
                << "change " << I + 1 << " " << Info.Name;
    }
    // The conditions in force are those of the last change, or the start's when there are no
    // changes.
    EXPECT_EQ(Run.Conditions(),
              Changes.empty() ? Run.StartConditions() : Run.Changes().back().Conditions);
    for (int Tick = 0; Tick < 20; ++Tick)
        Run.Step();
    EXPECT_GE(Run.World().CountBeasts(), 1);
}

// Puts every condition of change 2 outside the group "Garten" at its minimum or maximum.
// Max-energy then becomes 3000 at the least and 1000000 at the most, and step-cost is 0 either
// way.
std::function<void(TJson&)> AtEnds(bool Most) {
    return [Most](TJson& S) {
        TJson& Set = ChangeOf(S, 1)["conditions"];
        for (const TConditionInfo& Info : ConditionTable)
            if (Info.Group != "Garten")
                Set[std::string(Info.Name)] = Most ? Info.Max : Info.Min;
        Set["max-energy"] = Most ? 1000000 : 3000;
        Set["step-cost"] = 0;
    };
}

const std::vector<TConditionsCase> ConditionsTakenCases = {
    {"as saved", [](TJson&) {}, F::BadState},
    {"two changes at one tick", SetChangeTick(1, 400), F::BadState},
    {"a change at the world's tick", SetChangeTick(1, 1000), F::BadState},
    // Outside the garden's: at the least, bar the cap that the beasts' energies need; at the
    // most, bar the step cost that would starve them all.
    {"every condition at its least", AtEnds(false), F::BadState},
    {"every condition at its most", AtEnds(true), F::BadState},
    {"a garden that touches the field's edges",
     [](TJson& S) {
         // Radius 299 at centre 299, 299 spans columns and rows 0 to 598. Garden-x 299 is the
         // least the refusal above allows for that radius.
         ChangeOf(S, 1)["conditions"]["garden-radius"] = 299;
         ChangeOf(S, 1)["conditions"]["garden-x"] = 299;
         ChangeOf(S, 1)["conditions"]["garden-y"] = 299;
     },
     F::BadState},
    {"a beast at the raised cap", [](TJson& S) { Field(S, 2, FEnergy) = 3000; }, F::BadState},
    {"a beast at energy 0 after a tick at division-energy 0",
     [](TJson& S) {
         // Change 2 stays at tick 700, before the world's tick 1000, so ticks have run under
         // division-energy 0 and energy 0 is taken.
         ChangeOf(S, 1)["conditions"]["division-energy"] = 0;
         Field(S, 2, FEnergy) = 0;
     },
     F::BadState},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConditionsTaken, testing::ValuesIn(ConditionsTakenCases));

// A default run's state names no conditions; naming them at their defaults reads the same.
TEST(WorldFileConditions, AtTheDefaultsAreLeftOutAndReadAsDefaults) {
    // The base, written as version 1 by a run under default conditions, has no "conditions" field
    // at all.
    EXPECT_FALSE(StateOf(Base().File).contains("conditions"));
    TJson State = StateOf(Base().File);
    State["conditions"] = TJson::object({{"start", TJson::object()}, {"changes", TJson::array()}});
    State["version"] = 2; // the version that has conditions
    // Walking ConditionTable's member pointers over a default TConditions names every condition,
    // so a condition added to the table is covered here too.
    for (const TConditionInfo& Info : ConditionTable)
        State["conditions"]["start"][std::string(Info.Name)] = TConditions{}.*Info.Field;
    const TDecodedWorld Named = DecodeWorldFile(WithState(Base().File, State));
    const TDecodedWorld Plain = DecodeWorldFile(Base().File);
    ASSERT_TRUE(Named.World) << Named.Error.Message();
    ASSERT_TRUE(Plain.World) << Plain.Error.Message();
    // Both the plain file and the one with named defaults must read as default start conditions
    // with no changes.
    EXPECT_EQ(Plain.World->Run.StartConditions, TConditions{});
    EXPECT_TRUE(Plain.World->Run.Changes.empty());
    EXPECT_EQ(Named.World->Run.StartConditions, TConditions{});
    EXPECT_TRUE(Named.World->Run.Changes.empty());
}

// ---- The lineage: ids, tree and the rows' habits and ancestors ----

// Fields of a node's array in the lineage, and of a version 3 history row beyond version 1's.
enum { NId, NAncestor, NOrigin, NEnd, NGeneration, NGene1, NX = NGene1 + 6, NY, NGarden };
// Columns beyond version 1's 25 (indices 0 to 24): six garden habit shares from 25, six field
// habit shares from 31, and the common ancestor's tick at 37.
enum { RGardenHabit1 = 25, RFieldHabit1 = 31, RMrca = 37 };

// A run saved as every run is now, with its tree: pruned at seed 21 and tick 1000 as Base(),
// and one of seed 22 that keeps every beast, at tick 3000 when born beasts have died too.
struct TLineageBase {
    // Written by the current writer, not rewritten to an older version, so the state carries its
    // lineage.
    std::string File;
    int Living = 0;
    TLineageBase(std::uint32_t Seed, bool KeepAll, std::uint64_t Ticks) {
        TRun Run(Seed);
        // Lineage keeping is switched on before StartRun. KeepAll chooses a tree that keeps every
        // beast over a pruned one.
        Run.KeepLineage(true, KeepAll);
        StartRun(Run, Seed);
        Advance(Run, Ticks);
        File = EncodeWorldFile(Run);
        Living = Run.World().CountBeasts();
    }
};

// Each base is built once on first use. Seed 21 is shared with Base(), so the pruned tree's world
// matches it at tick 1000.
const TLineageBase& PrunedBase() {
    static const TLineageBase Instance(21, false, 1000);
    return Instance;
}

// A pruned tree at tick 4000, when some beasts' lines are chains of only halves.
const TLineageBase& ChainedBase() {
    static const TLineageBase Instance(21, false, 4000);
    return Instance;
}

const TLineageBase& KeepAllBase() {
    static const TLineageBase Instance(22, true, 3000);
    return Instance;
}

// The lineage's nodes are arrays indexed by the N enum. Each node's ancestor is an id, and 0
// stands for a seeded beast.
TJson& Nodes(TJson& S) {
    return S["lineage"]["nodes"];
}

// One id per table slot, 0-based here: index 0 is slot 1, and an empty slot holds 0.
TJson& Slots(TJson& S) {
    return S["lineage"]["slots"];
}

// The node of Id; the test fails when there is none.
TJson& NodeOf(TJson& S, std::uint64_t Id) {
    // A linear search by id. On a miss it records a non-fatal failure and returns a shared empty
    // JSON, so the case goes on and fails instead of crashing.
    for (TJson& Node : Nodes(S))
        if (Node[NId] == Id)
            return Node;
    ADD_FAILURE() << "no node " << Id;
    static TJson None;
    return None;
}

// The node of the first living beast that a division made (not a seeded one), and its
// ancestor's.
TJson& Born(TJson& S) {
    // Walks the slot ids in slot order and takes the first node whose ancestor is nonzero, which
    // is the first living beast born of a division.
    for (std::size_t Slot = 0; Slot < std::size_t(MaxBeasts); ++Slot) {
        TJson& Node = NodeOf(S, Slots(S)[Slot].get<std::uint64_t>());
        if (Node[NAncestor] != 0)
            return Node;
    }
    ADD_FAILURE() << "no living beast was born";
    static TJson None;
    return None;
}

TJson& BornAncestor(TJson& S) {
    // Looks up the ancestor by the id stored in the born node.
    return NodeOf(S, Born(S)[NAncestor].get<std::uint64_t>());
}

// The slot of Born(S), 1..MaxBeasts.
int BornSlot(TJson& S) {
    // The id is copied before the loop. The 0-based index found is returned as a 1-based slot, and
    // 0 means none.
    const TJson Id = Born(S)[NId];
    for (std::size_t Slot = 0; Slot < std::size_t(MaxBeasts); ++Slot)
        if (Slots(S)[Slot] == Id)
            return int(Slot + 1);
    return 0;
}

// A dead beast of a tree that keeps every beast, born of a division: ended, and no one's
// ancestor.
TJson DeadLeafId(TJson& S) {
    // A node qualifies when it has an end, has an ancestor, and is named as ancestor by no node.
    // The check scans every node for each candidate.
    for (const TJson& Node : Nodes(S)) {
        if (Node[NEnd].is_null() || Node[NAncestor] == 0)
            continue;
        bool Divided = false;
        for (const TJson& Other : Nodes(S))
            Divided = Divided || Other[NAncestor] == Node[NId];
        if (!Divided)
            return Node[NId];
    }
    ADD_FAILURE() << "no beast died";
    return 0;
}

// The largest id among the nodes, used to build ids that no node has.
std::uint64_t LargestId(TJson& S) {
    std::uint64_t Largest = 0;
    for (const TJson& Node : Nodes(S))
        Largest = std::max(Largest, Node[NId].get<std::uint64_t>());
    return Largest;
}

// The last living beast taken off the table, its slot emptied; its node stays as it was.
void TakeOffLast(TJson& S, int Living) {
    // Clears both the beast table and the lineage's slot list at Living, the last packed slot.
    // Packing still holds, and only the tree disagrees.
    Field(S, Living, FAlive) = 0;
    Slots(S)[std::size_t(Living - 1)] = 0;
}

struct TLineageCase {
    const char* Name;
    std::function<void(TJson& State, int Living)> Change;
    TWorldFault Fault;
    const char* Detail; // a part of the refusal's detail
    // KeepAll chooses KeepAllBase; otherwise Raw chooses ChainedBase, and PrunedBase is used when
    // neither is set.
    bool KeepAll = false;
    bool Raw = false; // the state as written, with its chains, not StateOf's nodes in full
};

void PrintTo(const TLineageCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class LineageRefused : public testing::TestWithParam<TLineageCase> {};

TEST_P(LineageRefused, WithTheRightFaultAndDetail) {
    const TLineageCase& Case = GetParam();
    // KeepAll wins over Raw. Raw cases read the state as written from the tick-4000 base, whose
    // chains are asserted to be non-empty.
    const TLineageBase& Base = Case.KeepAll ? KeepAllBase()
                               : Case.Raw   ? ChainedBase()
                                            : PrunedBase();
    TJson State = Case.Raw ? RawStateOf(Base.File) : StateOf(Base.File);
    ASSERT_TRUE(State["lineage"].is_object());
    if (Case.Raw) {
        ASSERT_FALSE(State["lineage"]["chains"].empty());
    }
    // The base's keepAll flag must match the case, so no case runs on the other kind of tree.
    ASSERT_EQ(State["lineage"]["keepAll"], Case.KeepAll);
    Case.Change(State, Base.Living);
    const std::string File = WithState(Base.File, State);
    // Slot 0 is passed because ExpectRefused checks the slot only for BadBeast. The detail need
    // only occur somewhere in the text.
    ExpectRefused(File, Case.Fault, 0);
    const TDecodedWorld Decoded = DecodeWorldFile(File);
    ASSERT_FALSE(Decoded.World);
    EXPECT_NE(Decoded.Error.Detail.find(Case.Detail), std::string::npos) << Decoded.Error.Detail;
}

TJson& Chains(TJson& S) {
    return S["lineage"]["chains"];
}

// The first step of the first chain.
TJson& FirstStep(TJson& S) {
    // Chains(S)[0][0] is the id the chain follows, and each later entry is a step. A step is an
    // array of 11 fields, with the id step at 0 and gene 1 at 5.
    return Chains(S)[0][1];
}

// Each entry gives a name, the change, the fault, a part of the detail, and whether the kept-all
// base or the raw chained base is used.
const std::vector<TLineageCase> LineageRefusedCases = {
    // Chains of only halves, as version 4 writes them.
    {"a chain after a node not among the nodes",
     [](TJson& S, int) { Chains(S)[0][0] = LargestId(S) + 1000; }, F::BadLineage,
     "not among the nodes", false, true},
    {"a chain after a living node",
     [](TJson& S, int) { NodeOf(S, Chains(S)[0][0].get<std::uint64_t>())[NEnd] = nullptr; },
     F::BadLineage, "which lives", false, true},
    {"a chain's id step of 0", [](TJson& S, int) { FirstStep(S)[0] = 0; }, F::BadLineage,
     "id step 0", false, true},
    {"a chain's step short of a field", [](TJson& S, int) { FirstStep(S).erase(10); }, F::BadState,
     "is not an array of 11", false, true},
    {"a chain's gene change beyond 32 bits",
     [](TJson& S, int) { FirstStep(S)[5] = std::int64_t(INT32_MAX) + 1; }, F::BadState, "gene 1",
     false, true},
    {"a chain without steps", [](TJson& S, int) { Chains(S)[0] = TJson::array({Chains(S)[0][0]}); },
     F::BadState, "an id and steps", false, true},
    {"an unknown field in the lineage", [](TJson& S, int) { S["lineage"]["comment"] = 1; },
     F::BadState, "\"lineage\" is not an object of"},
    // A living beast older than its node's birth lets it be.
    {"a beast older than its birth",
     [](TJson& S, int) {
         // With Origin the born beast's tick of birth, the oldest it can be at tick 1000 is 1000 -
         // Origin. Three more, for example 403 for a birth at 600, must be refused.
         const std::uint64_t Origin = Born(S)[NOrigin].get<std::uint64_t>();
         Field(S, BornSlot(S), FAge) = std::int64_t(1000 - Origin + 3);
     },
     F::BadLineage, "was born at tick"},
    // Ids.
    {"an id twice", [](TJson& S, int) { Nodes(S).push_back(Nodes(S).back()); }, F::BadLineage,
     " twice"},
    {"id 0", [](TJson& S, int) { Nodes(S).back()[NId] = 0; }, F::BadLineage,
     "node 0: id outside 1 to the last id"},
    {"an id above the last id", [](TJson& S, int) { S["lineage"]["lastId"] = LargestId(S) - 1; },
     F::BadLineage, "id outside 1 to the last id"},
    {"a slot id for an empty slot", [](TJson& S, int) { Slots(S)[299] = Slots(S)[0]; },
     F::BadLineage, "slot 300 is empty but has id "},
    {"a living beast without an id", [](TJson& S, int) { Slots(S)[0] = 0; }, F::BadLineage,
     "the beast in slot 1 has no id"},
    {"one id in two slots", [](TJson& S, int) { Slots(S)[1] = Slots(S)[0]; }, F::BadLineage,
     " in two slots"},
    // Ancestors and generations.
    {"an ancestor that is missing",
     [](TJson& S, int) {
         // The ancestor's id is copied before erasing, because the erase invalidates the reference
         // that BornAncestor returned.
         const TJson Id = BornAncestor(S)[NId];
         auto& All = Nodes(S);
         All.erase(std::find_if(All.begin(), All.end(),
                                [&Id](const TJson& Node) { return Node[NId] == Id; }));
     },
     F::BadLineage, " is missing"},
    {"an ancestor with a later id", [](TJson& S, int) { Born(S)[NAncestor] = Born(S)[NId]; },
     F::BadLineage, " has a later id"},
    {"an ancestor alive at its half's birth",
     [](TJson& S, int) { BornAncestor(S)[NEnd] = nullptr; }, F::BadLineage, " lives"},
    {"an origin before the ancestor's end",
     [](TJson& S, int) { Born(S)[NOrigin] = Born(S)[NOrigin].get<std::uint64_t>() - 1; },
     F::BadLineage, " divided at tick "},
    {"a generation above the depth",
     [](TJson& S, int) { Born(S)[NGeneration] = Born(S)[NGeneration].get<int>() + 1; },
     F::BadLineage, ", its depth in the tree is "},
    {"a seeded beast of generation 2", [](TJson& S, int) { Nodes(S)[0][NGeneration] = 2; },
     F::BadLineage, "seeded, but of generation 2"},
    {"a seeded beast born at tick 5", [](TJson& S, int) { Nodes(S)[0][NOrigin] = 5; },
     F::BadLineage, "seeded, but born at tick 5"},
    // Times after the run's tick.
    {"an origin after the run's tick", [](TJson& S, int) { Born(S)[NOrigin] = 1001; },
     F::BadLineage, "born at tick 1001, after the world's tick 1000"},
    {"an end after the run's tick", [](TJson& S, int) { BornAncestor(S)[NEnd] = 1001; },
     F::BadLineage, "ended at tick 1001, after the world's tick 1000"},
    {"an end before the origin",
     [](TJson& S, int) { Born(S)[NEnd] = Born(S)[NOrigin].get<std::uint64_t>() - 1; },
     F::BadLineage, ", before its birth at tick "},
    // The living beasts and their nodes.
    {"a living beast without a node",
     [](TJson& S, int) {
         // Erasing the born beast's own node leaves its slot holding an id that no node has.
         const TJson Id = Born(S)[NId];
         auto& All = Nodes(S);
         All.erase(std::find_if(All.begin(), All.end(),
                                [&Id](const TJson& Node) { return Node[NId] == Id; }));
     },
     F::BadLineage, ", which has no node"},
    {"a living beast whose node ended", [](TJson& S, int) { Born(S)[NEnd] = 1000; }, F::BadLineage,
     ", which ended at tick 1000"},
    {"genes other than its node's",
     [](TJson& S, int) { Born(S)[NGene1 + 2] = Born(S)[NGene1 + 2].get<int>() + 1; }, F::BadLineage,
     " has other genes than node "},
    {"a generation other than its node's",
     [](TJson& S, int) {
         // Only the beast table's generation changes, so it no longer matches its node's.
         const int Slot = BornSlot(S);
         Field(S, Slot, FGeneration) = Field(S, Slot, FGeneration).get<int>() + 1;
     },
     F::BadLineage, " of generation "},
    {"a living node in no slot", TakeOffLast, F::BadLineage, " lives, but no slot holds it"},
    {"a line with nothing living in a pruned tree",
     [](TJson& S, int Living) {
         // The last living beast's node is ended at tick 1000 and its slot emptied. Its line then
         // has no living member, which a pruned tree refuses.
         NodeOf(S, Slots(S)[std::size_t(Living - 1)].get<std::uint64_t>())[NEnd] = 1000;
         TakeOffLast(S, Living);
     },
     F::BadLineage, "nothing of its line lives"},
    {"a birth outside the field", [](TJson& S, int) { Born(S)[NX] = 800; }, F::BadLineage,
     "outside the field"},
    // A tree that keeps every beast.
    {"a kept-all tree without a beast",
     [](TJson& S, int) { S["lineage"]["lastId"] = S["lineage"]["lastId"].get<int>() + 1; },
     F::BadLineage, "a tree that keeps every beast holds ", true},
    {"a kept-all tree with a lone half",
     [](TJson& S, int) {
         // Removing a dead leaf from a tree that keeps every beast leaves its ancestor with only
         // one of its two halves.
         const TJson Id = DeadLeafId(S);
         auto& All = Nodes(S);
         All.erase(std::find_if(All.begin(), All.end(),
                                [&Id](const TJson& Node) { return Node[NId] == Id; }));
     },
     F::BadLineage, "one half, in a tree that keeps every beast", true},
    {"a kept-all tree read as pruned", [](TJson& S, int) { S["lineage"]["keepAll"] = false; },
     F::BadLineage, "nothing of its line lives", true},
    // The structure.
    {"no lineage", [](TJson& S, int) { S.erase("lineage"); }, F::BadState,
     "no field \"lineage\" in a version 4 state"},
    {"a lineage in a version 1 state",
     [](TJson& S, int) {
         // The rows are cut back to version 1's 25 columns first, so only the lineage field is
         // left to refuse.
         S["version"] = 1;
         for (TJson& Row : S["history"]["rows"])
             Row.erase(Row.begin() + RGardenHabit1, Row.end());
     },
     F::BadState, "a version 1 state with \"lineage\""},
    {"lineage a list", [](TJson& S, int) { S["lineage"] = TJson::array(); }, F::BadState,
     "\"lineage\" is not an object"},
    {"lineage without nodes", [](TJson& S, int) { S["lineage"].erase("nodes"); }, F::BadState,
     "\"lineage\" is not an object"},
    {"keepAll a number", [](TJson& S, int) { S["lineage"]["keepAll"] = 1; }, F::BadState,
     "\"keepAll\""},
    {"299 slot ids", [](TJson& S, int) { Slots(S).erase(299); }, F::BadState,
     "the lineage's slots"},
    {"a slot id -1", [](TJson& S, int) { Slots(S)[0] = -1; }, F::BadState, "slot 1"},
    {"a node of 13 fields", [](TJson& S, int) { Nodes(S)[0].erase(NGarden); }, F::BadState,
     "lineage node 1"},
    {"a node's end as text", [](TJson& S, int) { BornAncestor(S)[NEnd] = "500"; }, F::BadState,
     " end"},
    {"a node's garden 2", [](TJson& S, int) { Nodes(S)[0][NGarden] = 2; }, F::BadState, " garden"},
    {"a node's generation 0", [](TJson& S, int) { Nodes(S)[0][NGeneration] = 0; }, F::BadState,
     " generation"},
    // The rows' habit shares and common ancestor.
    {"a habit share of 100.5", SetRow(3, RGardenHabit1, 100.5), F::BadHistory,
     "garden habit share 100.5"},
    {"habit shares that do not sum to 100",
     [](TJson& S, int) {
         // All six field habit shares are set to 0.0, each in range, so only their sum, 0 instead
         // of 100, is wrong.
         for (int K = 0; K < 6; ++K)
             S["history"]["rows"][3][RFieldHabit1 + K] = 0.0;
     },
     F::BadHistory, "field habit shares sum to 0.0"},
    {"habit shares half unknown", SetRow(3, RFieldHabit1 + 1, nullptr), F::BadState,
     "both known and unknown"},
    {"a common ancestor after the row's tick", SetRow(3, RMrca, 301), F::BadHistory,
     "common ancestor born at tick 301, after the row's 300"},
    {"a common ancestor's tick -1", SetRow(3, RMrca, -1), F::BadState, "common ancestor"},
    {"a row of version 1's length", [](TJson& S, int) { S["history"]["rows"][2].erase(37); },
     F::BadState, "history row 3"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineageRefused, testing::ValuesIn(LineageRefusedCases));

// Files that must still be taken: the versions before the tree, without one; a tree that keeps
// every beast; the tree of a world whose beasts all died; and version 3 of a run without a
// lineage. Each is read as written (saved again, the same bytes) and runs on.
struct TTakenFile {
    const char* Name;
    // A maker rather than bytes, so a base is built when its case runs, not when the cases are
    // listed.
    std::function<std::string()> File;
    bool Lineage;     // whether the run keeps one after loading
    bool HabitsKnown; // whether the first row has its shares
};

void PrintTo(const TTakenFile& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// A run of seed 9 whose beasts all died at tick 0 and that then ran for 300 ticks.
std::string DiedOut() {
    // Slot 1 is killed until the count reaches 0, and then 300 ticks run with no living beast.
    TRun Run(9);
    StartRun(Run, 9);
    while (Run.World().CountBeasts() > 0)
        Run.World().KillBeast(1);
    Advance(Run, 300);
    return EncodeWorldFile(Run);
}

// The version 1 file loaded, run on past the next row, and saved again.
std::string FromVersion1() {
    // Base() is version 1 at tick 1000. 150 more ticks reach 1150, past the row at 1100, before
    // the run is saved again without a tree.
    const TDecodedWorld Decoded = DecodeWorldFile(Base().File);
    TRun Run(3);
    ApplyWorldFile(*Decoded.World, Run);
    Advance(Run, 150);
    return EncodeWorldFile(Run);
}

class LineageTaken : public testing::TestWithParam<TTakenFile> {};

TEST_P(LineageTaken, AsWrittenAndRunsOn) {
    const TTakenFile& Case = GetParam();
    const std::string File = Case.File();
    const TDecodedWorld Decoded = DecodeWorldFile(File);
    ASSERT_TRUE(Decoded.World) << Decoded.Error.Message();
    TRun Run(3);
    ApplyWorldFile(*Decoded.World, Run);
    // A run keeps a lineage after loading only when the file carried one.
    EXPECT_EQ(Run.Lineage() != nullptr, Case.Lineage);
    // At least one row must be loaded. The first row shows whether the file's rows carried habit
    // shares.
    const auto& Rows = Run.History().Rows();
    ASSERT_FALSE(Rows.empty());
    EXPECT_EQ(Rows.front().Stats.HabitsKnown, Case.HabitsKnown);
    // Without a tree, no row may name a common ancestor.
    if (!Case.Lineage) {
        for (const TStatisticsRow& Row : Rows)
            EXPECT_FALSE(Row.Stats.MrcaTick) << "tick " << Row.Tick;
    }
    if (Case.Lineage) {
        // The run's tree after ApplyWorldFile must match the decoded tree exactly.
        // LineageDifference gives "" when there is no difference.
        EXPECT_EQ(LineageDifference(Run.Lineage(), &*Decoded.World->Run.Lineage), "");
        // The rows' common ancestor is the tree's: MeasureWorld's at the saved tick.
        if (Rows.back().Tick == Run.Ticks()) {
            EXPECT_EQ(Rows.back().Stats.MrcaTick, Run.Lineage()->MrcaOrigin());
        }
    }
    const std::string Again = EncodeWorldFile(Run);
    // Loading a version 1 file and saving it yields version 3, so the version 1 and 2 bytes cannot
    // come back. A version 3 file must come back unchanged.
    if (StateOf(File)["version"] == 3) {
        EXPECT_TRUE(Again == File) << "saved again, other bytes";
    }
    for (int Tick = 0; Tick < 20; ++Tick)
        Run.Step();
    // "Neu" brings the run's own lineage back.
    Run.NewWorld();
    EXPECT_NE(Run.Lineage(), nullptr);
    EXPECT_EQ(Run.Lineage()->KeepsAll(), false);
    EXPECT_EQ(Run.Lineage()->LastId(), std::uint64_t(SeedCount));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineageTaken,
    testing::Values(TTakenFile{"version 1", [] { return Base().File; }, false, false},
                    TTakenFile{"version 2", [] { return ConditionsBase().File; }, false, false},
                    TTakenFile{"pruned tree", [] { return PrunedBase().File; }, true, true},
                    TTakenFile{"kept-all tree", [] { return KeepAllBase().File; }, true, true},
                    TTakenFile{"an empty world's tree", DiedOut, true, true},
                    TTakenFile{"version 3 without a tree", FromVersion1, false, false}));

// Rows of a version 1 file loaded and saved again keep their shares unknown, and those measured
// since keep theirs.
TEST(WorldFileLineage, KeepsTheHabitsOfTheRowsMeasuredAfterAnOldFile) {
    // The rows run from tick 0 to 1100. The 11 read from version 1 have no shares, while the row
    // at 1100, measured after loading, has them.
    const TDecodedWorld Decoded = DecodeWorldFile(FromVersion1());
    ASSERT_TRUE(Decoded.World) << Decoded.Error.Message();
    const auto& Rows = Decoded.World->Run.History.Rows();
    ASSERT_EQ(Rows.size(), 12u); // ticks 0 to 1100
    EXPECT_FALSE(Rows[10].Stats.HabitsKnown);
    EXPECT_TRUE(Rows[11].Stats.HabitsKnown);
    EXPECT_FALSE(Rows[11].Stats.MrcaTick); // no tree, no common ancestor
}

// ---- Changes to the bytes ----

struct TBytesCase {
    const char* Name;
    std::function<std::string(const std::string& File)> Change;
    TWorldFault Fault;
    const char* Detail = ""; // a part of the refusal's detail
};

void PrintTo(const TBytesCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Finds the first occurrence of Type's four letters anywhere in the file and takes it to be that
// chunk's type field.
std::size_t Offset(const std::string& File, const char* Type) {
    const std::size_t At = File.find(Type);
    EXPECT_NE(At, std::string::npos) << Type;
    return At; // the type's position: the length is 4 before, the data 4 after
}

std::string Flipped(std::string File, std::size_t At) {
    // XOR with 0x10 flips a single bit, so the byte always changes and the length stays the same.
    File[At] = char(File[At] ^ 0x10);
    return File;
}

// The state chunk's data as the writer wrote it.
std::string StateText(const std::string& File) {
    return StateData(File);
}

class BytesRefused : public testing::TestWithParam<TBytesCase> {};

TEST_P(BytesRefused, WithTheRightFault) {
    // Every change starts from the version 1 base, except cases that take Packed() instead and
    // ignore their argument.
    const std::string File = GetParam().Change(Base().File);
    ExpectRefused(File, GetParam().Fault, 0);
    // Decoded a second time to read the detail, which ExpectRefused does not check.
    const TDecodedWorld Decoded = DecodeWorldFile(File);
    ASSERT_FALSE(Decoded.World);
    EXPECT_NE(Decoded.Error.Detail.find(GetParam().Detail), std::string::npos)
        << Decoded.Error.Detail;
}

// A file as the writer writes it now (version 4, compressed, with a tree), and its text with
// Edit applied, compressed again.
const std::string& Packed() {
    return PrunedBase().File;
}

std::string PackedEdited(const std::function<void(std::string&)>& Edit) {
    // StateTextOf gives the inflated JSON text, and WithPackedText compresses the edited text back
    // into the same file.
    std::string Text = StateTextOf(Packed());
    Edit(Text);
    return WithPackedText(Packed(), Text);
}

// Offsets follow the PNG layout. An 8-byte signature is followed by IHDR, with its length at 8,
// type at 12 and data from 16, so byte 20 lies in the header's data. The end chunk is the last 12
// bytes (length, type, CRC): size - 12 drops it, size - 1 cuts its CRC and size - 2 flips a bit in
// it. Size - 14 falls in the CRC of the chunk before the end, the state.
const std::vector<TBytesCase> BytesCases = {
    {"empty", [](const std::string&) { return std::string(); }, F::NotPng},
    {"a GIF", [](const std::string&) { return std::string("GIF89a\1\0\1\0\0\0\0;"); }, F::NotPng},
    {"a text", [](const std::string&) { return std::string("beasts"); }, F::NotPng},
    {"signature changed", [](const std::string& F) { return Flipped(F, 1); }, F::NotPng},
    {"cut in the signature", [](const std::string& F) { return F.substr(0, 5); }, F::Damaged},
    {"only the signature", [](const std::string& F) { return F.substr(0, 8); }, F::Damaged},
    {"cut in the header", [](const std::string& F) { return F.substr(0, 30); }, F::Damaged},
    {"cut in the image", [](const std::string& F) { return F.substr(0, F.size() / 3); },
     F::Damaged},
    {"cut in the state",
     [](const std::string& F) { return F.substr(0, Offset(F, StateChunk) + 200); }, F::Damaged},
    {"without the end", [](const std::string& F) { return F.substr(0, F.size() - 12); },
     F::Damaged},
    {"cut in the end's checksum", [](const std::string& F) { return F.substr(0, F.size() - 1); },
     F::Damaged},
    {"header byte flipped", [](const std::string& F) { return Flipped(F, 20); }, F::Damaged},
    {"image byte flipped", [](const std::string& F) { return Flipped(F, Offset(F, "IDAT") + 40); },
     F::Damaged},
    {"state byte flipped",
     [](const std::string& F) { return Flipped(F, Offset(F, StateChunk) + 50); }, F::Damaged},
    {"state checksum flipped", [](const std::string& F) { return Flipped(F, F.size() - 14); },
     F::Damaged},
    {"end checksum flipped", [](const std::string& F) { return Flipped(F, F.size() - 2); },
     F::Damaged},
    {"pixels changed, state kept",
     [](const std::string& F) {
         // The picture is encoded again with the lowest bit of one pixel flipped and the state
         // text copied as it was. The PNG is whole, and only the state's picture digest disagrees.
         const TDecodedWorld D = DecodeWorldFile(F);
         TFieldPicture Picture = D.World->Picture;
         Picture.SetPixel(400, 300, Picture.Pixel(400, 300) ^ 1);
         const std::string Text = StateText(F);
         return EncodePng(Picture, TPngChunk{StateChunk, Text});
     },
     F::Altered},
    {"801 x 600",
     [](const std::string& F) {
         // OtherPng makes a picture of another size, depth, colour type or interlacing that
         // carries the same state text, so only the picture's form is wrong.
         const std::string Text = StateText(F);
         return OtherPng(801, 600, 8, PNG_COLOR_TYPE_RGB, false, &Text);
     },
     F::WrongPicture},
    {"800 x 599",
     [](const std::string& F) {
         const std::string Text = StateText(F);
         return OtherPng(800, 599, 8, PNG_COLOR_TYPE_RGB, false, &Text);
     },
     F::WrongPicture},
    {"RGBA",
     [](const std::string& F) {
         const std::string Text = StateText(F);
         return OtherPng(800, 600, 8, PNG_COLOR_TYPE_RGB_ALPHA, false, &Text);
     },
     F::WrongPicture},
    {"16-bit RGB",
     [](const std::string& F) {
         const std::string Text = StateText(F);
         return OtherPng(800, 600, 16, PNG_COLOR_TYPE_RGB, false, &Text);
     },
     F::WrongPicture},
    {"grey",
     [](const std::string& F) {
         const std::string Text = StateText(F);
         return OtherPng(800, 600, 8, PNG_COLOR_TYPE_GRAY, false, &Text);
     },
     F::WrongPicture},
    {"palette",
     [](const std::string& F) {
         const std::string Text = StateText(F);
         return OtherPng(800, 600, 8, PNG_COLOR_TYPE_PALETTE, false, &Text);
     },
     F::WrongPicture},
    {"interlaced",
     [](const std::string& F) {
         const std::string Text = StateText(F);
         return OtherPng(800, 600, 8, PNG_COLOR_TYPE_RGB, true, &Text);
     },
     F::WrongPicture},
    {"a header of 100000 x 600",
     [](const std::string& F) {
         std::vector<TChunk> Chunks = SplitPng(F);
         // Byte 1 of the big-endian width is set, which enlarges it far past 800. The expected
         // fault is WrongPicture rather than Damaged, so the rejoined chunks must still pass their
         // checksums.
         Chunks[0].Data[1] = 1; // width 0x00010320
         return JoinPng(Chunks);
     },
     F::WrongPicture},
    {"no state", [](const std::string& F) { return WithoutState(F); }, F::NoState},
    {"the state under a safe-to-copy name",
     [](const std::string& F) {
         // Only the chunk's type changes. The reader looks for the state under StateChunk's exact
         // name, so the renamed chunk counts as no state.
         std::vector<TChunk> Chunks = SplitPng(F);
         for (TChunk& C : Chunks)
             if (C.Type == StateChunk)
                 C.Type = "wfSt";
         return JoinPng(Chunks);
     },
     F::NoState},
    {"two states",
     [](const std::string& F) {
         std::vector<TChunk> Chunks = SplitPng(F);
         // Chunks[size - 2] is the state, the last chunk before the end. Its copy goes just before
         // the end, so the file holds two states.
         Chunks.insert(Chunks.end() - 1, Chunks[Chunks.size() - 2]);
         return JoinPng(Chunks);
     },
     F::BadState},
    {"state not JSON", [](const std::string& F) { return WithStateText(F, "{\"format\":"); },
     F::BadState},
    {"state empty", [](const std::string& F) { return WithStateText(F, ""); }, F::BadState},
    {"state not UTF-8", [](const std::string& F) { return WithStateText(F, "\"\xff\xfe\""); },
     F::BadState},
    {"state nested deeply",
     [](const std::string& F) { return WithStateText(F, std::string(200000, '[')); }, F::BadState},
    {"a state chunk beyond the limit",
     [](const std::string& F) {
         // One byte over MaxStateChunkBytes is refused as Damaged, "too large", not as malformed
         // JSON.
         return WithStateText(F, std::string(MaxStateChunkBytes + 1, ' '));
     },
     F::Damaged, "too large"},
    // The compressed state of version 4.
    {"a version 4 state as plain text",
     [](const std::string&) { return WithStateText(Packed(), StateTextOf(Packed())); }, F::BadState,
     "as plain text"},
    {"a version 3 state compressed",
     [](const std::string&) {
         // A version 3 state must be plain text, so the same text compressed is refused.
         const std::string Old = AsVersion(Packed(), 3);
         return WithPackedText(Old, StateTextOf(Old));
     },
     F::BadState, "compressed"},
    {"the compressed state cut short",
     [](const std::string&) {
         // Half of the compressed bytes are stored as the chunk's data, as they are.
         const std::string Data = StateData(Packed());
         return WithStateText(Packed(), Data.substr(0, Data.size() / 2));
     },
     F::BadState, "ends before"},
    {"bytes after the compressed state",
     [](const std::string&) { return WithStateText(Packed(), StateData(Packed()) + "{}"); },
     F::BadState, "bytes after"},
    {"a compressed state byte changed",
     [](const std::string&) {
         std::string Data = StateData(Packed());
         // XOR with 0x55 changes four bits of one byte in the middle of the compressed data, and
         // any detail is accepted.
         Data[Data.size() / 2] = char(Data[Data.size() / 2] ^ 0x55);
         return WithStateText(Packed(), Data);
     },
     F::BadState, ""},
    {"a compressed state that inflates beyond the limit",
     [](const std::string&) {
         // The limit checked here is on the inflated text, one byte over MaxStateTextBytes.
         return WithPackedText(Packed(), std::string(MaxStateTextBytes + 1, ' '));
     },
     F::BadState, "inflates to more than"},
    // One rule for the whole text: JSON as the writer writes it, nothing that the parser
    // would skip, stop at or let the last of two win.
    {"a byte-order mark before the state",
     [](const std::string&) {
         // EF BB BF is the UTF-8 byte-order mark, put in front of otherwise valid JSON.
         return PackedEdited([](std::string& T) { T.insert(0, "\xEF\xBB\xBF"); });
     },
     F::BadState, "byte-order mark"},
    {"bytes after a NUL",
     [](const std::string&) {
         // Valid JSON is followed by a NUL and a second object. The whole text is checked, so the
         // NUL is refused.
         return PackedEdited([](std::string& T) { T += std::string(1, '\0') + "{\"x\":1}"; });
     },
     F::BadState, "NUL byte"},
    {"a field twice in the state",
     [](const std::string&) {
         // Inserted at index 1, just after the opening brace, so the top object holds "seed"
         // twice.
         return PackedEdited([](std::string& T) { T.insert(1, "\"seed\":1,"); });
     },
     F::BadState, "\"seed\" twice"},
    {"a field twice in the history",
     [](const std::string&) {
         return PackedEdited([](std::string& T) {
             // A second "stride" goes just before the first, inside the history object.
             const std::size_t At = T.find("\"stride\":");
             T.insert(At, "\"stride\":200,");
         });
     },
     F::BadState, "\"stride\" twice"},
    {"a state nested deeper than the format",
     [](const std::string&) {
         return PackedEdited([](std::string& T) {
             // Adding 7 skips the seven characters of "seed":, so eight levels of arrays become
             // seed's value and the original value moves under a new key "x".
             const std::size_t At = T.find("\"seed\":") + 7;
             T.insert(At, std::string(8, '[') + "1" + std::string(8, ']') + ",\"x\":");
         });
     },
     F::BadState, "nests deeper than"},
    {"a packed state nested 200000 deep",
     [](const std::string&) { return WithPackedText(Packed(), std::string(200000, '[')); },
     F::BadState, "nests deeper than"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BytesRefused, testing::ValuesIn(BytesCases));

// ---- Messages ----

struct TMessageCase {
    TWorldFileError Error;
    const char* Message;
};

class Message : public testing::TestWithParam<TMessageCase> {};

TEST_P(Message, IsOneEnglishLine) {
    // Message() puts the fault's phrase first, then ": " and the detail when there is one.
    // BadBeast puts "beast N: " before the detail, or before a default phrase when the detail is
    // empty. A newline in the detail becomes a space.
    EXPECT_EQ(GetParam().Error.Message(), GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Message,
    testing::Values(
        TMessageCase{{F::BadBeast, 5, "energy 0, allowed 1 to 1500"},
                     "beast 5: energy 0, allowed 1 to 1500"},
        TMessageCase{{F::BadBeast, 7, ""}, "beast 7: a beast outside the rules"},
        TMessageCase{{F::NotPng, 0, ""}, "not a PNG file"},
        TMessageCase{{F::Damaged, 0, "IDAT: CRC error"},
                     "the PNG file is damaged: IDAT: CRC error"},
        TMessageCase{{F::BadState, 0, "two\nlines"}, "the saved world is malformed: two lines"},
        TMessageCase{{F::UnknownVersion, 0, "version 2"},
                     "a world file of another version: version 2"},
        TMessageCase{{F::BadConditions, 0, "change 2 at tick 500 before change 1 at tick 900"},
                     "the saved conditions are outside the rules: change 2 at tick "
                     "500 before change 1 at tick 900"},
        TMessageCase{{F::BadConditions, 0, ""}, "the saved conditions are outside the rules"},
        TMessageCase{{F::BadLineage, 0, "node 7 twice"},
                     "the saved tree of descent does not fit the world: node 7 twice"}));

// A refusal from a real file names the beast, the field and the range.
TEST(WorldFileMessage, NamesTheBeastAndTheRange) {
    // Energy 0 in slot 2 must come back as the full message, built from the detail that the range
    // check writes.
    TJson State = StateOf(Base().File);
    Field(State, 2, FEnergy) = 0;
    const TDecodedWorld Decoded = DecodeWorldFile(WithState(Base().File, State));
    ASSERT_FALSE(Decoded.World);
    EXPECT_EQ(Decoded.Error.Message(), "beast 2: energy 0, allowed 1 to 1500");
}

} // namespace
} // namespace wimmelfeld::test

// Every kind of refusal, each from a real world file changed in one place: the state's JSON
// rewrapped with a right checksum (so that the check under test is the one that fires), or the
// bytes cut, flipped or replaced. And the changes that must still be taken.
#include "PngWriter.h"
#include "Rules.h"
#include "WorldFileTestSupport.h"

#include <gtest/gtest.h>
#include <png.h>

#include <climits>
#include <functional>
#include <ostream>

namespace wimmelfeld::test {
namespace {

// Fields of a slot's array in the state.
enum { FAlive, FX, FY, FOldX, FOldY, FDirection, FAge, FGeneration, FEnergy, FGene1 };

// A young world after its first divisions, with a history of 11 rows.
struct TBase {
    std::string File;
    int Living = 0;
    TBase() {
        TRun Run(21);
        StartRun(Run, 21);
        Advance(Run, 1000);
        File = EncodeWorldFile(Run);
        Living = Run.World().CountBeasts();
    }
};

const TBase& Base() {
    static const TBase Instance;
    return Instance;
}

const char* FaultName(TWorldFault Fault) {
    static const char* Names[] = {"NotPng",         "Damaged",  "WrongPicture",   "NoState",
                                  "UnknownVersion", "BadState", "Altered",        "NotPacked",
                                  "TooManyBeasts",  "BadBeast", "BadRandomState", "BadHistory",
                                  "BadTicks"};
    return Names[int(Fault)];
}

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
    std::function<void(TJson& State, int Living)> Change;
    TWorldFault Fault;
    int Slot = 0; // for BadBeast
};

void PrintTo(const TStateCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

TJson& Field(TJson& State, int Slot, int F) {
    return State["beasts"][std::size_t(Slot - 1)][std::size_t(F)];
}

std::string ZeroWords(const std::string& Index) {
    std::string Text;
    for (int I = 0; I < 624; ++I)
        Text += "0 ";
    return Text + Index;
}

// The saved random state with its first word or index replaced.
std::function<void(TJson&, int)> RandomText(std::function<std::string(std::string)> Make) {
    return [Make](TJson& S, int) { S["random"] = Make(S["random"].get<std::string>()); };
}

std::function<void(TJson&, int)> SetBeast(int Slot, int F, TJson Value) {
    return [=](TJson& S, int) { Field(S, Slot, F) = Value; };
}

std::function<void(TJson&, int)> SetRow(std::size_t Row, std::size_t F, TJson Value) {
    return [=](TJson& S, int) { S["history"]["rows"][Row][F] = Value; };
}

class StateRefused : public testing::TestWithParam<TStateCase> {};

TEST_P(StateRefused, WithTheRightFault) {
    const TStateCase& Case = GetParam();
    TJson State = StateOf(Base().File);
    ASSERT_GE(Base().Living, 4);
    Case.Change(State, Base().Living);
    ExpectRefused(WithState(Base().File, State), Case.Fault, Case.Slot);
}

using F = TWorldFault;
const std::vector<TStateCase> StateCases = {
    // Format and version.
    {"other format", [](TJson& S, int) { S["format"] = "other"; }, F::BadState},
    {"version 2", [](TJson& S, int) { S["version"] = 2; }, F::UnknownVersion},
    {"version 0", [](TJson& S, int) { S["version"] = 0; }, F::UnknownVersion},
    {"version as text", [](TJson& S, int) { S["version"] = "1"; }, F::BadState},
    {"not an object", [](TJson& S, int) { S = TJson::array({1, 2}); }, F::BadState},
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
         Field(S, 3, FAge) = 0;
         Field(S, 3, FX) = 100;
         Field(S, 3, FOldX) = 101;
     },
     F::BadBeast, 3},
    {"unmoved beast at X 800",
     [](TJson& S, int) {
         Field(S, 3, FAge) = 0;
         Field(S, 3, FX) = Field(S, 3, FOldX) = 800;
     },
     F::BadBeast, 3},
    {"unmoved beast at Y 4",
     [](TJson& S, int) {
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
         return T;
     }),
     F::BadRandomState},
    {"random empty", [](TJson& S, int) { S["random"] = ""; }, F::BadRandomState},
    {"random a number", [](TJson& S, int) { S["random"] = 5489; }, F::BadState},
    // The history.
    {"history rows reversed",
     [](TJson& S, int) {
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
         auto& Rows = S["history"]["rows"];
         const TJson Row = Rows[0];
         Rows = TJson::array();
         for (int I = 0; I < 2049; ++I) {
             Rows.push_back(Row);
             Rows.back()[1] = I * 100;
         }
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

INSTANTIATE_TEST_SUITE_P(Cases, StateRefused, testing::ValuesIn(StateCases));

// ---- Changes that must still be taken, and run ----

class StateTaken : public testing::TestWithParam<TStateCase> {};

TEST_P(StateTaken, AndRuns) {
    const TStateCase& Case = GetParam();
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
        EXPECT_EQ(B.Genes[6], Entry[FGene1 + 5].get<std::int32_t>());
    }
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
         Field(S, 1, FAge) = 0;
         Field(S, 1, FX) = Field(S, 1, FOldX) = 799;
         Field(S, 1, FY) = Field(S, 1, FOldY) = 599;
     },
     F::BadState},
    {"drawn two away at the borders",
     [](TJson& S, int) {
         Field(S, 1, FX) = 797;
         Field(S, 1, FOldX) = 799;
         Field(S, 1, FY) = 3;
         Field(S, 1, FOldY) = 5;
     },
     F::BadState},
    {"leftovers in an empty slot",
     [](TJson& S, int) {
         S["beasts"][298] = TJson::array({0, 5, 9, 799, 599, 6, 77, 3, 1500, 1, 2, 3, 4, 5, -6});
     },
     F::BadState},
    {"random state with only the top bit of word 0",
     [](TJson& S, int) { S["random"] = "2147483648 " + ZeroWords("0").substr(2); }, F::BadState},
    {"history halved to a lone odd row",
     [](TJson& S, int) {
         auto& Rows = S["history"]["rows"];
         TJson Kept = TJson::array({Rows[3], Rows[4], Rows[6], Rows[8], Rows[10]});
         Rows = Kept; // ticks 300, 400, 600, 800, 1000
         S["history"]["stride"] = 200;
     },
     F::BadState},
};

INSTANTIATE_TEST_SUITE_P(Cases, StateTaken, testing::ValuesIn(TakenCases));

// ---- Changes to the bytes ----

struct TBytesCase {
    const char* Name;
    std::function<std::string(const std::string& File)> Change;
    TWorldFault Fault;
};

void PrintTo(const TBytesCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

std::size_t Offset(const std::string& File, const char* Type) {
    const std::size_t At = File.find(Type);
    EXPECT_NE(At, std::string::npos) << Type;
    return At; // the type's position: the length is 4 before, the data 4 after
}

std::string Flipped(std::string File, std::size_t At) {
    File[At] = char(File[At] ^ 0x10);
    return File;
}

std::string StateText(const std::string& File) {
    return StateOf(File).dump();
}

class BytesRefused : public testing::TestWithParam<TBytesCase> {};

TEST_P(BytesRefused, WithTheRightFault) {
    ExpectRefused(GetParam().Change(Base().File), GetParam().Fault, 0);
}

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
         const TDecodedWorld D = DecodeWorldFile(F);
         TFieldPicture Picture = D.World->Picture;
         Picture.SetPixel(400, 300, Picture.Pixel(400, 300) ^ 1);
         const std::string Text = StateText(F);
         return EncodePng(Picture, TPngChunk{StateChunk, Text});
     },
     F::Altered},
    {"801 x 600",
     [](const std::string& F) {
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
         Chunks[0].Data[1] = 1; // width 0x00010320
         return JoinPng(Chunks);
     },
     F::WrongPicture},
    {"no state", [](const std::string& F) { return WithoutState(F); }, F::NoState},
    {"the state under a safe-to-copy name",
     [](const std::string& F) {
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
    {"state of nine megabytes",
     [](const std::string& F) { return WithStateText(F, std::string(9u << 20, ' ')); }, F::Damaged},
};

INSTANTIATE_TEST_SUITE_P(Cases, BytesRefused, testing::ValuesIn(BytesCases));

// ---- Messages ----

struct TMessageCase {
    TWorldFileError Error;
    const char* Message;
};

class Message : public testing::TestWithParam<TMessageCase> {};

TEST_P(Message, IsOneEnglishLine) {
    EXPECT_EQ(GetParam().Error.Message(), GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Message,
    testing::Values(TMessageCase{{F::BadBeast, 5, "energy 0, allowed 1 to 1500"},
                                 "beast 5: energy 0, allowed 1 to 1500"},
                    TMessageCase{{F::BadBeast, 7, ""}, "beast 7: a beast outside the rules"},
                    TMessageCase{{F::NotPng, 0, ""}, "not a PNG file"},
                    TMessageCase{{F::Damaged, 0, "IDAT: CRC error"},
                                 "the PNG file is damaged: IDAT: CRC error"},
                    TMessageCase{{F::BadState, 0, "two\nlines"},
                                 "the saved world is malformed: two lines"},
                    TMessageCase{{F::UnknownVersion, 0, "version 2"},
                                 "a world file of another version: version 2"}));

// A refusal from a real file names the beast, the field and the range.
TEST(WorldFileMessage, NamesTheBeastAndTheRange) {
    TJson State = StateOf(Base().File);
    Field(State, 2, FEnergy) = 0;
    const TDecodedWorld Decoded = DecodeWorldFile(WithState(Base().File, State));
    ASSERT_FALSE(Decoded.World);
    EXPECT_EQ(Decoded.Error.Message(), "beast 2: energy 0, allowed 1 to 1500");
}

} // namespace
} // namespace wimmelfeld::test

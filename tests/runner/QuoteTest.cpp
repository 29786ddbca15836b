// How messages show a piece of input: cut to a short line between whole characters, with the
// bytes that a terminal would act on written as escapes.
#include "Quote.h"
#include "RunnerTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace wimmelfeld::test {
namespace {

using namespace std::string_literals; // "\0" inside a literal needs ""s to count

struct TShown {
    const char* Name;
    std::string Text;
    std::string Shown;
};

void PrintTo(const TShown& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class Shown : public testing::TestWithParam<TShown> {};

TEST_P(Shown, IsTheTextCutAndEscaped) {
    EXPECT_EQ(Shortened(GetParam().Text), GetParam().Shown);
}

// Start followed by Count times Piece (appended: a literal + a temporary string trips a false
// -Wrestrict in GCC 12).
std::string Times(std::size_t Count, const std::string& Piece, std::string Text = {}) {
    for (std::size_t I = 0; I < Count; ++I)
        Text += Piece;
    return Text;
}

const std::string A60(60, 'a');
const std::string B57(57, 'b');

INSTANTIATE_TEST_SUITE_P(
    Cases, Shown,
    testing::Values(
        TShown{"Empty", "", ""},
        // whole up to the limit, its start and end beyond it
        TShown{"Plain", "run-7.csv", "run-7.csv"},
        TShown{"UpToTheLimit", std::string(120, 'x'), std::string(120, 'x')},
        TShown{"OneByteOver", A60 + std::string(61, 'b'), A60 + "..." + B57},
        // 2-byte characters from byte 1 on: a cut at 60 or 144 would split one
        TShown{"Umlauts", Times(100, "\u00e4", "a"),
               Times(29, "\u00e4", "a") + "..." + Times(28, "\u00e4")},
        TShown{"CarriageReturnAndColour", "1\r\x1b[31mX", "1\\r\\x1b[31mX"},
        TShown{"NulTabNewlineDelBackslash", "a\0b\tc\nd\x7f"s + "e\\f", "a\\0b\\tc\\nd\\x7fe\\\\f"},
        TShown{"OtherC0", "\x01\x08\x1f", "\\x01\\x08\\x1f"},
        // U+009B is a terminal's one-byte CSI; U+00A0 and beyond are characters
        TShown{"C1Control", "\u009b31m\u00a0\u20ac\U0001F600",
               "\\xc2\\x9b31m\u00a0\u20ac\U0001F600"},
        TShown{"NotUtf8", "caf\xe9|\x80|\xe2\x82|\xc0\xaf|\xed\xa0\x80|\xf4\x90\x80\x80",
               "caf\\xe9|\\x80|\\xe2\\x82|\\xc0\\xaf|\\xed\\xa0\\x80|\\xf4\\x90\\x80\\x80"},
        // escapes count towards the limit, and none is cut in two
        TShown{"EscapesOverTheLimit", std::string(100, '\x01'),
               Times(15, "\\x01") + "..." + Times(14, "\\x01")},
        TShown{"EscapeAtTheHeadsEnd", std::string(59, 'a') + "\r" + std::string(100, 'b'),
               std::string(59, 'a') + "..." + B57},
        TShown{"EscapeDroppedFromTheTail", std::string(100, 'a') + "\x1b" + std::string(55, 'b'),
               A60 + "..." + std::string(55, 'b')},
        TShown{"EscapeKeptInTheTail", std::string(100, 'a') + "\x1b" + std::string(53, 'b'),
               A60 + "...\\x1b" + std::string(53, 'b')}),
    [](const testing::TestParamInfo<TShown>& Info) { return std::string(Info.param.Name); });

// Every escape in Shown complete: a backslash followed by 0, t, n, r, a backslash, or x and
// two hex digits.
bool EscapesWhole(const std::string& Shown) {
    const auto Hex = [](char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f'); };
    for (std::size_t I = 0; I < Shown.size(); ++I) {
        if (Shown[I] != '\\')
            continue;
        if (I + 1 >= Shown.size())
            return false;
        const char Kind = Shown[++I];
        if (Kind == 'x') {
            if (I + 2 >= Shown.size() || !Hex(Shown[I + 1]) || !Hex(Shown[I + 2]))
                return false;
            I += 2;
        } else if (std::string_view("0tnr\\").find(Kind) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Whatever the length, and wherever the cut falls among characters of 1 to 4 bytes and
// escapes of 2 and 4: a short line of whole characters and whole escapes, no control byte.
TEST(Shortened, IsShortPlainAndWholeAtEveryLength) {
    const std::string Pattern = "a\u00e4\x1b\u20ac\\\U0001F600\r\t";
    const std::string Long = Times(40, Pattern);
    for (std::size_t Length = 0; Length <= Long.size(); ++Length) {
        SCOPED_TRACE(Length);
        const std::string Shown = Shortened(std::string_view(Long).substr(0, Length));
        EXPECT_LE(Shown.size(), MaxShown);
        EXPECT_TRUE(runner::test::IsUtf8(Shown)) << Shown;
        EXPECT_TRUE(EscapesWhole(Shown)) << Shown;
        for (const char C : Shown)
            EXPECT_FALSE(static_cast<unsigned char>(C) < 0x20 || C == 0x7F) << Shown;
    }
}

} // namespace
} // namespace wimmelfeld::test

// The window program's start-up arguments: which of them answer without a window, and which
// Qt takes as its own options.
#include "WindowArguments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TStartCase {
    std::vector<std::string_view> Args;
    TWindowCommand Command;
    bool PlatformChosen;
};

void PrintTo(const TStartCase& Case, std::ostream* Stream) {
    for (std::string_view A : Case.Args)
        *Stream << '[' << A << "] ";
}

class WindowStart : public testing::TestWithParam<TStartCase> {};

TEST_P(WindowStart, ReadsAsQtWould) {
    const TStartCase& Case = GetParam();
    const TWindowStart Start = ReadWindowArguments(Case.Args);
    EXPECT_EQ(Start.Command, Case.Command);
    EXPECT_EQ(Start.PlatformChosen, Case.PlatformChosen);
}

using enum TWindowCommand;

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowStart,
    testing::Values(TStartCase{{}, Window, false}, TStartCase{{"--help"}, Help, false},
                    TStartCase{{"--version"}, Version, false},
                    // the first of --help and --version decides
                    TStartCase{{"--help", "--version"}, Help, false},
                    TStartCase{{"--version", "--help"}, Version, false},
                    // Qt's options before them are passed over, with their values
                    TStartCase{{"-style", "Fusion", "--version"}, Version, false},
                    TStartCase{{"-reverse", "--help"}, Help, false},
                    // a value that looks like --help belongs to its option, as Qt reads it
                    TStartCase{{"-qwindowtitle", "--help"}, Window, false},
                    TStartCase{{"--qwindowtitle", "--version"}, Window, false},
                    TStartCase{{"-platform", "--help"}, Window, true},
                    // a platform chosen on the command line, in either of Qt's spellings
                    TStartCase{{"-platform", "offscreen"}, Window, true},
                    TStartCase{{"--platform", "offscreen", "--help"}, Help, true},
                    // -platform without a value chooses nothing; Qt will complain itself
                    TStartCase{{"-platform"}, Window, false},
                    // only the exact words count: Qt and the window ignore the rest
                    TStartCase{{"-help"}, Window, false}, TStartCase{{"--help=1"}, Window, false},
                    TStartCase{{"help"}, Window, false}));

// A program started with an empty argv[0] still says who it is, in the line and the advice.
// (The line for a real argv[0] is checked on the built program.)
TEST(NoDisplay, NamesTheProgramWithoutArgv0) {
    const std::string Line = NoDisplayMessage("");
    EXPECT_EQ(Line.find("wimmelfeld: no display"), 0u);
    EXPECT_TRUE(Line.ends_with(" xvfb-run wimmelfeld\n"));
}

} // namespace

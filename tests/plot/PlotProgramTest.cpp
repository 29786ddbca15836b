// The program in-process as a user calls it: its arguments, its messages with line numbers,
// the files it writes and the ones it cannot, and what it leaves behind.
#include "AtomicFile.h"
#include "PlotArguments.h"
#include "PlotTestSupport.h"
#include "Plotter.h"
#include "RunnerTestSupport.h"
#include "VersionText.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include <unistd.h>

namespace wimmelfeld::plot::test {
namespace {

using runner::test::ReadFile;
using runner::test::TScratchDir;

// Text with each "DIR/" put in Dir.
std::string InDir(std::string Text, const TScratchDir& Dir) {
    for (std::size_t At; (At = Text.find("DIR/")) != std::string::npos;)
        Text.replace(At, 3, Dir.Path().string());
    return Text;
}
std::vector<std::string> InDir(std::vector<std::string> Args, const TScratchDir& Dir) {
    for (std::string& Arg : Args)
        Arg = InDir(Arg, Dir);
    return Args;
}

const std::vector<TStatisticsRow> SomeRows{MakeRow(0, 20, 2), MakeRow(500, 30, 0),
                                           MakeRow(1000, 40, 10)};

struct TRefusal {
    const char* Name;
    std::vector<std::string> Args;
    std::string Input; // standard input
    int Status;
    std::string Message; // all of stderr
};

void PrintTo(const TRefusal& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class Refusal : public testing::TestWithParam<TRefusal> {};

TEST_P(Refusal, ExitsWithItsStatusAndOneLineAndWritesNothing) {
    const TRefusal& Case = GetParam();
    TScratchDir Dir;
    // Every output path lies in Dir, so that nothing written can go unnoticed.
    const TRunResult Result = PlotInProcess(InDir(Case.Args, Dir), Case.Input);
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Result.Err, InDir(Case.Message, Dir) + '\n');
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}

const std::string Header = CsvText({});

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    testing::Values(
        TRefusal{"UnknownOption",
                 {"--bogus"},
                 "",
                 2,
                 "wimmelfeld-plot: --bogus: unknown option (see --help)"},
        TRefusal{"UnknownShortOption",
                 {"-x", "DIR/out.svg"},
                 "",
                 2,
                 "wimmelfeld-plot: -x: unknown option (see --help)"},
        TRefusal{"OutputTwice",
                 {"-o", "DIR/out1.svg", "--output=DIR/out2.svg"},
                 "",
                 2,
                 "wimmelfeld-plot: --output: given more than once"},
        TRefusal{"OutputWithoutValue", {"-o"}, "", 2, "wimmelfeld-plot: -o: missing value"},
        TRefusal{"OutputFollowedByOption",
                 {"-o", "--help"},
                 "",
                 2,
                 "wimmelfeld-plot: -o: missing value"},
        TRefusal{"OutputEmpty", {"--output="}, "", 2, "wimmelfeld-plot: --output: empty file name"},
        TRefusal{"UnknownExtension",
                 {"-o", "DIR/out.jpg"},
                 "",
                 2,
                 "wimmelfeld-plot: -o: 'DIR/out.jpg' has no known extension (.svg, .png or "
                 ".pdf)"},
        TRefusal{"NoExtension",
                 {"-o", "DIR/out"},
                 "",
                 2,
                 "wimmelfeld-plot: -o: 'DIR/out' has no known extension (.svg, .png or .pdf)"},
        TRefusal{"TwoInputs",
                 {"a.csv", "-"},
                 "",
                 2,
                 "wimmelfeld-plot: '-': more than one CSV (see --help)"},
        TRefusal{"HelpWithValue", {"--help=1"}, "", 2, "wimmelfeld-plot: --help: takes no value"},
        TRefusal{"EmptyInput",
                 {"-o", "DIR/out.svg"},
                 "",
                 2,
                 "wimmelfeld-plot: standard input, line 1: empty input: expected the statistics "
                 "header of wimmelfeld-run"},
        TRefusal{"ShortRowOnStdin",
                 {"-o", "DIR/out.png", "-"},
                 Header + "7,0,1\n",
                 2,
                 "wimmelfeld-plot: standard input, line 2: has 3 fields, expected 25"},
        TRefusal{"TicksBackwards",
                 {"-o", "DIR/out.pdf"},
                 CsvText(std::vector{MakeRow(5, 1, 1), MakeRow(9, 1, 1), MakeRow(9, 1, 1)}),
                 2,
                 "wimmelfeld-plot: standard input, line 4: tick 9 is not after the previous "
                 "row's tick 9"},
        TRefusal{"MissingInputFile",
                 {"-o", "DIR/out.svg", "DIR/none.csv"},
                 "",
                 1,
                 "wimmelfeld-plot: cannot read 'DIR/none.csv': No such file or directory"},
        TRefusal{"InputIsADirectory",
                 {"-o", "DIR/out.svg", "/"},
                 "",
                 1,
                 "wimmelfeld-plot: cannot read '/': Is a directory"},
        TRefusal{"OutputInAMissingDirectory",
                 {"-o", "DIR/out/x.svg"},
                 Header,
                 1,
                 "wimmelfeld-plot: cannot write 'DIR/out/x.svg': No such file or directory"}),
    [](const testing::TestParamInfo<TRefusal>& Info) { return std::string(Info.param.Name); });

// A bad row in a named file: the message names the file as given.
TEST(PlotProgram, NamesTheInputFileAndLineOfABadRow) {
    TScratchDir Dir;
    const std::string Csv = Dir / "run.csv";
    ASSERT_FALSE(WriteFileAtomically(Csv, Header + "7,0,1\n"));
    const TRunResult Result = PlotInProcess({"-o", Dir / "x.svg", Csv});
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Err, "wimmelfeld-plot: '" + Csv + "', line 2: has 3 fields, expected 25\n");
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"run.csv"});
}

TEST(PlotProgram, PrintsHelpAndVersionOnStdout) {
    const TRunResult Help = PlotInProcess({"--help"});
    EXPECT_EQ(Help.Status, 0);
    EXPECT_EQ(Help.Err, "");
    EXPECT_EQ(Help.Out, HelpText());
    EXPECT_TRUE(Help.Out.starts_with("Usage: wimmelfeld-plot [-o FILE] [CSV]\n"));
    EXPECT_NE(Help.Out.find("wimmelfeld-run --seed 7 --ticks 1000000 --every 1000 | "
                            "wimmelfeld-plot -o seed7.svg"),
              std::string::npos);
    EXPECT_NE(Help.Out.find("Exit status: 0"), std::string::npos);

    const TRunResult Version = PlotInProcess({"--version", "--bogus"}); // the first decides
    EXPECT_EQ(Version.Status, 0);
    EXPECT_EQ(Version.Out, wimmelfeld::VersionText("wimmelfeld-plot"));
}

struct TWritten {
    const char* Name;
    std::vector<std::string> Args; // "DIR/" is the scratch directory
    std::string File;              // what appears there
    bool FromStdin;
};

void PrintTo(const TWritten& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class Written : public testing::TestWithParam<TWritten> {};

TEST_P(Written, WritesTheFormatOfTheExtensionAndNothingElse) {
    const TWritten& Case = GetParam();
    TScratchDir Dir;
    const std::string Csv = Dir / "in.csv";
    ASSERT_FALSE(WriteFileAtomically(Csv, CsvText(SomeRows)));
    std::vector<std::string> Args = InDir(Case.Args, Dir);
    if (!Case.FromStdin)
        Args.push_back(Csv);
    const TRunResult Result = PlotInProcess(Args, Case.FromStdin ? CsvText(SomeRows) : "");
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"in.csv", Case.File}));

    const std::string Bytes = ReadFile(Dir / Case.File);
    const std::string Lower = [&] {
        std::string L = Case.File;
        for (char& C : L)
            C = char(std::tolower((unsigned char)C));
        return L;
    }();
    if (Lower.ends_with(".svg"))
        EXPECT_TRUE(Bytes.starts_with("<?xml")) << Bytes.substr(0, 20);
    else if (Lower.ends_with(".pdf"))
        EXPECT_TRUE(Bytes.starts_with("%PDF-")) << Bytes.substr(0, 20);
    else
        EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(Bytes), "PNG").size(),
                  QSize(1000, 900));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Written,
    testing::Values(TWritten{"Svg", {"-o", "DIR/out.svg"}, "out.svg", false},
                    TWritten{"PngFromStdin", {"-o", "DIR/out.png"}, "out.png", true},
                    TWritten{"PdfFromDash", {"-", "--output=DIR/out.pdf"}, "out.pdf", true},
                    TWritten{"UpperCaseExtension", {"--output", "DIR/out.PNG"}, "out.PNG", false}),
    [](const testing::TestParamInfo<TWritten>& Info) { return std::string(Info.param.Name); });

// Runs in Dir and comes back, so that "wimmelfeld.svg" lands in a scratch directory.
class TWorkingDirectory {
public:
    explicit TWorkingDirectory(const std::filesystem::path& Dir)
        : Before(std::filesystem::current_path()) {
        std::filesystem::current_path(Dir);
    }
    ~TWorkingDirectory() { std::filesystem::current_path(Before); }

private:
    std::filesystem::path Before;
};

TEST(PlotProgram, WritesWimmelfeldSvgWithoutOutputOption) {
    TScratchDir Dir;
    TRunResult Result;
    {
        TWorkingDirectory Here(Dir.Path());
        Result = PlotInProcess({}, CsvText(SomeRows));
    }
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"wimmelfeld.svg"});
}

TEST(PlotProgram, ReplacesAnExistingFigure) {
    TScratchDir Dir;
    const std::string Svg = Dir / "x.svg";
    ASSERT_FALSE(WriteFileAtomically(Svg, "old"));
    const TRunResult Result = PlotInProcess({"-o", Svg}, CsvText(SomeRows));
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_TRUE(ReadFile(Svg).starts_with("<?xml"));
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"x.svg"});
}

TEST(PlotProgram, RefusesAnOutputPathThatIsADirectory) {
    TScratchDir Dir;
    std::filesystem::create_directory(Dir.Path() / "x.svg");
    const TRunResult Result = PlotInProcess({"-o", Dir / "x.svg"}, CsvText(SomeRows));
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err,
              "wimmelfeld-plot: cannot write '" + Dir / "x.svg" + "': Is a directory\n");
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"x.svg"});
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path() / "x.svg"));
}

TEST(PlotProgram, RefusesAnUnwritableDirectoryAndLeavesNothing) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only directory";
    TScratchDir Dir;
    std::filesystem::permissions(Dir.Path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    const TRunResult Result = PlotInProcess({"-o", Dir / "x.png"}, CsvText(SomeRows));
    std::filesystem::permissions(Dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err,
              "wimmelfeld-plot: cannot write '" + Dir / "x.png" + "': Permission denied\n");
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}

TEST(ThinRows, KeepsEveryKthRowAndTheLastWithinTheLimit) {
    std::vector<TStatisticsRow> Rows;
    for (std::uint64_t Tick = 0; Tick < 10; ++Tick)
        Rows.push_back(MakeRow(Tick * 10, 1, 1));
    const auto Ticks = [](const std::vector<TStatisticsRow>& Kept) {
        std::vector<std::uint64_t> T;
        for (const TStatisticsRow& Row : Kept)
            T.push_back(Row.Tick);
        return T;
    };
    EXPECT_EQ(Ticks(ThinRows(Rows, 10)),
              (std::vector<std::uint64_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(Ticks(ThinRows(Rows, 9)), (std::vector<std::uint64_t>{0, 20, 40, 60, 80, 90}));
    EXPECT_EQ(Ticks(ThinRows(Rows, 6)), (std::vector<std::uint64_t>{0, 20, 40, 60, 80, 90}));
    EXPECT_EQ(Ticks(ThinRows(Rows, 5)), (std::vector<std::uint64_t>{0, 30, 60, 90}));
    EXPECT_EQ(Ticks(ThinRows(Rows, 2)), (std::vector<std::uint64_t>{0, 90}));
    for (std::size_t Most = 2; Most <= 12; ++Most)
        EXPECT_LE(ThinRows(Rows, Most).size(), Most) << Most;
}

} // namespace
} // namespace wimmelfeld::plot::test

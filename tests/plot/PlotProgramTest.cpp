// The program in-process as a user calls it: its arguments, its messages with line numbers,
// the files it writes and the ones it cannot, and what it leaves behind.
#include "AtomicFile.h"
#include "ChartFile.h"
#include "PlotArguments.h"
#include "PlotTestSupport.h"
#include "Plotter.h"
#include "RunnerTestSupport.h"
#include "StatisticsCsv.h"
#include "VersionText.h"

#include <QImage>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <ostream>
#include <set>

#include <unistd.h>

namespace wimmelfeld::plot::test {
namespace {

using namespace std::string_literals; // "\0" inside a literal needs ""s to count
using runner::test::ReadFile;
using runner::test::TScratchDir;

// Text with each "DIR/" put in Dir.
std::string InDir(std::string Text, const TScratchDir& Dir) {
    // Each pass finds the first "DIR/" left and replaces only its three letters, so the slash
    // stays: with the scratch directory at /tmp/s, "DIR/out.svg" becomes "/tmp/s/out.svg". Text
    // without "DIR/" comes back as it was.
    for (std::size_t At; (At = Text.find("DIR/")) != std::string::npos;)
        Text.replace(At, 3, Dir.Path().string());
    return Text;
}
// The vector is taken by value, so a test case's own arguments keep their "DIR/" for the next case
// that reads them.
std::vector<std::string> InDir(std::vector<std::string> Args, const TScratchDir& Dir) {
    for (std::string& Arg : Args)
        Arg = InDir(Arg, Dir);
    return Args;
}

// Three rows at the rising ticks 0, 500 and 1000, the smallest input that the reader accepts and
// the plotter draws, shared by many tests below.
const std::vector<TStatisticsRow> SomeRows{MakeRow(0, 20, 2), MakeRow(500, 30, 0),
                                           MakeRow(1000, 40, 10)};

// One refused call: the arguments, with "DIR/" for the scratch directory, the text given as
// standard input, the expected exit status and the whole of stderr without its final newline.
// Settings stays value-initialised except in the two limit cases, which set it to {512}.
struct TRefusal {
    const char* Name;
    std::vector<std::string> Args;
    std::string Input; // standard input
    int Status;
    std::string Message; // all of stderr
    TPlotSettings Settings{};
};

// Found by gtest through argument-dependent lookup, so a failing case is named by Name rather than
// shown as a dump of the struct's bytes.
void PrintTo(const TRefusal& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class Refusal : public testing::TestWithParam<TRefusal> {};

// Every refusal must hold four things at once: its status, nothing on stdout, exactly one line on
// stderr and an empty directory.
TEST_P(Refusal, ExitsWithItsStatusAndOneLineAndWritesNothing) {
    const TRefusal& Case = GetParam();
    TScratchDir Dir;
    // Every output path lies in Dir, so that nothing written can go unnoticed.
    const TRunResult Result = PlotInProcess(InDir(Case.Args, Dir), Case.Input, Case.Settings);
    // Status 2 stands for bad arguments and bad input, 1 for files that cannot be read or written,
    // as the cases below expect.
    EXPECT_EQ(Result.Status, Case.Status);
    EXPECT_EQ(Result.Out, "");
    // The message is compared whole, with DIR/ replaced as in the arguments and one newline added,
    // so a second line or a missing line end fails the case.
    EXPECT_EQ(Result.Err, InDir(Case.Message, Dir) + '\n');
    // An empty listing also rules out a temporary file left behind by a write that was begun and
    // given up.
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}

// CsvText of no rows is the header line alone, the first line the reader requires; cases append
// their own rows after it.
const std::string Header = CsvText({});

// Seed 1 at tick 0 under each garden radius from 0 to Count - 1, as a sweep's CSV.
std::string RadiusSweep(int Count) {
    // Every row is the same seed-1 row at tick 0; only its GardenRadius differs, so Count rows
    // give Count combinations of conditions, 65 in the case that exceeds the 64 columns a figure
    // holds.
    std::vector<TStatisticsRow> Rows;
    std::vector<TConditions> Conditions;
    for (int Radius = 0; Radius < Count; ++Radius) {
        Rows.push_back(WithSeed(MakeRow(0, 4, 1), 1));
        Conditions.emplace_back().GardenRadius = Radius;
    }
    return CsvText(Rows, Conditions);
}
// Built from StatisticsHeader itself, so the expected message follows any change of the header.
const std::string NotTheHeader = "not the statistics CSV of wimmelfeld-run (the header must be '" +
                                 std::string(StatisticsHeader) + "')";

// Each case's Name becomes its test name through the lambda at the end, so names must stay unique
// and usable as identifiers.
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
        // the plotter has no -h; a short option stands alone; a dash and digits is no CSV
        TRefusal{"ShortHelp", {"-h"}, "", 2, "wimmelfeld-plot: -h: unknown option (see --help)"},
        TRefusal{"OutputJoined",
                 {"-oDIR/out.svg"},
                 "",
                 2,
                 "wimmelfeld-plot: -oDIR/out.svg: unknown option (see --help)"},
        TRefusal{
            "DashAndDigits", {"-1"}, "", 2, "wimmelfeld-plot: -1: unknown option (see --help)"},
        TRefusal{"EndOfOptions",
                 {"--", "-o", "DIR/out.svg", "a.csv"},
                 "",
                 2,
                 "wimmelfeld-plot: --: unknown option (see --help)"},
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
                 "wimmelfeld-plot: standard input, line 2: has 3 fields, expected 40"},
        TRefusal{"TicksBackwards",
                 {"-o", "DIR/out.pdf"},
                 CsvText(std::vector{MakeRow(5, 1, 1), MakeRow(9, 1, 1), MakeRow(9, 1, 1)}),
                 2,
                 "wimmelfeld-plot: standard input, line 4: tick 9 is not after the previous "
                 "row's tick 9"},
        TRefusal{
            "SeedComingBack",
            {"-o", "DIR/out.svg"},
            CsvText(std::vector{WithSeed(MakeRow(0, 1, 1), 1), WithSeed(MakeRow(0, 1, 1), 2)}) +
                CsvText(std::vector{WithSeed(MakeRow(0, 1, 1), 1)}),
            2,
            "wimmelfeld-plot: standard input, line 5: seed 1 comes back after rows of other "
            "seeds (its last row was line 2): each seed's rows must come together"},
        // what a terminal would act on is shown as escapes, a NUL included
        TRefusal{"ControlCharactersInAField",
                 {"-o", "DIR/out.svg"},
                 Header + "\x1b[2J\0\r"s + StatisticsRow(MakeRow(0, 1, 1)),
                 2,
                 "wimmelfeld-plot: standard input, line 2: seed '\\x1b[2J\\0\\r7' is not a "
                 "whole number"},
        TRefusal{"ControlCharactersInAnOption",
                 {"--x\x1b]0;title\x07"},
                 "",
                 2,
                 "wimmelfeld-plot: --x\\x1b]0;title\\x07: unknown option (see --help)"},
        TRefusal{"ControlCharactersInTheInputsName",
                 {"-o", "DIR/out.svg", "DIR/run\r\x1b[31m.csv"},
                 "",
                 1,
                 "wimmelfeld-plot: cannot read 'DIR/run\\r\\x1b[31m.csv': No such file or "
                 "directory"},
        // a line without end is not held beyond a row's longest, the input not beyond its limit
        TRefusal{"NoLineEnd",
                 {"-o", "DIR/out.svg", "/dev/zero"},
                 "",
                 2,
                 "wimmelfeld-plot: '/dev/zero', line 1: " + NotTheHeader},
        TRefusal{"InputOverTheLimit",
                 {"-o", "DIR/out.svg"},
                 CsvText(SomeRows),
                 2,
                 "wimmelfeld-plot: standard input: larger than 512 bytes, more than "
                 "wimmelfeld-plot reads (let wimmelfeld-run write fewer rows, with a larger "
                 "--every)",
                 {512}},
        // a file over the limit is refused by its size before its first line is read
        TRefusal{"FileOverTheLimitRefusedBeforeReading",
                 {"-o", "DIR/out.svg"},
                 "x,y\n" + CsvText(SomeRows),
                 2,
                 "wimmelfeld-plot: standard input: larger than 512 bytes, more than "
                 "wimmelfeld-plot reads (let wimmelfeld-run write fewer rows, with a larger "
                 "--every)",
                 {512}},
        // a figure of 65 columns would be some 29 000 pixels wide
        TRefusal{"MoreCombinationsThanAFigureHolds",
                 {"-o", "DIR/out.svg"},
                 RadiusSweep(65),
                 2,
                 "wimmelfeld-plot: standard input: 65 combinations of conditions, more than the "
                 "64 columns that a figure holds (plot a part of the sweep at a time)"},
        TRefusal{"SharesWithValue",
                 {"--shares=yes"},
                 "",
                 2,
                 "wimmelfeld-plot: --shares: takes no value"},
        TRefusal{"PooledTwice",
                 {"--pooled", "-o", "DIR/out.svg", "--pooled"},
                 "",
                 2,
                 "wimmelfeld-plot: --pooled: given more than once"},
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
    // The bad row is read from a named file here, where the Refusal cases read it from standard
    // input.
    TScratchDir Dir;
    const std::string Csv = Dir / "run.csv";
    // ASSERT_FALSE: the call's result converts to false when the file was written.
    ASSERT_FALSE(WriteFileAtomically(Csv, Header + "7,0,1\n"));
    const TRunResult Result = PlotInProcess({"-o", Dir / "x.svg", Csv});
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Err, "wimmelfeld-plot: '" + Csv + "', line 2: has 3 fields, expected 40\n");
    // The input file stays and no figure is written beside it.
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"run.csv"});
}

// Help and version go to stdout with status 0, so they can be piped or redirected like any other
// output.
TEST(PlotProgram, PrintsHelpAndVersionOnStdout) {
    const TRunResult Help = PlotInProcess({"--help"});
    EXPECT_EQ(Help.Status, 0);
    EXPECT_EQ(Help.Err, "");
    // The whole text must equal HelpText(), so the checks below hold for that function's text as
    // well.
    EXPECT_EQ(Help.Out, HelpText());
    EXPECT_TRUE(Help.Out.starts_with("Usage: wimmelfeld-plot [-o FILE] [CSV]\n"));
    // The help text shows the runner piped into the plotter, the same invocation that PipeTest
    // runs through a shell.
    EXPECT_NE(Help.Out.find("wimmelfeld-run --seed 7 --ticks 1000000 --every 1000 | "
                            "wimmelfeld-plot -o seed7.svg"),
              std::string::npos);
    EXPECT_NE(Help.Out.find("Exit status: 0"), std::string::npos);

    // --version comes first, so the program answers it and exits 0 before it looks at the unknown
    // --bogus.
    const TRunResult Version = PlotInProcess({"--version", "--bogus"}); // the first decides
    EXPECT_EQ(Version.Status, 0);
    EXPECT_EQ(Version.Out, wimmelfeld::VersionText("wimmelfeld-plot"));
}

// One call that must succeed: its arguments, the single file it must leave in the scratch
// directory, and whether the CSV arrives on standard input or as a path appended to the arguments.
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

// The format follows the output's extension alone; the checks look at the file's content, not its
// name.
TEST_P(Written, WritesTheFormatOfTheExtensionAndNothingElse) {
    const TWritten& Case = GetParam();
    TScratchDir Dir;
    const std::string Csv = Dir / "in.csv";
    // in.csv is written in every case, even when the rows come from standard input, so the listing
    // below always holds it beside the figure.
    ASSERT_FALSE(WriteFileAtomically(Csv, CsvText(SomeRows)));
    std::vector<std::string> Args = InDir(Case.Args, Dir);
    // A file case gets the CSV's path as its last argument, after any options.
    if (!Case.FromStdin)
        Args.push_back(Csv);
    // A file case gets empty standard input, so a figure can only come from the named file.
    const TRunResult Result = PlotInProcess(Args, Case.FromStdin ? CsvText(SomeRows) : "");
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Result.Out, "");
    // Exactly these two entries: any temporary file or second output would show here.
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"in.csv", Case.File}));

    const std::string Bytes = ReadFile(Dir / Case.File);
    // A lowercased copy of the name, so that "out.PNG" is checked as a PNG; the cast to unsigned
    // char keeps std::tolower away from negative char values.
    const std::string Lower = [&] {
        std::string L = Case.File;
        for (char& C : L)
            C = char(std::tolower((unsigned char)C));
        return L;
    }();
    // SVG is recognised by its XML declaration, PDF by its "%PDF-" signature; anything else must
    // decode as a PNG of 1000 by 900 pixels, the size of a one-combination figure.
    if (Lower.ends_with(".svg"))
        EXPECT_TRUE(Bytes.starts_with("<?xml")) << Bytes.substr(0, 20);
    else if (Lower.ends_with(".pdf"))
        EXPECT_TRUE(Bytes.starts_with("%PDF-")) << Bytes.substr(0, 20);
    else
        EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(Bytes), "PNG").size(),
                  QSize(1000, 900));
}

// PdfFromDash names standard input as "-" and puts the output option after it; UpperCaseExtension
// shows that the extension is matched without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Cases, Written,
    testing::Values(TWritten{"Svg", {"-o", "DIR/out.svg"}, "out.svg", false},
                    TWritten{"PngFromStdin", {"-o", "DIR/out.png"}, "out.png", true},
                    TWritten{"PdfFromDash", {"-", "--output=DIR/out.pdf"}, "out.pdf", true},
                    TWritten{"UpperCaseExtension", {"--output", "DIR/out.PNG"}, "out.PNG", false}),
    [](const testing::TestParamInfo<TWritten>& Info) { return std::string(Info.param.Name); });

// --shares and --pooled choose what the turn panels show, for one combination and for
// several; without them the figure is the one of the rows as before, byte for byte.
TEST(PlotProgram, SharesAndPooledChooseTheTurnPanelsView) {
    using charts::TTurnMeasure;
    // Options are the flags given, View the turn view that must produce the same bytes in-process,
    // and Shown and Absent the texts that must and must not appear in the SVG.
    struct TCase {
        std::vector<std::string> Options;
        charts::TTurnView View;
        std::vector<std::string> Shown, Absent; // texts of the SVG
    };
    // Texts of the German figure: the garden's turn panel title, the habits panel title, the
    // mean-angle axis and one label of the pooled view.
    const std::string Garden = "Drehungen im Garten", Habits = "Gewohnheiten im Garten",
                      Angle = "Mittlerer Drehwinkel", Pooled = "leichte Kurve";
    // Without options the view is {} and the garden's turns show; --shares switches to the shares
    // measure without pooling, --pooled to means with pooling, and both together to pooled shares.
    const TCase Cases[] = {
        {{}, {}, {Garden, "60 Grad"}, {Habits, Angle, Pooled}},
        {{"--shares"}, {TTurnMeasure::Shares, false}, {Habits, "300 Grad"}, {Garden, Angle}},
        {{"--pooled"}, {TTurnMeasure::Means, true}, {Garden, Angle, Pooled}, {Habits, "300 Grad"}},
        {{"--pooled", "--shares"}, {TTurnMeasure::Shares, true}, {Habits, Angle, "Umkehr"}, {}},
    };
    // SomeRows twice, first under garden radius 20 and then 80, so the CSV holds two combinations
    // of three rows each.
    std::vector<TStatisticsRow> Rows;
    std::vector<TConditions> Conditions;
    for (const int Radius : {20, 80})
        for (const TStatisticsRow& Row : SomeRows) {
            Rows.push_back(Row);
            Conditions.emplace_back().GardenRadius = Radius;
        }
    // The expected columns split those six rows into the first and last three, titled as the
    // plotter titles its columns; the byte comparison below holds only if the titles match.
    const std::vector<TChartColumn> Columns{{"garden-radius 20", std::span(Rows).first(3)},
                                            {"garden-radius 80", std::span(Rows).last(3)}};
    for (const TCase& Case : Cases) {
        // Each option set is run on one combination and on two, so the view must reach both the
        // single figure and the comparison of columns.
        for (const bool Several : {false, true}) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(Case.Options)
                                            << (Several ? ", two combinations" : ""));
            // A fresh directory on every pass, so each file read below is the one this pass wrote.
            TScratchDir Dir;
            std::vector<std::string> Args = Case.Options;
            Args.push_back("--output=" + (Dir / "out.svg"));
            const TRunResult Result =
                PlotInProcess(Args, Several ? CsvText(Rows, Conditions) : CsvText(SomeRows));
            ASSERT_EQ(Result.Status, 0) << Result.Err;
            const std::string Svg = ReadFile(Dir / "out.svg");
            // Byte equality with the in-process render proves the options reach the renderer as
            // exactly Case.View, not just that some texts appear.
            EXPECT_EQ(Svg, Several
                               ? ComparisonFileBytes(Columns, TChartFormat::Svg, Case.View)
                               : ChartFileBytes(SomeRows, {}, TChartFormat::Svg, {}, Case.View));
            for (const std::string& Text : Case.Shown)
                EXPECT_NE(Svg.find(Text), std::string::npos) << Text;
            for (const std::string& Text : Case.Absent)
                EXPECT_EQ(Svg.find(Text), std::string::npos) << Text;
        }
    }
    // The default: the figure that ChartFileBytes made before the views existed.
    TScratchDir Dir;
    // No option at all must still give the bytes of ChartFileBytes' shorter overload, the figure
    // made without any view.
    ASSERT_EQ(PlotInProcess({"-o", Dir / "out.svg"}, CsvText(SomeRows)).Status, 0);
    EXPECT_EQ(ReadFile(Dir / "out.svg"), ChartFileBytes(SomeRows, TChartFormat::Svg));
}

// Runs in Dir and comes back, so that "wimmelfeld.svg" lands in a scratch directory.
class TWorkingDirectory {
public:
    // Stores the current directory before switching, and the destructor switches back, so any code
    // after the object's scope runs in the directory it started in.
    explicit TWorkingDirectory(const std::filesystem::path& Dir)
        : Before(std::filesystem::current_path()) {
        std::filesystem::current_path(Dir);
    }
    ~TWorkingDirectory() { std::filesystem::current_path(Before); }

private:
    std::filesystem::path Before;
};

// Without -o the figure is named wimmelfeld.svg and written to the working directory.
TEST(PlotProgram, WritesWimmelfeldSvgWithoutOutputOption) {
    TScratchDir Dir;
    TRunResult Result;
    {
        // The braces end Here before the assertions, so the working directory is back before any
        // of them can leave the test.
        TWorkingDirectory Here(Dir.Path());
        Result = PlotInProcess({}, CsvText(SomeRows));
    }
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    // Only the default file appears, and in the scratch directory rather than where the tests were
    // started.
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"wimmelfeld.svg"});
}

// A run stopped while writing its rows leaves a cut last line: the rows before it are drawn,
// the same figure as without it, with a warning that names the line.
TEST(PlotProgram, DrawsTheRowsBeforeACutLastLineWithAWarning) {
    TScratchDir Dir;
    const std::string Whole = CsvText(SomeRows);
    // The first 20 characters of a row at tick 1000000: a prefix that the expected warning counts
    // as 6 fields.
    const std::string Cut = StatisticsRow(MakeRow(1000000, 4, 1)).substr(0, 20);
    const TRunResult Result = PlotInProcess({"-o", Dir / "cut.png"}, Whole + Cut);
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "wimmelfeld-plot: warning: standard input, line " +
                              std::to_string(SomeRows.size() + 2) +
                              " skipped: an incomplete last line (has 6 fields, expected 40), as "
                              "a run stopped while writing it leaves\n");
    // A second figure from the whole rows alone, to compare against the one drawn with the cut
    // line.
    ASSERT_EQ(PlotInProcess({"-o", Dir / "whole.png"}, Whole).Status, 0);
    // Equal PNG bytes show that the cut line adds nothing to the figure.
    EXPECT_TRUE(ReadFile(Dir / "cut.png") == ReadFile(Dir / "whole.png"));
}

// An existing file is replaced as a whole, not appended to, and leaves no second file behind.
TEST(PlotProgram, ReplacesAnExistingFigure) {
    TScratchDir Dir;
    const std::string Svg = Dir / "x.svg";
    // "old" is not a figure, so the start "<?xml" below can only come from the plotter's write.
    ASSERT_FALSE(WriteFileAtomically(Svg, "old"));
    const TRunResult Result = PlotInProcess({"-o", Svg}, CsvText(SomeRows));
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_TRUE(ReadFile(Svg).starts_with("<?xml"));
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"x.svg"});
}

// A directory already at the output path must be refused with status 1, and not be written into.
TEST(PlotProgram, RefusesAnOutputPathThatIsADirectory) {
    TScratchDir Dir;
    // An empty directory named like the figure, standing where the file would go.
    std::filesystem::create_directory(Dir.Path() / "x.svg");
    const TRunResult Result = PlotInProcess({"-o", Dir / "x.svg"}, CsvText(SomeRows));
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err,
              "wimmelfeld-plot: cannot write '" + Dir / "x.svg" + "': Is a directory\n");
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"x.svg"});
    // Still empty: the plotter put nothing inside the directory either.
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path() / "x.svg"));
}

TEST(PlotProgram, RefusesAnUnwritableDirectoryAndLeavesNothing) {
    // Root is not stopped by the permissions set below, so for root the test would show nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only directory";
    TScratchDir Dir;
    // Owner read and execute only: the directory can be listed, but no file can be created in it.
    std::filesystem::permissions(Dir.Path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    const TRunResult Result = PlotInProcess({"-o", Dir / "x.png"}, CsvText(SomeRows));
    // Write permission is given back at once, before any check, so nothing after the call runs
    // with the directory read-only.
    std::filesystem::permissions(Dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err,
              "wimmelfeld-plot: cannot write '" + Dir / "x.png" + "': Permission denied\n");
    // Neither the figure nor a temporary file appears.
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}

// Ten rows at ticks 0 to 90; ThinRows keeps every k-th row, from the first, and the last, with k
// the smallest stride whose rows fit within the limit.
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
    // Limit 9 already needs a stride of 2: 0 20 40 60 80 and the last, 90, make 6 rows, which also
    // fit limit 6; limit 5 rules those 6 out and takes every third, whose index 9 is the last
    // itself.
    EXPECT_EQ(Ticks(ThinRows(Rows, 9)), (std::vector<std::uint64_t>{0, 20, 40, 60, 80, 90}));
    EXPECT_EQ(Ticks(ThinRows(Rows, 6)), (std::vector<std::uint64_t>{0, 20, 40, 60, 80, 90}));
    EXPECT_EQ(Ticks(ThinRows(Rows, 5)), (std::vector<std::uint64_t>{0, 30, 60, 90}));
    // Limit 2 leaves only the first and the last row, whatever the number of rows between them.
    EXPECT_EQ(Ticks(ThinRows(Rows, 2)), (std::vector<std::uint64_t>{0, 90}));
    // For every limit from 2 to 12 the result never has more rows than the limit.
    for (std::size_t Most = 2; Most <= 12; ++Most)
        EXPECT_LE(ThinRows(Rows, Most).size(), Most) << Most;
}

// The stride counts distinct ticks across all seeds, not rows, so every seed keeps its rows at the
// same chosen ticks.
TEST(ThinRows, KeepsTheSameTicksOfEverySeed) {
    // Seeds 1 and 2 every 10 ticks to 90, seed 3 every 15 to 90: ticks 0 10 15 20 30 40 45
    // 50 60 70 75 80 90.
    std::vector<TStatisticsRow> Rows;
    // Seeds 1 and 2 give 10 rows each, seed 3 gives 7; the store below relies on this order and
    // these counts.
    for (std::uint32_t Seed = 1; Seed <= 3; ++Seed)
        for (std::uint64_t Tick = 0; Tick <= 90; Tick += Seed == 3 ? 15 : 10)
            Rows.push_back(WithSeed(MakeRow(Tick, 1, 1), Seed));
    // Kept holds the seed and tick of each row that ThinRows keeps, in its output order.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> Kept;
    for (const TStatisticsRow& Row : ThinRows(Rows, 6))
        Kept.emplace_back(Row.Seed, Row.Tick);
    // 13 ticks to at most 6: every third (0 20 45 70) and the last (90), each seed's rows
    // there.
    EXPECT_EQ(Kept, (std::vector<std::pair<std::uint32_t, std::uint64_t>>{{1, 0},
                                                                          {1, 20},
                                                                          {1, 70},
                                                                          {1, 90},
                                                                          {2, 0},
                                                                          {2, 20},
                                                                          {2, 70},
                                                                          {2, 90},
                                                                          {3, 0},
                                                                          {3, 45},
                                                                          {3, 90}}));
    // 13 ticks within the limit: nothing thinned, however many rows.
    EXPECT_EQ(ThinRows(Rows, 13).size(), Rows.size());

    // The reader's rows thinned run by run (seed 3's rows first) keep the same rows, in the
    // runs' order.
    TCompactRows Store;
    for (const TStatisticsRow& Row : Rows)
        Store.push_back(Row);
    // Half-open index ranges into Store: seed 3's rows are 20 to 26, after the 20 rows of seeds 1
    // and 2, and are listed first so that they come out first.
    const std::vector<std::pair<std::size_t, std::size_t>> Runs{{20, 27}, {0, 20}};
    std::vector<std::pair<std::uint32_t, std::uint64_t>> FromStore;
    for (const TStatisticsRow& Row : ThinRows(Store, Runs, 6))
        FromStore.emplace_back(Row.Seed, Row.Tick);
    // Kept's first 8 entries are seeds 1 and 2, four kept rows each; rotating by 8 brings seed 3's
    // three rows to the front, the order of the runs given.
    std::rotate(Kept.begin(), Kept.begin() + 8, Kept.end());
    EXPECT_EQ(FromStore, Kept);
}

// What an SVG figure draws translucently (the bands: their fill colours) and its texts.
struct TSvgLooks {
    // Fill colours, lowercased, of every element drawn with a fill-opacity below 1.
    std::set<QString> TranslucentFills;
    // The text of every text element, in document order.
    QStringList Texts;
};

// Walks every element of the SVG once, collecting translucent fills and texts into one TSvgLooks.
TSvgLooks ReadLooks(const std::string& Svg) {
    TSvgLooks Looks;
    QXmlStreamReader Xml(QByteArray::fromStdString(Svg));
    while (!Xml.atEnd()) {
        // Only start elements carry the attributes and names checked below.
        if (Xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto Opacity = Xml.attributes().value(QStringLiteral("fill-opacity"));
        // An absent attribute reads as empty and counts as opaque; "0.25" counts, "1" does not.
        if (!Opacity.isEmpty() && Opacity.toDouble() < 1)
            Looks.TranslucentFills.insert(
                Xml.attributes().value(QStringLiteral("fill")).toString().toLower());
        // Child elements are read in and whitespace is collapsed, so a label split across tspans
        // compares as one plain string.
        if (Xml.name() == u"text")
            Looks.Texts << Xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    // A malformed SVG fails the test, but the looks read so far are still returned for the checks
    // that follow.
    EXPECT_FALSE(Xml.hasError()) << Xml.errorString().toStdString();
    return Looks;
}

TEST(PlotProgram, DrawsSeveralSeedsAsMediansInBandsWithTheirCount) {
    // Three runs one after the other, each with its header, as a shell loop over the runner
    // writes them; the third keeps its garden empty half of the time.
    std::string Csv;
    // Seeds 4, 5 and 6, twenty rows each at ticks 0 to 1900, with values that differ by seed and
    // by the row's index.
    for (std::uint32_t Seed = 4; Seed <= 6; ++Seed) {
        std::vector<TStatisticsRow> Run;
        for (std::uint64_t I = 0; I < 20; ++I)
            Run.push_back(WithSeed(MakeRow(I * 100, 30 + int(Seed + I % 5),
                                           Seed == 6 && I % 2 ? 0 : 5 + int(I % 3),
                                           10 + double(Seed), 40 - double(Seed)),
                                   Seed));
        // Each CsvText call writes its own header, so the joined input repeats the header before
        // each run, and the plotter must accept that.
        Csv += CsvText(Run);
    }
    TScratchDir Dir;
    const TRunResult Result = PlotInProcess({"-o", Dir / "seeds.svg"}, Csv);
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    const TSvgLooks Looks = ReadLooks(ReadFile(Dir / "seeds.svg"));
    // A band for every line, in the line's colour: black for all beasts, bluish green for
    // those in the garden and for the turn of 180 degrees.
    EXPECT_EQ(Looks.TranslucentFills, (std::set<QString>{"#000000", "#009e73", "#e69f00", "#56b4e9",
                                                         "#0072b2", "#d55e00", "#cc79a7"}));
    // The note's count, 3, is the number of seeds found in the input.
    EXPECT_TRUE(Looks.Texts.contains(
        QString::fromUtf8("Linien: Median von 3 Läufen, Bänder: 1. bis 3. Quartil")))
        << Looks.Texts.join(u'|').toStdString();

    // One seed of the same: the figure as ever, without bands or note.
    const TRunResult One = PlotInProcess({"-o", Dir / "one.svg"}, CsvText(SomeRows));
    // Without this status check, the looks read below could come from a missing file.
    ASSERT_EQ(One.Status, 0) << One.Err;
    const TSvgLooks OneLooks = ReadLooks(ReadFile(Dir / "one.svg"));
    // A single seed has no spread to show: not one translucent fill.
    EXPECT_TRUE(OneLooks.TranslucentFills.empty());
    for (const QString& Text : OneLooks.Texts)
        EXPECT_FALSE(Text.contains(u"Median")) << Text.toStdString();
}

// Three seeds of 30 rows each, for the figure of one combination.
std::vector<TStatisticsRow> ThreeSeeds() {
    // Seeds 1 to 3, thirty rows each at ticks 0 to 2900, each seed's rows together and in rising
    // ticks as the reader requires.
    std::vector<TStatisticsRow> Rows;
    for (std::uint32_t Seed = 1; Seed <= 3; ++Seed)
        for (std::uint64_t I = 0; I < 30; ++I)
            Rows.push_back(WithSeed(
                MakeRow(I * 100, 20 + int(Seed * 2 + I % 7), int(I % 4), 10 + double(Seed)), Seed));
    return Rows;
}

// Bytes of a figure file with a PDF's creation date (to the second) blanked out.
std::string WithoutDate(std::string Bytes) {
    // Only the first creation date is blanked: every character after "(D:" up to the closing ")"
    // becomes '0', so two renders made at different seconds compare equal; SVG and PNG bytes have
    // no such text and pass unchanged.
    const std::string Date = "/CreationDate (D:";
    if (const std::size_t At = Bytes.find(Date); At != std::string::npos)
        for (std::size_t I = At + Date.size(); I < Bytes.size() && Bytes[I] != ')'; ++I)
            Bytes[I] = '0';
    return Bytes;
}

struct TOneCombination {
    const char* Name;
    std::string Csv;
};

void PrintTo(const TOneCombination& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class OneCombination : public testing::TestWithParam<TOneCombination> {};

// Whatever its condition columns, the rows of one combination give the history figure, byte
// for byte, in every format.
TEST_P(OneCombination, DrawsTheFigureOfTheRowsWithoutConditions) {
    // The expected figure comes from the rows without any conditions, whatever condition columns
    // the case's CSV holds.
    const std::vector<TStatisticsRow> Rows = ThreeSeeds();
    TScratchDir Dir;
    // All three formats in one directory; SCOPED_TRACE names the format in any failure.
    for (const char* File : {"out.svg", "out.png", "out.pdf"}) {
        SCOPED_TRACE(File);
        const TRunResult Result = PlotInProcess({"-o", Dir / File}, GetParam().Csv);
        ASSERT_EQ(Result.Status, 0) << Result.Err;
        // The dereference relies on all three names having an extension that ChartFormatForPath
        // knows.
        EXPECT_TRUE(WithoutDate(ReadFile(Dir / File)) ==
                    WithoutDate(ChartFileBytes(Rows, *ChartFormatForPath(File))));
    }
}

// ThreeSeeds' rows, each under the conditions that Make gives its index.
template <typename TMake> std::string UnderConditions(TMake Make) {
    // Make gets each row's index, 0 to 89, and returns that row's conditions.
    const std::vector<TStatisticsRow> Rows = ThreeSeeds();
    std::vector<TConditions> Conditions;
    for (std::size_t I = 0; I < Rows.size(); ++I)
        Conditions.push_back(Make(I));
    return CsvText(Rows, Conditions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneCombination,
    testing::Values(TOneCombination{"WithoutConditionColumns", CsvText(ThreeSeeds())},
                    TOneCombination{"UnderOneSetOfConditions", UnderConditions([](std::size_t) {
                                        // The same conditions on every row, so all the runs form
                                        // one combination.
                                        TConditions C;
                                        C.GardenRadius = 20;
                                        C.MutationStep = 0;
                                        return C;
                                    })},
                    // the same change in every run, after its row of tick 1500
                    TOneCombination{"WithAChangeDuringEachRun", UnderConditions([](std::size_t I) {
                                        TConditions C;
                                        // I % 30 is the row's index within its seed's run: indices
                                        // 16 to 29, ticks 1600 to 2900, get 10, earlier ones keep
                                        // FoodEnergy; as every run changes the same way, they
                                        // still form one combination.
                                        C.FoodEnergy = I % 30 > 15 ? 10 : FoodEnergy;
                                        return C;
                                    })}),
    [](const testing::TestParamInfo<TOneCombination>& Info) {
        // The case's Name becomes the test name.
        return std::string(Info.param.Name);
    });

// Three garden radii give three combinations, each drawn in its own column with its own title and
// note.
TEST(PlotProgram, DrawsEachCombinationInAColumnOfItsOwn) {
    // ThreeSeeds' runs under the garden radii 20, 49 and 80, by seed as a sweep writes them.
    std::vector<TStatisticsRow> Rows;
    std::vector<TConditions> Conditions;
    const std::vector<TStatisticsRow> Seeds = ThreeSeeds();
    // Seed outermost, then radius, then that seed's rows, so each of the nine runs of 30 rows
    // stays together as the reader requires.
    for (std::uint32_t Seed = 1; Seed <= 3; ++Seed)
        for (const int Radius : {20, 49, 80})
            for (const TStatisticsRow& Row : Seeds)
                if (Row.Seed == Seed) {
                    Rows.push_back(Row);
                    // All thirty rows of a run get that run's radius.
                    Conditions.emplace_back().GardenRadius = Radius;
                }
    TScratchDir Dir;
    const TRunResult Result = PlotInProcess({"-o", Dir / "radii.svg"}, CsvText(Rows, Conditions));
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    const std::string Svg = ReadFile(Dir / "radii.svg");
    // Three columns make the figure 1476 units wide, at the same height of 900 as a
    // one-combination figure.
    EXPECT_NE(Svg.find("viewBox=\"0 0 1476 900\""), std::string::npos);
    const TSvgLooks Looks = ReadLooks(Svg);
    // Each column is titled exactly once by its radius.
    for (const char* Name : {"garden-radius 20", "garden-radius 49", "garden-radius 80"})
        EXPECT_EQ(Looks.Texts.count(QString::fromUtf8(Name)), 1) << Name;
    // every column of three seeds
    EXPECT_EQ(Looks.Texts.count(
                  QString::fromUtf8("Linien: Median von 3 Läufen, Bänder: 1. bis 3. Quartil")),
              3);
}

} // namespace
} // namespace wimmelfeld::plot::test

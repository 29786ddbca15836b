// The built programs end to end: the runner's CSV read back row for row, and the runner piped
// into the plotter through a shell, as the help text shows.
#include "ChartFile.h"
#include "PlotTestSupport.h"
#include "RunnerTestSupport.h"
#include "StatisticsCsv.h"
#include "StatisticsReader.h"

#include <QImage>

#include <gtest/gtest.h>

namespace wimmelfeld::plot::test {
namespace {

using runner::test::ReadFile;
using runner::test::TScratchDir;

const std::string Runner = ShellQuote(WIMMELFELD_RUN_BINARY);
const std::string Plotter = ShellQuote(WIMMELFELD_PLOT_BINARY);

TEST(Pipe, TheRunnersRowsReadBackTickForTick) {
    const TRunResult Csv = RunShell(Runner + " --seed 7 --ticks 30000 --every 100");
    ASSERT_EQ(Csv.Status, 0) << Csv.Err;
    const TReadResult Read = ReadStatistics(Csv.Out);
    ASSERT_FALSE(Read.Error) << Read.Error->Line << ": " << Read.Error->Reason;
    ASSERT_EQ(Read.Rows.size(), 301u);
    for (std::size_t I = 0; I < Read.Rows.size(); ++I) {
        EXPECT_EQ(Read.Rows[I].Seed, 7u);
        EXPECT_EQ(Read.Rows[I].Tick, I * 100);
    }
}

TEST(Pipe, RunnerIntoPlotterWritesTheFigureOfTheRun) {
    TScratchDir Dir;
    const std::string Png = Dir / "seed7.png";
    const std::string Args = " --seed 7 --ticks 30000 --every 100";
    const TRunResult Piped = RunShell(Runner + Args + " | " + Plotter + " -o " + ShellQuote(Png));
    ASSERT_EQ(Piped.Status, 0) << Piped.Err;
    EXPECT_EQ(Piped.Err, ""); // not even a notice of Qt's
    EXPECT_EQ(Piped.Out, "");
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"seed7.png"});

    // The very figure that the rows give in-process: the same seed, the same bytes.
    const TReadResult Read = ReadStatistics(RunShell(Runner + Args).Out);
    ASSERT_FALSE(Read.Error);
    const std::string Bytes = ReadFile(Png);
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(Bytes), "PNG").size(), QSize(1000, 900));
    const std::vector<TStatisticsRow> Rows(Read.Rows.begin(), Read.Rows.end());
    EXPECT_TRUE(Bytes == ChartFileBytes(Rows, TChartFormat::Png));
}

TEST(Pipe, RunsOfSeveralSeedsOneAfterTheOtherMakeOneFigure) {
    TScratchDir Dir;
    const std::string Svg = Dir / "seeds.svg";
    std::string Runs;
    for (const char* Seed : {"1", "2", "3"})
        Runs += Runner + " --seed " + Seed + " --ticks 5000 --every 100; ";
    const TRunResult Csv = RunShell(Runs);
    ASSERT_EQ(Csv.Status, 0) << Csv.Err;
    const TReadResult Read = ReadStatistics(Csv.Out);
    ASSERT_FALSE(Read.Error) << Read.Error->Line << ": " << Read.Error->Reason;
    ASSERT_EQ(Read.Rows.size(), 3 * 51u);
    EXPECT_EQ(Read.Rows[51].Seed, 2u);

    const TRunResult Piped = RunShell("{ " + Runs + "} | " + Plotter + " -o " + ShellQuote(Svg));
    ASSERT_EQ(Piped.Status, 0) << Piped.Err;
    EXPECT_EQ(Piped.Err, "");
    EXPECT_NE(ReadFile(Svg).find("Median von 3 L"), std::string::npos);
}

// The runner's CSV passed through pandas, as a user's script would: read and written again
// (its empty cells as floating point, mrca_tick "262562.0"), and written as R's write.csv
// writes (NA in empty cells, the header's names quoted). The plotter draws the same figure,
// byte for byte. Skipped where python3-pandas is not installed (scripts/setup-debian installs
// it).
struct TPandasCase {
    const char* Name;
    const char* Write; // how the frame df goes out to sys.stdout
};

class PandasRoundTrip : public testing::TestWithParam<TPandasCase> {};

TEST_P(PandasRoundTrip, GivesTheSameFigure) {
    // Debian's python3, whose modules python3-pandas installs, not another one on the PATH.
    const std::string Python = "/usr/bin/python3";
    if (RunShell(Python + " -c 'import pandas' 2>/dev/null").Status != 0)
        GTEST_SKIP() << "python3-pandas is not installed";
    TScratchDir Dir;
    const std::string Csv = ShellQuote(Dir / "rows.csv"), Passed = ShellQuote(Dir / "passed.csv");
    // Seeds with and without a common ancestor yet, and some empty gardens: empty cells.
    ASSERT_EQ(RunShell(Runner +
                       " --seeds 1-3 --ticks 20000 --every 500 --vary garden-radius=20,60"
                       " > " +
                       Csv)
                  .Status,
              0);
    const std::string Script =
        std::string("import csv, sys, pandas; df = pandas.read_csv(sys.stdin); ") +
        GetParam().Write;
    const TRunResult Through =
        RunShell(Python + " -c " + ShellQuote(Script) + " < " + Csv + " > " + Passed);
    ASSERT_EQ(Through.Status, 0) << Through.Err;
    const std::string Text = ReadFile(Dir / "passed.csv");
    EXPECT_NE(Text, ReadFile(Dir / "rows.csv")) << "pandas changed nothing: the test shows nothing";
    const TRunResult Original = RunShell(Plotter + " -o " + ShellQuote(Dir / "a.png") + " " + Csv);
    ASSERT_EQ(Original.Status, 0) << Original.Err;
    const TRunResult Again = RunShell(Plotter + " -o " + ShellQuote(Dir / "b.png") + " " + Passed);
    ASSERT_EQ(Again.Status, 0) << Again.Err;
    EXPECT_EQ(Again.Err, "");
    EXPECT_TRUE(ReadFile(Dir / "a.png") == ReadFile(Dir / "b.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PandasRoundTrip,
    testing::Values(TPandasCase{"AsPandasWrites", "df.to_csv(sys.stdout, index=False)"},
                    TPandasCase{"AsRWrites", "df.to_csv(sys.stdout, index=False, na_rep='NA', "
                                             "quoting=csv.QUOTE_NONNUMERIC)"}),
    [](const testing::TestParamInfo<TPandasCase>& Info) { return std::string(Info.param.Name); });

TEST(Pipe, BadInputStopsThePlotterWithStatus2) {
    TScratchDir Dir;
    const TRunResult Result =
        RunShell("printf 'x,y\\n' | " + Plotter + " -o " + ShellQuote(Dir / "a.svg"));
    EXPECT_EQ(Result.Status, 2);
    EXPECT_TRUE(Result.Err.starts_with("wimmelfeld-plot: standard input, line 1: not the "))
        << Result.Err;
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}

// More rows than the memory the system grants end in one line and status 1, not in an abort.
// 4 million rows of an empty world, 51 bytes each in the CSV and 104 in memory (416 MB), under
// a limit of 400 MB of address space, which the program needs well under half of to start.
// AddressSanitizer reserves terabytes of address space, and reports rather than throws.
#ifndef WIMMELFELD_SANITIZED
TEST(Pipe, RowsBeyondTheMemoryGrantedEndInAMessage) {
    TScratchDir Dir;
    const std::string Rows = "awk 'BEGIN { print \"" + std::string(StatisticsHeader) +
                             "\"; for (t = 0; t < 4000000; t++) print \"1,\" t \",0,0,0" +
                             std::string(35, ',') + "\" }'";
    const TRunResult Result = RunShell("ulimit -v 400000 && " + Rows + " | " + Plotter + " -o " +
                                       ShellQuote(Dir / "a.svg"));
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "wimmelfeld-plot: out of memory: the rows do not fit (let "
                          "wimmelfeld-run write fewer rows, with a larger --every)\n");
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}
#endif

} // namespace
} // namespace wimmelfeld::plot::test

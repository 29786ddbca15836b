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
// 5 million rows of an empty world, 51 bytes each in the CSV and 104 in memory (520 MB), under
// a limit of 400 MB of address space, which the program needs well under half of to start.
// AddressSanitizer reserves terabytes of address space, and reports rather than throws.
#ifndef WIMMELFELD_SANITIZED
TEST(Pipe, RowsBeyondTheMemoryGrantedEndInAMessage) {
    TScratchDir Dir;
    const std::string Rows = "awk 'BEGIN { print \"" + std::string(StatisticsHeader) +
                             "\"; for (t = 0; t < 5000000; t++) print \"1,\" t \",0,0,0" +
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

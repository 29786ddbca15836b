// Whole runs: the row schedule, rows and files against a world stepped alongside, the same
// bytes for the same seed, the clock's seed, and failures to write.
#include "BeastTableCsv.h"
#include "RunnerTestSupport.h"
#include "StatisticsCsv.h"
#include "World.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <ostream>

namespace wimmelfeld::runner::test {
namespace {

// Written out in full rather than taken from StatisticsHeader, so renamed, dropped or reordered
// columns fail RowSchedule; it names 40 columns, the count each row is checked against below.
const std::string Header =
    "seed,tick,population,in_garden,generation_max,generation_mean,energy_mean,"
    "turn1,turn2,turn3,turn4,turn5,turn6,"
    "garden_turn1,garden_turn2,garden_turn3,garden_turn4,garden_turn5,garden_turn6,"
    "field_turn1,field_turn2,field_turn3,field_turn4,field_turn5,field_turn6,"
    "garden_habit1,garden_habit2,garden_habit3,garden_habit4,garden_habit5,garden_habit6,"
    "field_habit1,field_habit2,field_habit3,field_habit4,field_habit5,field_habit6,"
    "garden_angle,field_angle,mrca_tick";

// One schedule: Ticks and Every go to --ticks and --every, and RowTicks is the tick column
// expected in order. For 10 every 3 that is 0, 3, 6, 9, 10: tick 0, each multiple of Every, then
// the last tick. For 9 every 3 the last tick is already a multiple, so 9 appears once.
struct TSchedule {
    std::uint64_t Ticks;
    std::uint64_t Every;
    std::vector<std::uint64_t> RowTicks;
};

// Names the case in gtest's output by its two numbers.
void PrintTo(const TSchedule& Case, std::ostream* Stream) {
    *Stream << "ticks " << Case.Ticks << " every " << Case.Every;
}

class RowSchedule : public testing::TestWithParam<TSchedule> {};

TEST_P(RowSchedule, RowsAfterTheNewWorldEveryNthAndTheLastTickOnce) {
    const TSchedule& Case = GetParam();
    // In-process run with seed 3, so every row's first column must read "3".
    const TRunResult Result = RunInProcess({"--seed", "3", "--ticks", std::to_string(Case.Ticks),
                                            "--every", std::to_string(Case.Every)});
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    ASSERT_FALSE(Result.Out.empty());
    EXPECT_EQ(Result.Out.back(), '\n');
    // Neither a progress bar's carriage return nor CRLF line ends may reach stdout.
    EXPECT_EQ(Result.Out.find('\r'), std::string::npos); // LF line ends only

    // Lines drops nothing but the final LF, so Rows is the header plus one entry per data row.
    const std::vector<std::string> Rows = Lines(Result.Out);
    ASSERT_GE(Rows.size(), 1u);
    EXPECT_EQ(Rows[0], Header);
    std::vector<std::uint64_t> Ticks;
    for (std::size_t I = 1; I < Rows.size(); ++I) {
        const std::vector<std::string> Columns = Fields(Rows[I]);
        // A row with more or fewer fields than the header's 40 is reported with its text.
        ASSERT_EQ(Columns.size(), 40u) << Rows[I];
        EXPECT_EQ(Columns[0], "3") << Rows[I];
        Ticks.push_back(std::stoull(Columns[1]));
    }
    // The whole list is compared, so a missing, extra, repeated or misordered row fails alike.
    EXPECT_EQ(Ticks, Case.RowTicks);
}

// Ticks 0 gives only the row of the new world; an Every beyond Ticks, as 5 every 10, gives tick 0
// and the last tick.
INSTANTIATE_TEST_SUITE_P(Cases, RowSchedule,
                         testing::Values(TSchedule{0, 1000, {0}}, TSchedule{0, 1, {0}},
                                         TSchedule{1, 1, {0, 1}}, TSchedule{3, 1, {0, 1, 2, 3}},
                                         TSchedule{10, 3, {0, 3, 6, 9, 10}},
                                         TSchedule{9, 3, {0, 3, 6, 9}}, TSchedule{5, 10, {0, 5}},
                                         TSchedule{3000, 1000, {0, 1000, 2000, 3000}},
                                         TSchedule{2500, 1000, {0, 1000, 2000, 2500}}));

// The zero defaults are what a file that cannot be opened or decoded leaves, and a Width of 0
// fails the size assertions that follow.
struct TDecodedPng {
    png_uint_32 Width = 0, Height = 0;
    int BitDepth = 0, ColorType = 0, Interlace = 0;
    std::vector<png_byte> Pixels; // rows of bytes as stored
};

// Decodes the PNG at Path with no libpng transformations, so Pixels holds rows exactly as stored:
// 3 bytes per pixel for 8-bit RGB.
TDecodedPng ReadPng(const std::string& Path) {
    TDecodedPng Result;
    std::FILE* File = std::fopen(Path.c_str(), "rb");
    if (!File)
        return Result;
    png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = png_create_info_struct(Png);
    // libpng longjmps back here on any error in the reads below; the structures and file are
    // released and the failure is recorded before an empty result returns.
    if (setjmp(png_jmpbuf(Png))) {
        png_destroy_read_struct(&Png, &Info, nullptr);
        std::fclose(File);
        ADD_FAILURE() << "libpng cannot read " << Path;
        return TDecodedPng{};
    }
    png_init_io(Png, File);
    png_read_info(Png, Info);
    png_get_IHDR(Png, Info, &Result.Width, &Result.Height, &Result.BitDepth, &Result.ColorType,
                 &Result.Interlace, nullptr, nullptr);
    // Pixels holds the Height rows back to back, and Rows points into it, so png_read_image fills
    // Pixels directly.
    const std::size_t RowBytes = png_get_rowbytes(Png, Info);
    Result.Pixels.resize(RowBytes * Result.Height);
    std::vector<png_bytep> Rows(Result.Height);
    for (png_uint_32 Y = 0; Y < Result.Height; ++Y)
        Rows[Y] = Result.Pixels.data() + Y * RowBytes;
    png_read_image(Png, Rows.data());
    // Reading to the end makes damage after the image data fail too, through the jump above.
    png_read_end(Png, nullptr);
    png_destroy_read_struct(&Png, &Info, nullptr);
    std::fclose(File);
    return Result;
}

// The program's rows, table and picture must describe the world that TWorld(seed), NewWorld
// and the ticks give, at the ticks the rows name: a row taken one tick early or late, a seed
// not passed on, or a picture with its channels or rows in another order shows here.
TEST(RunOfTheProgram, DescribesTheWorldSteppedAlongside) {
    TScratchDir Dir;
    // The built program runs as a child, and its table and picture land in the scratch directory.
    const TRunResult Result = RunBinary({"--seed", "11", "--ticks", "1500", "--every", "500",
                                         "--table", Dir / "t.csv", "--picture", Dir / "p.png"});
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");

    // Seed 11, NewWorld, and the tick-0 row measured before any step, as the program's first row.
    TWorld World(11);
    World.NewWorld();
    std::string Expected = Header + "\n" + StatisticsRow(11, 0, MeasureWorld(World));
    // One step per tick and a row at each multiple of 500. 1500 is one, so the last tick gives no
    // second row. The rows are joined with no separator, so each StatisticsRow carries its own
    // line end.
    for (int Tick = 1; Tick <= 1500; ++Tick) {
        World.StepWorld();
        if (Tick % 500 == 0)
            Expected += StatisticsRow(11, std::uint64_t(Tick), MeasureWorld(World));
    }
    EXPECT_EQ(Result.Out, Expected);
    // The table describes the world after its last step, the same World the loop left.
    EXPECT_EQ(ReadFile(Dir / "t.csv"), BeastTableCsv(World.Beasts));

    const TDecodedPng Picture = ReadPng(Dir / "p.png");
    ASSERT_EQ(Picture.Width, png_uint_32(FieldWidth));
    ASSERT_EQ(Picture.Height, png_uint_32(FieldHeight));
    EXPECT_EQ(Picture.BitDepth, 8);
    EXPECT_EQ(Picture.ColorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(Picture.Interlace, PNG_INTERLACE_NONE);
    // 3 bytes per pixel with no row padding: FieldWidth times FieldHeight times 3.
    ASSERT_EQ(Picture.Pixels.size(), std::size_t(FieldWidth) * FieldHeight * 3);
    int Wrong = 0;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            // Row-major: pixel (X, Y) starts at (Y times FieldWidth plus X) times 3.
            const png_byte* P = &Picture.Pixels[(std::size_t(Y) * FieldWidth + X) * 3];
            const TColor C = World.Picture.Pixel(X, Y);
            // Red, green, blue in that order; swapped channels or flipped rows fail here.
            if (P[0] != RedOf(C) || P[1] != GreenOf(C) || P[2] != BlueOf(C))
                if (++Wrong <= 5)
                    ADD_FAILURE() << "pixel (" << X << ", " << Y << ")";
        }
    EXPECT_EQ(Wrong, 0);
}

TEST(RunOfTheProgram, GivesTheSameBytesForTheSameSeed) {
    TScratchDir Dir;
    // Each run writes files under its own Name, so the three runs leave separate files to compare.
    const auto Run = [&Dir](const std::string& Seed, const std::string& Name) {
        return RunBinary({"--seed", Seed, "--ticks", "3000", "--table", Dir / (Name + ".csv"),
                          "--picture", Dir / (Name + ".png")});
    };
    const TRunResult First = Run("7", "first");
    const TRunResult Second = Run("7", "second");
    const TRunResult Other = Run("8", "other");
    ASSERT_EQ(First.Status, 0) << First.Err;
    ASSERT_EQ(Second.Status, 0) << Second.Err;
    ASSERT_EQ(Other.Status, 0) << Other.Err;
    EXPECT_EQ(First.Out, Second.Out);
    EXPECT_EQ(ReadFile(Dir / "first.csv"), ReadFile(Dir / "second.csv"));
    EXPECT_EQ(ReadFile(Dir / "first.png"), ReadFile(Dir / "second.png"));
    // Two empty pictures would compare equal, so the first must hold bytes.
    EXPECT_FALSE(ReadFile(Dir / "first.png").empty());
    // Another seed must make another run, or the comparison above proves nothing.
    EXPECT_NE(Lines(First.Out).back().substr(2), Lines(Other.Out).back().substr(2));
    EXPECT_NE(ReadFile(Dir / "first.png"), ReadFile(Dir / "other.png"));
}

// Without --seed every row shows the seed the clock gave, and that seed repeats the run.
TEST(RunOfTheProgram, ShowsTheClockSeedSoTheRunCanBeRepeated) {
    // No --seed: 20 ticks every 5 give the header and rows at 0, 5, 10, 15 and 20, six lines.
    const TRunResult Free = RunBinary({"--ticks", "20", "--every", "5"});
    ASSERT_EQ(Free.Status, 0) << Free.Err;
    const std::vector<std::string> Rows = Lines(Free.Out);
    ASSERT_EQ(Rows.size(), 6u);
    // The seed the clock gave, read from the first data row.
    const std::string Seed = Fields(Rows[1])[0];
    for (std::size_t I = 1; I < Rows.size(); ++I)
        EXPECT_EQ(Fields(Rows[I])[0], Seed);
    const TRunResult Again = RunBinary({"--seed", Seed, "--ticks", "20", "--every", "5"});
    // The same seed given explicitly must reproduce every byte of stdout.
    EXPECT_EQ(Again.Out, Free.Out);
}

// One write that must fail before the run: Path is the one the message names, and Reason the
// system's text for the failure.
struct TUnwritable {
    std::string Label;
    // Arguments with "@" standing for the scratch directory.
    std::vector<std::string> Args;
    std::string Path; // the path the message must name, "@" as above
    std::string Reason;
};

void PrintTo(const TUnwritable& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class UnwritableFile : public testing::TestWithParam<TUnwritable> {};

// Exit status 1, the path and the system's reason, and nothing left in the directory: the
// check comes before the run, so not even the header or the other file is written.
TEST_P(UnwritableFile, ExitOneNamingPathAndReasonLeavingNothing) {
    const TUnwritable& Case = GetParam();
    TScratchDir Dir;
    // The directory a picture is pointed at in PictureOnADirectory; it must stay there and stay
    // empty.
    std::filesystem::create_directory(Dir.Path() / "existing-dir");
    // Replaces only the first "@" in Text with the scratch directory's path.
    const auto Place = [&Dir](std::string Text) {
        if (const auto At = Text.find('@'); At != std::string::npos)
            Text.replace(At, 1, Dir.Path().string());
        return Text;
    };
    std::vector<std::string> Args{"--seed", "1", "--ticks", "10"};
    for (const std::string& A : Case.Args)
        Args.push_back(Place(A));
    const TRunResult Result = RunBinary(Args);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err,
              "wimmelfeld-run: cannot write '" + Place(Case.Path) + "': " + Case.Reason + "\n");
    EXPECT_EQ(Result.Out, "");
    // Only existing-dir remains: neither the named files nor, in GoodTableBadPicture, the writable
    // t.csv was created.
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"existing-dir"});
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path() / "existing-dir"));
}

// GoodTableBadPicture gives a writable table and an unwritable picture; the message names the
// picture, and the table is not written either.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableFile,
    testing::Values(TUnwritable{"TableInMissingDirectory",
                                {"--table", "@/missing/t.csv"},
                                "@/missing/t.csv",
                                "No such file or directory"},
                    TUnwritable{"PictureInMissingDirectory",
                                {"--picture", "@/missing/p.png"},
                                "@/missing/p.png",
                                "No such file or directory"},
                    TUnwritable{"PictureOnADirectory",
                                {"--picture", "@/existing-dir"},
                                "@/existing-dir",
                                "Is a directory"},
                    TUnwritable{"GoodTableBadPicture",
                                {"--table", "@/t.csv", "--picture", "@/missing/p.png"},
                                "@/missing/p.png",
                                "No such file or directory"}),
    [](const testing::TestParamInfo<TUnwritable>& Info) { return Info.param.Label; });

TEST(RunOfTheProgram, ReportsAStdoutThatCannotBeWritten) {
    // Writes to /dev/full fail with ENOSPC, which the message must report. Stdout goes there
    // rather than to a capture file, so Result.Out stays empty.
    const TRunResult Result = RunBinary({"--seed", "1", "--ticks", "0"}, "/dev/full");
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err,
              "wimmelfeld-run: cannot write standard output: No space left on device\n");
}

} // namespace
} // namespace wimmelfeld::runner::test

// Films read back as a player reads them: codec, size, frame count and colours for both
// formats, the same bytes for the same frames, and nothing left behind by a film that fails
// or is abandoned.
#include "FilmWriter.h"
#include "DecodedFilm.h"
#include "FileTestSupport.h"
#include "Run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include <sys/resource.h>

namespace wimmelfeld::test {
namespace {

using TFrame = std::vector<std::uint32_t>;

// Four quadrants of known colours: ground, food, a beast's yellow and pure red (which tells a
// red-blue swap from the right order).
TFrame QuadrantFrame() {
    TFrame Frame(std::size_t(FieldWidth) * FieldHeight);
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            const bool Right = X >= FieldWidth / 2, Lower = Y >= FieldHeight / 2;
            const TColor Colour =
                !Lower ? (Right ? FoodColor : FieldColor) : (Right ? RGB(255, 0, 0) : BeastColor);
            Frame[std::size_t(Y) * FieldWidth + X] = NativeOf(Colour);
        }
    return Frame;
}

// The quadrant frame, then Ticks frames of a run of seed 7, one after each tick.
std::vector<TFrame> Frames(int Ticks) {
    std::vector<TFrame> Result{QuadrantFrame()};
    TRun Run(7);
    Run.NewWorld();
    for (int I = 0; I < Ticks; ++I) {
        Run.Step();
        const TNativePixel* Raster = Run.World().Picture.NativeData();
        Result.emplace_back(Raster, Raster + std::size_t(FieldWidth) * FieldHeight);
    }
    return Result;
}

std::optional<TFilmError> WriteFilm(const std::string& Path, const std::vector<TFrame>& Frames) {
    TFilmWriter Writer;
    if (auto Fault = Writer.Open(Path))
        return Fault;
    for (const TFrame& Frame : Frames)
        if (auto Fault = Writer.Add(Frame))
            return Fault;
    return Writer.Finish();
}

struct TFormatCase {
    std::string Name; // of the film in the scratch directory
    std::string Codec;
};

void PrintTo(const TFormatCase& Case, std::ostream* Stream) {
    *Stream << Case.Name;
}

class FilmFormat : public testing::TestWithParam<TFormatCase> {};

// The colours as BT.709 in limited range: Y, Cb, Cr of the quadrants' centres, worked out by
// hand from the RGB values, within what a lossy codec may change in a flat area.
TEST_P(FilmFormat, DecodesToItsFramesInTheirColours) {
    TScratchDir Dir;
    const std::string Path = Dir / GetParam().Name;
    const std::vector<TFrame> Written = Frames(44);
    ASSERT_EQ(WriteFilm(Path, Written), std::nullopt);
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{GetParam().Name});

    const TDecodedFilm Film = DecodeFilm(Path);
    ASSERT_EQ(Film.Error, "");
    EXPECT_EQ(Film.Codec, GetParam().Codec);
    EXPECT_EQ(Film.PixelFormat, "yuv420p");
    EXPECT_EQ(Film.Width, FieldWidth);
    EXPECT_EQ(Film.Height, FieldHeight);
    // A WebM counts time in whole milliseconds, so a short one's rate is estimated from 33 and
    // 34 ms steps.
    EXPECT_NEAR(Film.FramesPerSecond, 30.0, 1.0);
    ASSERT_EQ(Film.Frames.size(), Written.size());

    struct TExpected {
        int X, Y, Luma, Blue, Red;
    };
    const TExpected Quadrants[] = {
        {200, 150, 67, 142, 119},  // FieldColor 44, 61, 88
        {600, 150, 126, 128, 128}, // FoodColor 128, 128, 128
        {200, 450, 219, 16, 138},  // BeastColor 255, 255, 0
        {600, 450, 63, 102, 240},  // red 255, 0, 0
    };
    for (const TExpected& Q : Quadrants) {
        SCOPED_TRACE("at " + std::to_string(Q.X) + ", " + std::to_string(Q.Y));
        EXPECT_NEAR(Film.Luma(0, Q.X, Q.Y), Q.Luma, 2);
        EXPECT_NEAR(Film.Blue(0, Q.X, Q.Y), Q.Blue, 2);
        EXPECT_NEAR(Film.Red(0, Q.X, Q.Y), Q.Red, 2);
    }
    // The run's frames differ from one another (the beasts move), so none was dropped or
    // repeated in place of another.
    EXPECT_NE(Film.Frames[1], Film.Frames[44]);
}

// The same frames give the same file, so a film made from a seed can be checked by its bytes.
TEST_P(FilmFormat, GivesTheSameBytesForTheSameFrames) {
    TScratchDir Dir;
    const std::vector<TFrame> Written = Frames(20);
    ASSERT_EQ(WriteFilm(Dir / ("a-" + GetParam().Name), Written), std::nullopt);
    ASSERT_EQ(WriteFilm(Dir / ("b-" + GetParam().Name), Written), std::nullopt);
    const std::string A = ReadFile(Dir / ("a-" + GetParam().Name));
    EXPECT_GT(A.size(), 1000u);
    EXPECT_TRUE(A == ReadFile(Dir / ("b-" + GetParam().Name)));
}

// A write past the file size limit (a full disk, as the process sees it): the film fails
// naming its path and the system's reason, and nothing is left in the directory.
TEST_P(FilmFormat, FailingOnAFullDiskLeavesNothing) {
    TScratchDir Dir;
    const std::string Path = Dir / GetParam().Name;
    const std::vector<TFrame> Written = Frames(60);
    rlimit Old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Old;
    Small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    const std::optional<TFilmError> Fault = WriteFilm(Path, Written);
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);
    ASSERT_NE(Fault, std::nullopt);
    EXPECT_EQ(Fault->Message(), "cannot write '" + Path + "': File too large");
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, FilmFormat,
                         // The extension's case, as FilmFormatForPath allows it, once through.
                         testing::Values(TFormatCase{"film.mp4", "h264"},
                                         TFormatCase{"Film.WebM", "vp9"}),
                         [](const testing::TestParamInfo<TFormatCase>& Info) {
                             std::string Name = Info.param.Name;
                             Name[Name.find('.')] = '_';
                             return Name;
                         });

TEST(FilmFormatForPath, KnowsTheTwoExtensionsInAnyCase) {
    struct TCase {
        std::string Path;
        std::optional<TFilmFormat> Format;
    };
    const TCase Cases[] = {
        {"a.mp4", TFilmFormat::Mp4},       {"dir/a.Mp4", TFilmFormat::Mp4},
        {"a.webm", TFilmFormat::WebM},     {"a.WEBM", TFilmFormat::WebM},
        {"a.mp4.webm", TFilmFormat::WebM}, {".mp4", std::nullopt},
        {"dir/.webm", std::nullopt},       {"a.mp4/", std::nullopt},
        {"a.mkv", std::nullopt},           {"amp4", std::nullopt},
        {"a.mp4x", std::nullopt},          {"", std::nullopt},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(FilmFormatForPath(Case.Path), Case.Format) << Case.Path;
}

struct TRefusedFilm {
    std::string Label;
    std::string Path; // "@" stands for the scratch directory
    std::string Reason;
};

void PrintTo(const TRefusedFilm& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class RefusedFilm : public testing::TestWithParam<TRefusedFilm> {};

TEST_P(RefusedFilm, NamesThePathAndTheReasonAndLeavesNothing) {
    TScratchDir Dir;
    std::filesystem::create_directory(Dir.Path() / "dir.mp4");
    std::filesystem::create_symlink("/dev/null", Dir.Path() / "null.mp4");
    std::string Path = GetParam().Path;
    if (const auto At = Path.find('@'); At != std::string::npos)
        Path.replace(At, 1, Dir.Path().string());
    TFilmWriter Writer;
    const std::optional<TFilmError> Fault = Writer.Open(Path);
    ASSERT_NE(Fault, std::nullopt);
    EXPECT_EQ(Fault->Message(), "cannot write '" + Path + "': " + GetParam().Reason);
    EXPECT_FALSE(Writer.Recording());
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"dir.mp4", "null.mp4"}));
    EXPECT_TRUE(std::filesystem::is_empty(Dir.Path() / "dir.mp4"));
}

const std::string OtherExtension = "a film is written as .mp4 or .webm (by the name's extension)";

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFilm,
    testing::Values(TRefusedFilm{"OtherExtension", "@/film.avi", OtherExtension},
                    TRefusedFilm{"NoExtension", "@/film", OtherExtension},
                    TRefusedFilm{"OnlyTheExtension", "@/.mp4", OtherExtension},
                    TRefusedFilm{"MissingDirectory", "@/missing/film.mp4",
                                 "No such file or directory"},
                    TRefusedFilm{"Directory", "@/dir.mp4", "Is a directory"},
                    TRefusedFilm{"LinkToADevice", "@/null.mp4",
                                 "not a regular file (a film is rewritten at its end)"}),
    [](const testing::TestParamInfo<TRefusedFilm>& Info) { return Info.param.Label; });

// While a film is being made only its temporary file is there; abandoned, nothing is.
TEST(AbandonedFilm, LeavesNothing) {
    TScratchDir Dir;
    const std::vector<TFrame> Written = Frames(3);
    {
        TFilmWriter Writer;
        ASSERT_EQ(Writer.Open(Dir / "film.webm"), std::nullopt);
        for (const TFrame& Frame : Written)
            ASSERT_EQ(Writer.Add(Frame), std::nullopt);
        const std::vector<std::string> During = Dir.Entries();
        ASSERT_EQ(During.size(), 1u);
        EXPECT_TRUE(During[0].starts_with(".wimmelfeld-")) << During[0];
    } // destroyed unfinished
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}

} // namespace
} // namespace wimmelfeld::test

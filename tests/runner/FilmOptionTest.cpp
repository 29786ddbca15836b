// --film and --film-every through the built program: the frames a run gives (read back as a
// player reads them), the same film for the same seed, one film per seed of a sweep, and the
// failures that leave nothing behind.
#include "DecodedFilm.h"
#include "RunnerTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <thread>

namespace wimmelfeld::runner::test {
namespace {

namespace fs = std::filesystem;
using wimmelfeld::test::DecodeFilm;
using wimmelfeld::test::TDecodedFilm;

// Text with "@" for the scratch directory.
std::string Placed(std::string Text, const TScratchDir& Dir) {
    if (const auto At = Text.find('@'); At != std::string::npos)
        Text.replace(At, 1, Dir.Path().string());
    return Text;
}

std::vector<std::string> Placed(const std::vector<std::string>& Args, const TScratchDir& Dir) {
    std::vector<std::string> Result;
    for (const std::string& A : Args)
        Result.push_back(Placed(A, Dir));
    return Result;
}

struct TFilmRun {
    std::vector<std::string> Args; // of the run with and without a film
    std::vector<std::string> More; // the film's options after --film FILE
    std::string Film;              // "f.mp4" or "f.webm"
    std::string Codec;
    std::size_t Frames;
};

void PrintTo(const TFilmRun& Case, std::ostream* Stream) {
    for (const std::string& A : Case.Args)
        *Stream << '[' << A << "] ";
}

class FilmRun : public testing::TestWithParam<TFilmRun> {};

// A frame of the first tick and of every N-th after it (not of the last, unless it is one),
// 800 x 600 at 30 a second, and the rows on stdout exactly those of the run without a film.
TEST_P(FilmRun, GivesAFrameOfTheFirstTickAndEveryNth) {
    const TFilmRun& Case = GetParam();
    TScratchDir Dir;
    std::vector<std::string> Args = Case.Args;
    const TRunResult Plain = RunBinary(Args);
    Args.insert(Args.end(), {"--film", Dir / Case.Film});
    Args.insert(Args.end(), Case.More.begin(), Case.More.end());
    const TRunResult Filmed = RunBinary(Args);
    ASSERT_EQ(Filmed.Status, 0) << Filmed.Err;
    EXPECT_EQ(Filmed.Err, "");
    EXPECT_EQ(Filmed.Out, Plain.Out);
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{Case.Film});

    const TDecodedFilm Film = DecodeFilm(Dir / Case.Film);
    ASSERT_EQ(Film.Error, "");
    EXPECT_EQ(Film.Codec, Case.Codec);
    EXPECT_EQ(Film.Width, 800);
    EXPECT_EQ(Film.Height, 600);
    // A WebM counts time in whole milliseconds, so a short one's rate is estimated from 33 and
    // 34 ms steps.
    EXPECT_NEAR(Film.FramesPerSecond, 30.0, 1.0);
    EXPECT_EQ(Film.Frames.size(), Case.Frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilmRun,
    testing::Values(
        TFilmRun{{"--seed", "3", "--ticks", "50"}, {"--film-every", "10"}, "f.mp4", "h264", 6},
        TFilmRun{{"--seed", "3", "--ticks", "45"}, {"--film-every", "10"}, "f.webm", "vp9", 5},
        TFilmRun{{"--seed", "3", "--ticks", "0"}, {}, "f.mp4", "h264", 1},
        // --film-every's default, 1000
        TFilmRun{{"--seed", "3", "--ticks", "2500", "--every", "500"}, {}, "f.webm", "vp9", 3},
        TFilmRun{{"--seed", "8", "--ticks", "12"}, {"--film-every", "1"}, "f.mp4", "h264", 13},
        // the overlays, with trails longer and shorter than the frames' spacing
        TFilmRun{{"--seed", "3", "--ticks", "900"},
                 {"--film-every", "300", "--film-colours", "--film-trails"},
                 "f.webm",
                 "vp9",
                 4},
        TFilmRun{{"--seed", "3", "--ticks", "100"},
                 {"--film-every", "7", "--film-trails"},
                 "f.mp4",
                 "h264",
                 15}));

// Each overlay changes the frames, the same way for the same seed: the colours from the first
// frame on (the seeded beasts' tie in grey, not yellow), the trails once the beasts have moved.
TEST(FilmOverlays, ChangeTheFramesTheSameWayEachRun) {
    TScratchDir Dir;
    const auto Film = [&Dir](const std::string& Name, std::vector<std::string> Overlays) {
        std::vector<std::string> Args{"--seed", "5",        "--ticks",      "600",
                                      "--film", Dir / Name, "--film-every", "300"};
        Args.insert(Args.end(), Overlays.begin(), Overlays.end());
        const TRunResult Result = RunBinary(Args);
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        TDecodedFilm Decoded = DecodeFilm(Dir / Name);
        EXPECT_EQ(Decoded.Error, "");
        EXPECT_EQ(Decoded.Frames.size(), 3u) << Name;
        return Decoded.Frames.size() == 3 ? Decoded.Frames : decltype(Decoded.Frames)(3);
    };
    const auto Plain = Film("plain.mp4", {});
    const auto Colours = Film("colours.mp4", {"--film-colours"});
    const auto Trails = Film("trails.mp4", {"--film-trails"});
    EXPECT_FALSE(Colours[0] == Plain[0]);
    EXPECT_FALSE(Trails[2] == Plain[2]);
    EXPECT_TRUE(Film("again.mp4", {"--film-trails"}) == Trails);
    EXPECT_TRUE(ReadFile(Dir / "again.mp4") == ReadFile(Dir / "trails.mp4"));
}

class FilmFormat : public testing::TestWithParam<std::string> {};

// Two runs of one seed give the same file and the same decoded frames; another seed other
// frames.
TEST_P(FilmFormat, IsTheSameForTheSameSeed) {
    TScratchDir Dir;
    const auto Film = [&Dir](const std::string& Seed, const std::string& Name) {
        const TRunResult Result = RunBinary(
            {"--seed", Seed, "--ticks", "300", "--film-every", "20", "--film", Dir / Name});
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        return DecodeFilm(Dir / Name);
    };
    const TDecodedFilm A = Film("11", "a" + GetParam()), B = Film("11", "b" + GetParam());
    const TDecodedFilm Other = Film("12", "c" + GetParam());
    ASSERT_EQ(A.Error, "");
    EXPECT_EQ(A.Frames.size(), 16u);
    EXPECT_TRUE(A.Frames == B.Frames);
    EXPECT_TRUE(ReadFile(Dir / ("a" + GetParam())) == ReadFile(Dir / ("b" + GetParam())));
    ASSERT_EQ(Other.Frames.size(), A.Frames.size());
    EXPECT_FALSE(A.Frames.back() == Other.Frames.back());
}

INSTANTIATE_TEST_SUITE_P(Cases, FilmFormat, testing::Values(".mp4", ".webm"),
                         [](const testing::TestParamInfo<std::string>& Info) {
                             return Info.param.substr(1);
                         });

// In a sweep each seed gets its film, the one a run of that seed alone makes, whichever
// worker made it.
TEST(FilmOfASweep, IsEachSeedsOwn) {
    TScratchDir Dir;
    const TRunResult Sweep = RunBinary({"--seeds", "1-3", "--jobs", "2", "--ticks", "40",
                                        "--film-every", "10", "--film", Dir / "s-{seed}.mp4"});
    ASSERT_EQ(Sweep.Status, 0) << Sweep.Err;
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"s-1.mp4", "s-2.mp4", "s-3.mp4"}));
    for (const std::string Seed : {"1", "3"}) {
        const TRunResult Alone = RunBinary({"--seed", Seed, "--ticks", "40", "--film-every", "10",
                                            "--film", Dir / ("alone-" + Seed + ".mp4")});
        ASSERT_EQ(Alone.Status, 0) << Alone.Err;
        EXPECT_TRUE(ReadFile(Dir / ("s-" + Seed + ".mp4")) ==
                    ReadFile(Dir / ("alone-" + Seed + ".mp4")))
            << "seed " << Seed;
    }
}

// A loaded world's film starts with the loaded tick; the frames after it keep to the
// multiples of N, as the rows keep to those of --every: from tick 35, ticks 35 and 40.
TEST(FilmOfALoadedWorld, StartsAtItsTick) {
    TScratchDir Dir;
    ASSERT_EQ(RunBinary({"--seed", "4", "--ticks", "35", "--save", Dir / "w.png"}).Status, 0);
    const TRunResult Result = RunBinary(
        {"--load", Dir / "w.png", "--ticks", "6", "--film-every", "10", "--film", Dir / "f.webm"});
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    const TDecodedFilm Film = DecodeFilm(Dir / "f.webm");
    ASSERT_EQ(Film.Error, "");
    EXPECT_EQ(Film.Frames.size(), 2u);
}

struct TFailedFilm {
    std::string Label;
    std::vector<std::string> Args; // "@" stands for the scratch directory
    std::string Message;           // the line on stderr, "@" as above
    rlim_t FileSize = RLIM_INFINITY;
    bool Rows = false; // whether the run's rows are written (a failure during the run)
};

void PrintTo(const TFailedFilm& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class FailedFilm : public testing::TestWithParam<TFailedFilm> {};

// Exit status 1 with the path and the reason, and nothing left in the directory but what the
// test put there. A path refused before the run stops it before its header; a film that fails
// during the run (a full disk) lets the run write its rows.
TEST_P(FailedFilm, ExitsOneNamingThePathAndLeavesNothing) {
    const TFailedFilm& Case = GetParam();
    TScratchDir Dir;
    fs::create_directory(Dir.Path() / "dir.mp4");
    fs::create_symlink("/dev/null", Dir.Path() / "null.webm");
    std::vector<std::string> Args{"--seed", "2", "--ticks", "3000", "--film-every", "10"};
    for (const std::string& A : Placed(Case.Args, Dir))
        Args.push_back(A);
    TChildLimits Limits;
    Limits.FileSize = Case.FileSize;
    const TRunResult Result = RunBinary(Args, {}, Limits);
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, "wimmelfeld-run: " + Placed(Case.Message, Dir) + "\n");
    EXPECT_EQ(Lines(Result.Out).size(), Case.Rows ? 5u : 0u);
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"dir.mp4", "null.webm"}));
    EXPECT_TRUE(fs::is_empty(Dir.Path() / "dir.mp4"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedFilm,
    testing::Values(
        TFailedFilm{"MissingDirectory",
                    {"--film", "@/missing/f.mp4"},
                    "cannot write '@/missing/f.mp4': No such file or directory"},
        TFailedFilm{
            "Directory", {"--film", "@/dir.mp4"}, "cannot write '@/dir.mp4': Is a directory"},
        TFailedFilm{"LinkToADevice",
                    {"--film", "@/null.webm"},
                    "cannot write '@/null.webm': not a regular file (a film is rewritten at its "
                    "end)"},
        TFailedFilm{"FullDisk",
                    {"--film", "@/f.mp4"},
                    "cannot write '@/f.mp4': File too large",
                    64 * 1024,
                    true}),
    [](const testing::TestParamInfo<TFailedFilm>& Info) { return Info.param.Label; });

// A signal during a long film removes its temporary file, and the program ends by it.
TEST(FilmUnderASignal, LeavesNoTemporaryFile) {
    TScratchDir Dir, Capture;
    const pid_t Child = StartBinary(
        {"--seed", "6", "--ticks", "100000000", "--film-every", "1", "--film", Dir / "f.webm"},
        Capture / "stdout", Capture / "stderr", TChildLimits{RLIM_INFINITY, 120});
    bool Begun = false;
    for (int Wait = 0; Wait < 600 && !Begun; ++Wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Begun = !Dir.Entries().empty() && fs::file_size(Dir.Path() / Dir.Entries()[0]) > 0;
    }
    kill(Child, SIGTERM);
    TRunResult Result;
    WaitForChild(Child, Result);
    ASSERT_TRUE(Begun);
    EXPECT_EQ(Result.Signal, SIGTERM) << "exit status " << Result.Status;
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}

} // namespace
} // namespace wimmelfeld::runner::test

// What --table and --picture write to: regular files replaced whole, devices and FIFOs
// written as they are, links followed, names up to the system's limit, one file never named
// twice, failures of the final write reported, and no temporary file left by a signal.
#include "AtomicFile.h"
#include "BeastTableCsv.h"
#include "PhylogenyCsv.h"
#include "PhylogenyNewick.h"
#include "Run.h"
#include "RunnerTestSupport.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wimmelfeld::runner::test {
namespace {

namespace fs = std::filesystem;

constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";

// The beast table of seed 5 after its new world: what "--seed 5 --ticks 0 --table" writes.
std::string TableOfSeed5() {
    TWorld World(5);
    World.NewWorld();
    return BeastTableCsv(World.Beasts);
}

// The tree of seed 5 after its new world: what "--seed 5 --ticks 0 --phylogeny" writes.
std::string TreeOfSeed5(bool Newick) {
    TRun Run(5);
    Run.KeepLineage(true);
    Run.NewWorld();
    return Newick ? PhylogenyNewick(*Run.Lineage(), 0) : PhylogenyCsv(*Run.Lineage());
}

// Replaces every "@" in Text with the scratch directory.
std::string Place(const TScratchDir& Dir, std::string Text) {
    for (auto At = Text.find('@'); At != std::string::npos; At = Text.find('@', At + 1))
        Text.replace(At, 1, Dir.Path().string());
    return Text;
}

std::vector<std::string> Placed(const TScratchDir& Dir, const std::vector<std::string>& Args) {
    std::vector<std::string> Result;
    for (const std::string& A : Args)
        Result.push_back(Place(Dir, A));
    return Result;
}

bool IsCharacterDevice(const std::string& Path) {
    struct stat Status;
    return lstat(Path.c_str(), &Status) == 0 && S_ISCHR(Status.st_mode);
}

const std::string LongName = std::string(251, 'n') + ".csv"; // 255 bytes, NAME_MAX

struct TTarget {
    std::string Label;
    std::function<void(const TScratchDir&)> Prepare;
    std::vector<std::string> Args;    // after "--seed 5 --ticks 0", "@" for the directory
    std::vector<std::string> Entries; // the directory afterwards
    std::function<void(const TScratchDir&, const TRunResult&)> Check;
};

void PrintTo(const TTarget& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class WrittenTarget : public testing::TestWithParam<TTarget> {};

// Exit status 0, the right bytes at the right place, and nothing else left in the directory:
// no temporary file, no replaced link, no file in place of a device.
TEST_P(WrittenTarget, GetsTheBytesAndKeepsItsKind) {
    const TTarget& Case = GetParam();
    TScratchDir Dir;
    if (Case.Prepare)
        Case.Prepare(Dir);
    std::vector<std::string> Args{"--seed", "5", "--ticks", "0"};
    for (const std::string& A : Placed(Dir, Case.Args))
        Args.push_back(A);
    const TRunResult Result = RunBinary(Args);
    ASSERT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
    EXPECT_EQ(Dir.Entries(), Case.Entries);
    Case.Check(Dir, Result);
}

const auto StaleFile = [](const std::string& Name) {
    return [Name](const TScratchDir& Dir) { std::ofstream(Dir / Name) << "stale content\n"; };
};

const auto TableAt = [](const std::string& Name) {
    return [Name](const TScratchDir& Dir, const TRunResult&) {
        EXPECT_EQ(ReadFile(Dir / Name), TableOfSeed5());
    };
};

INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenTarget,
    testing::Values(
        TTarget{"RegularFileReplaced",
                StaleFile("t.csv"),
                {"--table", "@/t.csv"},
                {"t.csv"},
                TableAt("t.csv")},
        // the name is the system's limit; the temporary name beside it must not add to it
        TTarget{"NameOf255Bytes",
                StaleFile(LongName),
                {"--table", "@/" + LongName},
                {LongName},
                TableAt(LongName)},
        TTarget{"RelativeLinkFollowed",
                [](const TScratchDir& Dir) {
                    StaleFile("real.csv")(Dir);
                    fs::create_symlink("real.csv", Dir.Path() / "link.csv");
                },
                {"--table", "@/link.csv"},
                {"link.csv", "real.csv"},
                [](const TScratchDir& Dir, const TRunResult&) {
                    EXPECT_TRUE(fs::is_symlink(Dir.Path() / "link.csv"));
                    EXPECT_EQ(fs::read_symlink(Dir.Path() / "link.csv"), "real.csv");
                    EXPECT_EQ(ReadFile(Dir / "real.csv"), TableOfSeed5());
                }},
        // a link into another directory: the temporary file goes beside the real file
        TTarget{"LinkIntoSubdirectoryToNothingYet",
                [](const TScratchDir& Dir) {
                    fs::create_directory(Dir.Path() / "sub");
                    fs::create_symlink(Dir.Path() / "sub" / "new.csv", Dir.Path() / "link.csv");
                },
                {"--table", "@/link.csv"},
                {"link.csv", "sub"},
                [](const TScratchDir& Dir, const TRunResult&) {
                    EXPECT_TRUE(fs::is_symlink(Dir.Path() / "link.csv"));
                    EXPECT_EQ(ReadFile(Dir / "sub/new.csv"), TableOfSeed5());
                    EXPECT_EQ(fs::directory_iterator(Dir.Path() / "sub")->path().filename(),
                              "new.csv");
                }},
        // after the CSV rows, on the same stream
        TTarget{"StandardOutput",
                nullptr,
                {"--table", "/dev/stdout"},
                {},
                [](const TScratchDir&, const TRunResult& Result) {
                    const std::string Table = TableOfSeed5();
                    ASSERT_GT(Result.Out.size(), Table.size());
                    EXPECT_EQ(Result.Out.substr(Result.Out.size() - Table.size()), Table);
                    EXPECT_TRUE(Result.Out.starts_with("seed,tick,"));
                }},
        // Newick by the name's ending, the CSV otherwise, beside the other files
        TTarget{"PhylogenyBesideTheTable",
                StaleFile("tree.nwk"),
                {"--phylogeny", "@/tree.nwk", "--table", "@/t.csv"},
                {"t.csv", "tree.nwk"},
                [](const TScratchDir& Dir, const TRunResult&) {
                    EXPECT_EQ(ReadFile(Dir / "tree.nwk"), TreeOfSeed5(true));
                    EXPECT_EQ(ReadFile(Dir / "t.csv"), TableOfSeed5());
                }},
        TTarget{"PhylogenyCsvForSeed",
                nullptr,
                {"--phylogeny", "@/tree-{seed}.nwk.csv", "--phylogeny-all"},
                {"tree-5.nwk.csv"},
                [](const TScratchDir& Dir, const TRunResult&) {
                    EXPECT_EQ(ReadFile(Dir / "tree-5.nwk.csv"), TreeOfSeed5(false));
                }},
        TTarget{"DevNull",
                nullptr,
                {"--picture", "/dev/null", "--table", "/dev/null"},
                {},
                [](const TScratchDir&, const TRunResult&) {
                    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
                }}),
    [](const testing::TestParamInfo<TTarget>& Info) { return Info.param.Label; });

// A FIFO is opened and written, as a shell's redirection would, and stays a FIFO.
TEST(WrittenTarget, FifoGetsThePictureAndStaysAFifo) {
    TScratchDir Dir;
    const std::string Fifo = Dir / "fifo";
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0) << std::strerror(errno);
    std::string Received;
    std::thread Reader([&] {
        const int Descriptor = open(Fifo.c_str(), O_RDONLY); // waits for the runner
        char Buffer[4096];
        ssize_t Count;
        while ((Count = read(Descriptor, Buffer, sizeof Buffer)) > 0)
            Received.append(Buffer, std::size_t(Count));
        close(Descriptor);
    });
    const TRunResult Result = RunBinary({"--seed", "5", "--ticks", "0", "--picture", Fifo});
    Reader.join();
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_TRUE(Received.starts_with(PngSignature));
    EXPECT_GT(Received.size(), 1000u);
    EXPECT_TRUE(fs::is_fifo(Fifo));
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"fifo"});
}

struct TFinalFailure {
    std::string Label;
    std::vector<std::string> Args; // after "--seed 5 --ticks 0", "@" for the directory
    rlim_t FileSize;               // RLIMIT_FSIZE of the run
    std::string Message;           // stderr, "@" for the directory
};

void PrintTo(const TFinalFailure& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class FailedFinalWrite : public testing::TestWithParam<TFinalFailure> {};

// A write that fails after the run, where the early check could not see it coming: exit
// status 1, the target and the real cause, and no temporary file. Standard output goes to
// /dev/null, which no file-size limit touches.
TEST_P(FailedFinalWrite, ExitsOneNamingTheTargetAndItsCause) {
    const TFinalFailure& Case = GetParam();
    TScratchDir Dir;
    std::vector<std::string> Args{"--seed", "5", "--ticks", "0"};
    for (const std::string& A : Placed(Dir, Case.Args))
        Args.push_back(A);
    const TRunResult Result = RunBinary(Args, "/dev/null", TChildLimits{Case.FileSize});
    EXPECT_EQ(Result.Status, 1);
    EXPECT_EQ(Result.Err, Place(Dir, Case.Message));
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
    EXPECT_TRUE(IsCharacterDevice("/dev/full"));
}

// The table is about 900 bytes, the picture about 70 000.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedFinalWrite,
    testing::Values(
        TFinalFailure{"TablePastTheFileSizeLimit",
                      {"--table", "@/t.csv"},
                      512,
                      "wimmelfeld-run: cannot write '@/t.csv': File too large\n"},
        TFinalFailure{"PicturePastTheFileSizeLimit",
                      {"--picture", "@/p.png"},
                      4096,
                      "wimmelfeld-run: cannot write '@/p.png': File too large\n"},
        TFinalFailure{"TableFineThenPicturePastTheLimit",
                      {"--table", "/dev/null", "--picture", "@/p.png"},
                      4096,
                      "wimmelfeld-run: cannot write '@/p.png': File too large\n"},
        TFinalFailure{"PhylogenyPastTheFileSizeLimit",
                      {"--phylogeny", "@/tree.csv"},
                      512,
                      "wimmelfeld-run: cannot write '@/tree.csv': File too large\n"},
        // a device is written directly: the cause is the device's, not a temporary file's
        TFinalFailure{"FullDevice",
                      {"--table", "/dev/full"},
                      RLIM_INFINITY,
                      "wimmelfeld-run: cannot write '/dev/full': No space left on device\n"}),
    [](const testing::TestParamInfo<TFinalFailure>& Info) { return Info.param.Label; });

struct TSameFile {
    std::string Label;
    std::function<void(const TScratchDir&)> Prepare;
    std::string Table, Picture; // "@" for the directory
};

void PrintTo(const TSameFile& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class SameFileTwice : public testing::TestWithParam<TSameFile> {};

// The picture would silently replace the table: refused before the run, nothing written.
TEST_P(SameFileTwice, IsRefusedWithExitTwo) {
    const TSameFile& Case = GetParam();
    TScratchDir Dir;
    if (Case.Prepare)
        Case.Prepare(Dir);
    const std::vector<std::string> Before = Dir.Entries();
    const std::string Table = Place(Dir, Case.Table), Picture = Place(Dir, Case.Picture);
    // Relative spellings are taken from inside the directory.
    const fs::path Here = fs::current_path();
    fs::current_path(Dir.Path());
    const TRunResult Result = RunBinary({"--ticks", "0", "--table", Table, "--picture", Picture});
    fs::current_path(Here);
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Err, "wimmelfeld-run: --picture: '" + Picture +
                              "' is the same file as --table '" + Table +
                              "' (give two different files)\n");
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Dir.Entries(), Before);
}

const auto OldFile = [](const TScratchDir& Dir) { std::ofstream(Dir / "a") << "old\n"; };

INSTANTIATE_TEST_SUITE_P(Cases, SameFileTwice,
                         testing::Values(TSameFile{"SameSpelling", nullptr, "a", "a"},
                                         TSameFile{"DotSlash", nullptr, "./a", "a"},
                                         TSameFile{"AbsoluteAndRelative", nullptr, "@/a", "a"},
                                         TSameFile{"UpAndBack",
                                                   [](const TScratchDir& Dir) {
                                                       fs::create_directory(Dir.Path() / "d");
                                                   },
                                                   "d/../a", "a"},
                                         TSameFile{"ExistingSameSpelling", OldFile, "a", "./a"},
                                         TSameFile{"HardLink",
                                                   [](const TScratchDir& Dir) {
                                                       OldFile(Dir);
                                                       fs::create_hard_link(Dir.Path() / "a",
                                                                            Dir.Path() / "b");
                                                   },
                                                   "a", "b"},
                                         TSameFile{"SymbolicLink",
                                                   [](const TScratchDir& Dir) {
                                                       OldFile(Dir);
                                                       fs::create_symlink("a", Dir.Path() / "b");
                                                   },
                                                   "b", "a"}),
                         [](const testing::TestParamInfo<TSameFile>& Info) {
                             return Info.param.Label;
                         });

// Signals during the final write.

class SignalDuringWrite : public testing::TestWithParam<int> {};

int PauseWriter = -1; // the pipe on which the child says its temporary file is complete

void PauseBeforeRename(const char*) {
    const char Ready = 1;
    if (write(PauseWriter, &Ready, 1) != 1)
        _exit(126);
    for (;;)
        pause();
}

std::string NameOfSignal(const testing::TestParamInfo<int>& Info) {
    return Info.param == SIGINT ? "SIGINT" : Info.param == SIGTERM ? "SIGTERM" : "SIGHUP";
}

// The signal comes while the temporary file is complete and not yet renamed, held there by
// the test's hook in a child process: the file is removed and the child ends by the signal.
TEST_P(SignalDuringWrite, LeavesNoTemporaryFileAndEndsByTheSignal) {
    TScratchDir Dir;
    const std::string Path = Dir / "t.csv";
    int Ready[2];
    ASSERT_EQ(pipe(Ready), 0);
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        close(Ready[0]);
        PauseWriter = Ready[1];
        RemoveTemporaryFileOnSignals();
        SetBeforeRenameHook(PauseBeforeRename);
        WriteFileAtomically(Path, "slot,x\n");
        _exit(125); // the hook never returns
    }
    close(Ready[1]);
    char Byte = 0;
    const bool Paused = read(Ready[0], &Byte, 1) == 1;
    close(Ready[0]);
    if (Paused) {
        // The temporary file, short-named, is there now.
        const std::vector<std::string> During = Dir.Entries();
        ASSERT_EQ(During.size(), 1u);
        EXPECT_TRUE(During[0].starts_with(".wimmelfeld-")) << During[0];
        EXPECT_EQ(During[0].size(), std::string(".wimmelfeld-XXXXXX").size());
    }
    kill(Child, GetParam());
    TRunResult Result;
    WaitForChild(Child, Result);
    ASSERT_TRUE(Paused);
    EXPECT_EQ(Result.Signal, GetParam()) << "exit status " << Result.Status;
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}

// The built program, held in the direct write of its picture to a FIFO whose reader stops
// reading after the first bytes: it ends by the signal, the table written before it stays,
// and nothing else is left.
TEST_P(SignalDuringWrite, EndsTheProgramInItsFinalWriteByTheSignal) {
    TScratchDir Dir;
    const std::string Fifo = Dir / "fifo";
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0) << std::strerror(errno);
    // Opened first, so that the runner's open does not wait; the smallest pipe makes the
    // picture's 70 000 bytes block the writer for sure.
    const int Reader = open(Fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(Reader, 0) << std::strerror(errno);
    fcntl(Reader, F_SETPIPE_SZ, 4096);
    TScratchDir Capture;
    const pid_t Child =
        StartBinary({"--seed", "5", "--ticks", "0", "--table", Dir / "t.csv", "--picture", Fifo},
                    Capture / "stdout", Capture / "stderr");
    pollfd Wait{Reader, POLLIN, 0};
    const bool Writing = poll(&Wait, 1, 60000) == 1 && (Wait.revents & POLLIN);
    kill(Child, GetParam());
    TRunResult Result;
    WaitForChild(Child, Result);
    close(Reader);
    ASSERT_TRUE(Writing);
    EXPECT_EQ(Result.Signal, GetParam()) << "exit status " << Result.Status;
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"fifo", "t.csv"}));
    EXPECT_EQ(ReadFile(Dir / "t.csv"), TableOfSeed5());
}

// A run appending its rows to a file (--no-header >> past.csv) and stopped by the signal while
// it writes them: the file ends after a whole row, every line of which is whole. The signal
// comes once some 200 kB of rows are there, whatever the machine's speed.
TEST_P(SignalDuringWrite, LeavesAFileOfRowsEndingInAWholeRow) {
    TScratchDir Dir;
    const std::string Csv = Dir / "past.csv";
    const pid_t Child = StartBinary(
        {"--seeds", "1-8", "--ticks", "100000000", "--every", "1", "--no-header", "--jobs", "2"},
        Csv, Dir / "stderr", {.Seconds = 300});
    bool Writing = false;
    for (int Wait = 0; Wait < 6000 && !Writing; ++Wait) {
        struct stat Status;
        Writing = stat(Csv.c_str(), &Status) == 0 && Status.st_size > 200000;
        if (!Writing)
            usleep(10000);
    }
    kill(Child, GetParam());
    TRunResult Result;
    WaitForChild(Child, Result);
    ASSERT_TRUE(Writing);
    EXPECT_EQ(Result.Signal, GetParam()) << "exit status " << Result.Status;
    const std::string Rows = ReadFile(Csv);
    ASSERT_FALSE(Rows.empty());
    EXPECT_EQ(Rows.back(), '\n') << "the last row is cut: ..." << Rows.substr(Rows.size() - 80);
    for (const std::string& Line : Lines(Rows))
        ASSERT_EQ(Fields(Line).size(), 40u) << Line;
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalDuringWrite, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         NameOfSignal);

} // namespace
} // namespace wimmelfeld::runner::test

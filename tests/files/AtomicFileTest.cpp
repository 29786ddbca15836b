// Files appear at their path only when complete, and a failure leaves nothing behind.
#include "AtomicFile.h"
#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wimmelfeld::test {
namespace {

class UmaskScope {
public:
    explicit UmaskScope(mode_t Mask) : Old(umask(Mask)) {}
    ~UmaskScope() { umask(Old); }

private:
    mode_t Old;
};

TEST(WriteFileAtomically, ReplacesTheFileWithTheUsualModeAndNoLeftovers) {
    TScratchDir Dir;
    const std::string Path = Dir / "out.csv";
    std::ofstream(Path) << "an older and longer content\n";
    const UmaskScope Mask(027); // mkstemp's own mode would be 0600
    ASSERT_EQ(WriteFileAtomically(Path, "new\n"), std::nullopt);
    EXPECT_EQ(ReadFile(Path), "new\n");
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"out.csv"});
    struct stat Status;
    ASSERT_EQ(stat(Path.c_str(), &Status), 0);
    EXPECT_EQ(Status.st_mode & 0777, 0640u);
}

struct TFailure {
    std::string Label;
    std::string Target; // inside the scratch directory, which holds an empty "existing-dir"
    int Errno;
};

void PrintTo(const TFailure& Case, std::ostream* Stream) {
    *Stream << Case.Label;
}

class FailedWrite : public testing::TestWithParam<TFailure> {};

// A missing directory fails before the temporary file exists; a directory at the path fails
// at the rename, after the temporary file was written, which must then be removed.
TEST_P(FailedWrite, NamesThePathAndRemovesTheTemporaryFile) {
    TScratchDir Dir;
    std::filesystem::create_directory(Dir.Path() / "existing-dir");
    const std::string Path = Dir / GetParam().Target;
    for (const bool Early : {true, false}) {
        const auto Fault = Early ? CheckWritable(Path) : WriteFileAtomically(Path, "content\n");
        ASSERT_TRUE(Fault.has_value()) << (Early ? "CheckWritable" : "WriteFileAtomically");
        EXPECT_EQ(Fault->Path, Path);
        EXPECT_EQ(Fault->Errno, GetParam().Errno) << std::strerror(Fault->Errno);
        EXPECT_EQ(Fault->Message(),
                  "cannot write '" + Path + "': " + std::strerror(GetParam().Errno));
        EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"existing-dir"});
        EXPECT_TRUE(std::filesystem::is_empty(Dir.Path() / "existing-dir"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedWrite,
                         testing::Values(TFailure{"MissingDirectory", "missing/out.csv", ENOENT},
                                         TFailure{"DirectoryAtThePath", "existing-dir", EISDIR}),
                         [](const testing::TestParamInfo<TFailure>& Info) {
                             return Info.param.Label;
                         });

TEST(CheckWritable, AcceptsAWritablePathAndLeavesNothing) {
    TScratchDir Dir;
    EXPECT_EQ(CheckWritable(Dir / "new.png"), std::nullopt);
    EXPECT_TRUE(Dir.Entries().empty());
}

// A pending file is written by name and renamed over the file a symbolic link points to; the
// link stays, and the file gets the mode a new file gets.
TEST(PendingFile, CommitReplacesTheLinkedFileWithTheUsualMode) {
    TScratchDir Dir;
    std::ofstream(Dir / "real.mp4") << "an older film\n";
    std::filesystem::create_symlink("real.mp4", Dir.Path() / "film.mp4");
    const UmaskScope Mask(027);
    TPendingFile File;
    ASSERT_EQ(File.Create(Dir / "film.mp4"), std::nullopt);
    EXPECT_EQ(std::filesystem::path(File.TemporaryName()).parent_path(), Dir.Path());
    std::ofstream(File.TemporaryName()) << "new\n";
    ASSERT_EQ(File.Commit(), std::nullopt);
    EXPECT_FALSE(File.Pending());
    EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"film.mp4", "real.mp4"}));
    EXPECT_TRUE(std::filesystem::is_symlink(Dir.Path() / "film.mp4"));
    EXPECT_EQ(ReadFile(Dir / "real.mp4"), "new\n");
    struct stat Status;
    ASSERT_EQ(stat((Dir / "real.mp4").c_str(), &Status), 0);
    EXPECT_EQ(Status.st_mode & 0777, 0640u);
}

// Several at once, each with its own name; one abandoned, one committed, one destroyed.
TEST(PendingFile, SeveralAtOnceEachEndsOnItsOwn) {
    TScratchDir Dir;
    {
        TPendingFile A, B, C;
        ASSERT_EQ(A.Create(Dir / "a.webm"), std::nullopt);
        ASSERT_EQ(B.Create(Dir / "b.webm"), std::nullopt);
        ASSERT_EQ(C.Create(Dir / "c.webm"), std::nullopt);
        EXPECT_EQ(Dir.Entries().size(), 3u);
        A.Abandon();
        ASSERT_EQ(B.Commit(), std::nullopt);
    }
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"b.webm"});
}

// A signal while files are pending, in a child process: every temporary file is removed and
// the child ends by the signal.
TEST(PendingFile, ASignalRemovesEveryPendingFile) {
    TScratchDir Dir;
    int Ready[2];
    ASSERT_EQ(pipe(Ready), 0);
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        close(Ready[0]);
        RemoveTemporaryFileOnSignals();
        TPendingFile A, B;
        const char Done = A.Create(Dir / "a.mp4") || B.Create(Dir / "b.mp4") ? 0 : 1;
        if (write(Ready[1], &Done, 1) != 1)
            _exit(126);
        for (;;)
            pause();
    }
    close(Ready[1]);
    char Done = 0;
    const bool Answered = read(Ready[0], &Done, 1) == 1;
    close(Ready[0]);
    const std::size_t During = Dir.Entries().size();
    kill(Child, SIGTERM);
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(Answered && Done == 1);
    EXPECT_EQ(During, 2u);
    EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGTERM);
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}

// A process killed outright (SIGKILL: no handler runs) leaves its temporary files; the next
// pending file of the same path removes them, and only them: another path's stays, and so does
// the file of a process that still runs.
TEST(PendingFile, TheNextFileOfThePathRemovesOneThatAKilledProcessLeft) {
    TScratchDir Dir;
    const auto KilledWhilePending = [&Dir](const char* Name) {
        const pid_t Child = fork();
        if (Child == 0) {
            TPendingFile File;
            if (File.Create(Dir / Name))
                _exit(126);
            kill(getpid(), SIGKILL);
        }
        int Status = 0;
        waitpid(Child, &Status, 0);
        return WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL;
    };
    ASSERT_TRUE(KilledWhilePending("film.mp4"));
    ASSERT_TRUE(KilledWhilePending("other.mp4"));
    ASSERT_EQ(Dir.Entries().size(), 2u);
    TPendingFile Living; // this process's: it runs on
    ASSERT_EQ(Living.Create(Dir / "film.mp4"), std::nullopt);
    EXPECT_EQ(Dir.Entries().size(), 2u) << "the killed process's file of film.mp4 stayed";

    TPendingFile Next; // another pending file of film.mp4 in this process
    ASSERT_EQ(Next.Create(Dir / "film.mp4"), std::nullopt);
    EXPECT_EQ(Dir.Entries().size(), 3u) << "a file of a living process was removed";
    ASSERT_EQ(Next.Commit(), std::nullopt);
    Living.Abandon();
    // What is left: the film and the other path's file of a killed process.
    const std::vector<std::string> Left = Dir.Entries();
    ASSERT_EQ(Left.size(), 2u);
    EXPECT_TRUE(std::find(Left.begin(), Left.end(), "film.mp4") != Left.end());
}

} // namespace
} // namespace wimmelfeld::test

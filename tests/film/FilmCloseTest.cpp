// A film's file is closed, and its close checked, before it is renamed to its path: on some
// file systems (NFS, a quota counted late) the close is where a write fails, and a film
// renamed after a failed close may be cut short.
//
// This executable has a close() of its own, which every close in the process calls in place
// of the C library's (libavformat's too, through the executable's exported symbol): while
// FailTemporaryClose is set, closing a temporary file open for writing closes it and then
// reports EIO.
#include "FilmWriter.h"

#include "FieldPicture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool FailTemporaryClose = false;
int TemporaryCloses = 0; // of temporary files while FailTemporaryClose was set

std::string PathOf(int Descriptor) {
    char Link[64];
    std::snprintf(Link, sizeof Link, "/proc/self/fd/%d", Descriptor);
    char Target[PATH_MAX];
    const ssize_t Length = readlink(Link, Target, sizeof Target - 1);
    return Length > 0 ? std::string(Target, std::size_t(Length)) : std::string();
}

bool IsTemporary(const std::string& Path) {
    return std::filesystem::path(Path).filename().string().starts_with(".wimmelfeld-");
}

} // namespace

// Open for writing: the close where a late write fails. A descriptor that only reads (the
// MP4 muxer's own, as it moves the index to the front, or the fsync before the rename) closes
// as usual, so that the close that fails is the film's own.
bool Writes(int Descriptor) {
    const int Flags = fcntl(Descriptor, F_GETFL);
    return Flags >= 0 && (Flags & O_ACCMODE) != O_RDONLY;
}

extern "C" int close(int Descriptor) {
    const bool Fail = FailTemporaryClose && IsTemporary(PathOf(Descriptor)) && Writes(Descriptor);
    const long Result = syscall(SYS_close, Descriptor);
    if (Fail) {
        ++TemporaryCloses;
        errno = EIO;
        return -1;
    }
    return int(Result);
}

namespace wimmelfeld::test {
namespace {

class FilmClose : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        char Template[] = "/tmp/wimmelfeld-film-close-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        Dir = Template;
    }
    void TearDown() override {
        FailTemporaryClose = false;
        std::filesystem::remove_all(Dir);
    }
    std::filesystem::path Dir;
};

TEST_P(FilmClose, AFailingCloseIsReportedAndLeavesNothing) {
    const std::string Path = (Dir / (std::string("film") + GetParam())).string();
    TFilmWriter Writer;
    ASSERT_EQ(Writer.Open(Path), std::nullopt);
    std::vector<std::uint32_t> Frame(std::size_t(FieldWidth) * FieldHeight, 0x00204080u);
    for (int I = 0; I < 3; ++I) {
        Frame[std::size_t(I) * 4001] = 0x00ffff00u; // frames that differ
        ASSERT_EQ(Writer.Add(Frame), std::nullopt);
    }
    FailTemporaryClose = true;
    TemporaryCloses = 0;
    const auto Fault = Writer.Finish();
    FailTemporaryClose = false;
    EXPECT_GT(TemporaryCloses, 0) << "the film's file was never closed through close()";
    ASSERT_TRUE(Fault.has_value()) << "a failed close was reported as success";
    EXPECT_EQ(Fault->Path, Path);
    EXPECT_FALSE(Writer.Recording());
    EXPECT_TRUE(std::filesystem::is_empty(Dir)) << "a film or its temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(Formats, FilmClose, testing::Values(".mp4", ".webm"),
                         [](const testing::TestParamInfo<const char*>& Info) {
                             return std::string(Info.param + 1);
                         });

} // namespace
} // namespace wimmelfeld::test

// A film's file is closed, and its close checked, before it is renamed to its path: on some
// file systems (NFS, a quota counted late) the close is where a write fails, and a film
// renamed after a failed close may be cut short.
//
// The executable links a close() that fails on request (tests/files/FailingClose.h), which
// libavformat's closes call too: while FailTemporaryClose is set, closing a temporary file open
// for writing closes it and then reports EIO.
#include "FilmWriter.h"

#include "FailingClose.h"
#include "FieldPicture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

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

// Files appear at their path only when complete, and a failure leaves nothing behind.
#include "AtomicFile.h"
#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <sys/stat.h>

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

} // namespace
} // namespace wimmelfeld::test

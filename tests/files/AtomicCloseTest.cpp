// The temporary file is closed, and its close checked, before it is renamed over the target:
// on some file systems (NFS, a quota counted late) the close is where a write fails, and a
// rename before it would put a possibly incomplete file in the target's place.
//
// The executable links a close() that fails on request (FailingClose.h): while
// FailTemporaryClose is set, closing the writer's temporary file closes it and then reports EIO.
#include "AtomicFile.h"
#include "FailingClose.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace wimmelfeld::test {
namespace {

std::string Contents(const std::filesystem::path& Path) {
    std::ostringstream Text;
    Text << std::ifstream(Path, std::ios::binary).rdbuf();
    return Text.str();
}

std::vector<std::string> Entries(const std::filesystem::path& Dir) {
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Dir))
        Names.push_back(Entry.path().filename().string());
    return Names;
}

class AtomicClose : public testing::Test {
protected:
    void SetUp() override {
        char Template[] = "/tmp/wimmelfeld-close-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        Dir = Template;
        Target = Dir / "out.csv";
        std::ofstream(Target) << "old\n";
    }
    void TearDown() override {
        FailTemporaryClose = false;
        SetBeforeRenameHook(nullptr);
        std::filesystem::remove_all(Dir);
    }
    std::filesystem::path Dir, Target;
};

TEST_F(AtomicClose, AFailingCloseLeavesTheTargetAsItWas) {
    FailTemporaryClose = true;
    const auto Fault = WriteFileAtomically(Target.string(), "new and complete\n");
    ASSERT_TRUE(Fault.has_value()) << "a failed close was reported as success";
    EXPECT_EQ(Fault->Errno, EIO) << std::strerror(Fault->Errno);
    EXPECT_EQ(Contents(Target), "old\n");
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"out.csv"});
}

// Once the temporary file is complete and about to be renamed, no descriptor of it is open.
bool TemporaryStillOpen = false;

TEST_F(AtomicClose, NoDescriptorOfTheTemporaryFileIsOpenAtTheRename) {
    TemporaryStillOpen = true;
    SetBeforeRenameHook([](const char* TemporaryName) {
        TemporaryStillOpen = false;
        for (const auto& Entry : std::filesystem::directory_iterator("/proc/self/fd"))
            if (std::filesystem::path(PathOf(std::stoi(Entry.path().filename().string())))
                    .filename() == std::filesystem::path(TemporaryName).filename())
                TemporaryStillOpen = true;
    });
    ASSERT_EQ(WriteFileAtomically(Target.string(), "new\n"), std::nullopt);
    EXPECT_FALSE(TemporaryStillOpen);
    EXPECT_EQ(Contents(Target), "new\n");
}

} // namespace
} // namespace wimmelfeld::test

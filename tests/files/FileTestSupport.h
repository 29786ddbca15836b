// Helpers for tests that write and read files, shared by the tests of files/, of the runner and
// of the plotter: a scratch directory, and the whole content of a file or a stream.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace wimmelfeld::test {

// A fresh empty directory, removed with its contents at the end of the test.
class TScratchDir {
public:
    TScratchDir();
    ~TScratchDir();
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    const std::filesystem::path& Path() const { return Root; }
    std::string operator/(const std::string& Name) const { return (Root / Name).string(); }
    // Names of the entries directly inside, sorted.
    std::vector<std::string> Entries() const;

private:
    std::filesystem::path Root;
};

std::string ReadFile(const std::string& Path);
// All of Stream from its start.
std::string ReadStream(std::FILE* Stream);

} // namespace wimmelfeld::test

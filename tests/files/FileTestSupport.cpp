/*
 * Gives each test a unique directory, made by mkdtemp under gtest's TempDir and removed with its
 * contents by the destructor. Also reads a whole file or stream, byte for byte, into a string.
 */
#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace wimmelfeld::test {

TScratchDir::TScratchDir() {
    std::string Template = (std::filesystem::path(testing::TempDir()) / "scratch-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in Template's own buffer, so Template then holds the name it
    // created.
    if (!mkdtemp(Template.data()))
        throw std::runtime_error("cannot make a scratch directory");
    Root = Template;
}

TScratchDir::~TScratchDir() {
    std::error_code Ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(Root, Ignored);
}

std::vector<std::string> TScratchDir::Entries() const {
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Root))
        Names.push_back(Entry.path().filename().string());
    // directory_iterator yields entries in no set order; sorting makes the result comparable in
    // tests.
    std::sort(Names.begin(), Names.end());
    return Names;
}

std::string ReadFile(const std::string& Path) {
    std::ifstream File(Path, std::ios::binary);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

std::string ReadStream(std::FILE* Stream) {
    // Reading starts at offset 0 whatever position the stream was left at.
    std::rewind(Stream);
    std::string Text;
    char Buffer[4096];
    std::size_t Count;
    while ((Count = std::fread(Buffer, 1, sizeof Buffer, Stream)) > 0)
        Text.append(Buffer, Count);
    return Text;
}

} // namespace wimmelfeld::test

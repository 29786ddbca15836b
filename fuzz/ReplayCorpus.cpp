// Replays files through the fuzzing entry in an ordinary build, as CTest does with the
// committed corpus: a crash or a sanitizer report fails the test. Arguments: files or folders
// (each file of a folder is replayed).
#include "WorldFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

int main(int Argc, char** Argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> Files;
    for (int I = 1; I < Argc; ++I) {
        const fs::path Path = Argv[I];
        if (fs::is_directory(Path)) {
            for (const auto& Entry : fs::directory_iterator(Path))
                if (Entry.is_regular_file())
                    Files.push_back(Entry.path());
        } else {
            Files.push_back(Path);
        }
    }
    if (Files.empty()) {
        std::fprintf(stderr, "world-file-replay: no files to replay\n");
        return 1;
    }
    for (const fs::path& File : Files) {
        std::ifstream Stream(File, std::ios::binary);
        if (!Stream) {
            std::fprintf(stderr, "world-file-replay: cannot read %s\n", File.c_str());
            return 1;
        }
        const std::string Bytes{std::istreambuf_iterator<char>(Stream), {}};
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size());
        // What the reader made of each, for whoever reads the test's output.
        const auto Decoded = wimmelfeld::DecodeWorldFile(Bytes);
        std::printf("%s: %s\n", File.filename().c_str(),
                    Decoded.World ? "accepted" : Decoded.Error.Message().c_str());
    }
    std::printf("replayed %zu files\n", Files.size());
    return 0;
}

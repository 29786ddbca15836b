// The files a run of the sweep writes after its last tick (--table, --picture, --save,
// --phylogeny): one row of a table each, its option, its path template and what it holds.
#pragma once

#include "Arguments.h"
#include "Run.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace wimmelfeld::runner {

// What a file's bytes are made from: the run after its last tick, the file's path, the run's
// first tick (a loaded world's), and the notes told after the files without failing the run.
struct TRunEnd {
    const TRun& Run;
    const TRunOptions& Options;
    std::uint64_t First;
    const std::string& Path;
    std::vector<std::string>& Notes;
};

struct TTarget {
    const char* Option;
    const std::string TRunOptions::*Path;
    std::string (*Bytes)(const TRunEnd& End); // may throw, as the encoders do
};

std::string TableFile(const TRunEnd& End);
std::string PictureFile(const TRunEnd& End);
std::string SavedWorldFile(const TRunEnd& End);
std::string PhylogenyFile(const TRunEnd& End);

// In the order they are written.
inline constexpr TTarget Targets[] = {
    {"--table", &TRunOptions::TablePath, TableFile},
    {"--picture", &TRunOptions::PicturePath, PictureFile},
    {"--save", &TRunOptions::SavePath, SavedWorldFile},
    {"--phylogeny", &TRunOptions::PhylogenyPath, PhylogenyFile},
};

// Adds to Files the paths and bytes of the files that Options asks of Run, combination
// Combination's (null without --vary), in the order of Targets. A file that cannot be encoded
// throws, those before it added.
void AddRunFiles(const TRun& Run, const TRunOptions& Options, const std::string* Combination,
                 std::uint64_t First, std::vector<std::pair<std::string, std::string>>& Files,
                 std::vector<std::string>& Notes);

} // namespace wimmelfeld::runner

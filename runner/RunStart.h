// A run of the sweep made ready for its first tick: a new world, or one loaded (and
// reseeded), under the conditions its combination starts with, and the changes it is to make.
#pragma once

#include "Arguments.h"
#include "Run.h"
#include "WorldFile.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace wimmelfeld::runner {

struct TRunStart {
    std::unique_ptr<TRun> Run;
    // What TRun::Schedule is to be given once the first row is measured: every change after
    // the first tick, that tick's own included.
    std::vector<TConditionChange> Schedule;
};

// The run of Seed and combination Combination (of Options.Conditions): without Loaded a new
// world made as "Neu" makes it under the combination's start conditions; with Loaded that
// world taken over, reseeded with --reseed, its start conditions its first scheduled change
// (a change after its tick, the loaded row staying the loaded world's own).
TRunStart StartRun(const TRunOptions& Options, const TLoadedWorld* Loaded, std::uint32_t Seed,
                   std::uint64_t Combination);

} // namespace wimmelfeld::runner

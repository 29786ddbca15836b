// The tree of descent of a world file's state read and checked against its table and its
// ticks: version 3's nodes in full, version 4's also as chains of steps. For the world file's
// own pieces.
#pragma once

#include "WorldFile.h"
#include "WorldFileFormat.h"

#include <cstdint>

namespace wimmelfeld::worldfile {

// The tree of a version 3 or 4 state into Run.Lineage, for the table Beasts at tick Ticks;
// none where it is null and in the versions before.
void ReadLineage(const TJson& State, std::int64_t Version, const TBeastTable& Beasts,
                 std::uint64_t Ticks, TWorldRun& Run);

} // namespace wimmelfeld::worldfile

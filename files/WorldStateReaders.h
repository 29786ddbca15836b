// The parts of a world file's state read and checked against the rules of a valid world: the
// beast table, the history and the conditions, each as its version lays it out. Each refuses
// what does not fit (Refuse, WorldStateFields.h). For the world file's own pieces.
#pragma once

#include "History.h"
#include "ValidWorld.h"
#include "WorldFile.h"
#include "WorldFileFormat.h"

#include <cstdint>

namespace wimmelfeld::worldfile {

// The table "beasts" of every slot, for a world Ticks ticks after its new world whose beasts
// may be what Limits allows.
void ReadBeasts(const TJson& Table, std::uint64_t Ticks, const TBeastLimits& Limits,
                TBeastTable& Beasts);

// The object "history" (its stride and rows, a row as Version lays it out) into History.
void ReadHistory(const TJson& Object, std::uint64_t Ticks, const TBeastLimits& Limits,
                 std::int64_t Version, THistory& History);

// The start conditions and the changes since, when the state has them: a run that kept every
// condition at its default saves none, and its file reads as one saved before there were
// conditions. Run.Ticks must be read already.
void ReadConditions(const TJson& State, std::int64_t Version, TWorldRun& Run);

} // namespace wimmelfeld::worldfile

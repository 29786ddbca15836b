// The world file's format as its encoder and its decoder share it (the world file's own
// pieces include it; nothing else should): the chunk's and the format's names, the versions
// and what each adds, and the layout of each array the state holds.
#pragma once

#include "Beast.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wimmelfeld::worldfile {

using TJson = nlohmann::json;

// Ancillary (lowercase first letter: a viewer skips it), private (lowercase second), and not
// safe to copy (uppercase fourth): an editor that changes the pixels must drop it, since the
// state describes exactly these pixels.
inline constexpr std::string_view ChunkName = "wfST";
inline constexpr std::string_view FormatName = "wimmelfeld-world";
// Version 2 is version 1 with the run's conditions: a run at the defaults wrote version 1,
// byte for byte as before conditions, and a build that knows no conditions refuses a file with
// them instead of running on under the defaults. Version 3 adds the ids and the tree of descent
// (null for a run that keeps none), and each history row's habit shares and common ancestor; its
// conditions are there when they leave the defaults, as between versions 1 and 2; versions 1
// and 2 are read without a tree and with the rows' habits unknown.
// Version 4 is version 3 compressed: the chunk holds the state's text as a zlib stream, and the
// tree stores each chain of only halves (the trunk of a pruned tree, a node per generation) as
// a run of short steps. Every file is written as version 4; a chunk whose data begins with
// "{" holds the plain text of versions 1 to 3, read as before.
inline constexpr std::int64_t PlainVersion = 1;
inline constexpr std::int64_t ConditionsVersion = 2;
inline constexpr std::int64_t LineageVersion = 3;
inline constexpr std::int64_t PackedVersion = 4;

// The deepest the state nests: the state, its lineage, the chains, a chain, a step. Anything
// deeper is no state, and is refused while parsing.
inline constexpr int MaxNesting = 8;

// The beast record as one array: Alive, X, Y, OldX, OldY, Direction, Age, Generation, Energy,
// then the genes 1..6.
inline constexpr std::size_t BeastFields = 9 + GeneCount;
// A history row as one array: Seed, Tick, Population, InGarden, GenerationMax,
// GenerationMean, EnergyMean, then TurnMean, GardenTurnMean and FieldTurnMean for turns 1..6.
inline constexpr std::size_t RowFields = 7 + 3 * GeneCount;
// Version 3's row: those, then GardenHabit and FieldHabit for turns 1..6 (all 12 null where the
// habits are unknown) and MrcaTick (null for none). The angles and pooled turns are derived.
inline constexpr std::size_t LineageRowFields = RowFields + 2 * GeneCount + 1;
// A node of the tree as one array: Id, Ancestor (0 for a seeded beast), Origin, End (null
// while alive), Generation, the genes 1..6 at birth, X, Y, Garden (0 or 1).
inline constexpr std::size_t NodeFields = 5 + GeneCount + 3;
// Version 4's step of a chain, a node that is the only half that the tree holds of the node
// before it: its id less the one before's, its life (End - Origin, null while alive), X, Y,
// Garden, then its genes less the one before's. Its ancestor is the node before, its origin
// that node's end, its generation one more.
inline constexpr std::size_t StepFields = 5 + GeneCount;

} // namespace wimmelfeld::worldfile

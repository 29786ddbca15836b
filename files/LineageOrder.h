// The lineage's nodes in the order of their ids, which is the order of the births: the order
// in which the files that hold a tree (the world file, the phylogeny CSV) list them. The map
// that TLineage keeps them in has an order of its own, which depends on the library and on
// the map's history, and a file's bytes must not.
#pragma once

#include "Lineage.h"

#include <vector>

namespace wimmelfeld {

// Every node of Lineage once, the lowest id first; valid while Lineage is unchanged.
std::vector<const TLineageNode*> NodesById(const TLineage& Lineage);

} // namespace wimmelfeld

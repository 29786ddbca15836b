// The lineage's tree as the ALife data standard's phylogeny CSV, written by --phylogeny.
#pragma once

#include "Lineage.h"

#include <string>

namespace wimmelfeld {

// "id,ancestor_list,...,origin_region" with no line end: the standard's four columns, then the
// generation, the genes, the place and the region ("garden" or "field") at birth.
extern const char PhylogenyHeader[];

// The header and one row per node of Lineage in the order of the ids, each line ending in LF.
// ancestor_list is "[none]" for a seeded beast, else "[ID]"; destruction_time is "none" for a
// living beast. Times are ticks of the run.
std::string PhylogenyCsv(const TLineage& Lineage);

} // namespace wimmelfeld

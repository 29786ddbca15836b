// The lineage's tree in the Newick format, written by --phylogeny for a FILE ending in .nwk.
#pragma once

#include "Lineage.h"

#include <cstdint>
#include <string>

namespace wimmelfeld {

// One tree on one line, ending in ";" and LF. Every node is labelled with its beast's id; its
// branch length is the beast's life in ticks, from its birth to its death or division, or to
// tick Now for a living beast, so that a node stands for the division that ended its beast.
// The tips are the beasts without kept descendants: the living, and with every node kept the
// dead. Several seeded lines are joined under one unlabelled root at tick 0, since most readers
// take a file of one tree more readily than a forest; a single line is its own root. An empty
// tree (every line died out) is ";". Children come in the order of their ids.
std::string PhylogenyNewick(const TLineage& Lineage, std::uint64_t Now);

} // namespace wimmelfeld

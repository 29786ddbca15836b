// The lineage's tree in the Newick format, written by --phylogeny for a FILE with a Newick
// extension (IsNewickPath) and by "Stammbaum speichern" for such a name.
#pragma once

#include "Lineage.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace wimmelfeld {

// The Newick extensions, the first the one a name typed without any takes.
inline constexpr std::array<std::string_view, 4> NewickEndings{".nwk", ".newick", ".tre", ".tree"};
// The same, as the runner's messages name them.
inline constexpr std::string_view NewickExtensions = ".nwk, .newick, .tre or .tree";
// The file types of "Stammbaum speichern …" as the window's file dialog and the page's choice
// name them (UTF-8): the phylogeny CSV, and Newick by each of NewickEndings.
inline constexpr std::string_view PhylogenyCsvFileType = "Phylogenie-CSV (*.csv)";
inline constexpr std::string_view NewickFileType = "Newick-Bäume (*.nwk *.newick *.tre *.tree)";

// True when Path ends in one of NewickExtensions, in any case ("tree.NWK"): the tree is then
// written as Newick, otherwise as the phylogeny CSV. The runner and the window ask this.
bool IsNewickPath(std::string_view Path);

// What becomes of a node with one kept half only (its other half's line died out).
enum class TNewickChains {
    // A chain of such nodes and the node below it are one branch: the node where the line
    // divides again into two kept halves (or the tip, a beast), with the branch length from
    // the chain's first birth to that node's end. What phylogenetics tools expect: the
    // nesting depth is the number of divisions that left two lines, not of generations, which
    // after long runs are tens of thousands deep.
    Merged,
    // Every node of the lineage written, each branch one beast's life
    // (--phylogeny-unifurcations).
    Kept,
};

// One tree on one line, ending in ";" and LF. Every node is labelled with its beast's id; its
// branch length is the beast's life in ticks, from its birth to its death or division, or to
// tick Now for a living beast, so that a node stands for the division that ended its beast
// (merged chains: from the birth of the chain's first beast). The tips are the beasts without
// kept descendants: the living, and in a tree that keeps every beast the dead. Several seeded lines
// are joined under one unlabelled root at tick 0, since most readers take a file of one tree more
// readily than a forest; a single line is its own root. Children come in the order of the ids
// they are labelled with. An empty tree (every line died out) is an empty text: no Newick tree
// is without a node.
std::string PhylogenyNewick(const TLineage& Lineage, std::uint64_t Now,
                            TNewickChains Chains = TNewickChains::Merged);

} // namespace wimmelfeld

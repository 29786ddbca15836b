// A small Newick reader for tests of the tree's export, shared by the tests of files/ and of the
// browser edition's run: what a reader of the format sees in the text, nothing of the lineage.
#pragma once

#include <string>
#include <vector>

namespace wimmelfeld::test {

// One node of a parsed Newick tree.
struct TNewickNode {
    std::string Label;
    std::string Length; // the text after ':', empty without one
    std::vector<int> Children;
    int Parent = -1;
};

// The nodes of one tree ending in ";" and LF (node 0 the root); a test failure naming the place
// and no nodes when the text is not such a tree.
std::vector<TNewickNode> ParseNewick(const std::string& Text);

} // namespace wimmelfeld::test

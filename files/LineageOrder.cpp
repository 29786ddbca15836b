/*
 * Gathers pointers to the lineage's nodes from its map and sorts them by Id, so output no longer
 * follows the map's order.
 */
#include "LineageOrder.h"

#include <algorithm>

namespace wimmelfeld {

std::vector<const TLineageNode*> NodesById(const TLineage& Lineage) {
    std::vector<const TLineageNode*> Nodes;
    Nodes.reserve(Lineage.Nodes().size());
    for (const auto& Entry : Lineage.Nodes())
        Nodes.push_back(&Entry.second);
    std::sort(Nodes.begin(), Nodes.end(),
              [](const TLineageNode* A, const TLineageNode* B) { return A->Id < B->Id; });
    return Nodes;
}

} // namespace wimmelfeld

/*
 * Writes one row per lineage node in id order. Each field is followed by a comma, and the row's
 * last comma is turned into LF.
 */
#include "PhylogenyCsv.h"

#include "LineageOrder.h"

namespace wimmelfeld {

const char PhylogenyHeader[] = "id,ancestor_list,origin_time,destruction_time,generation,gene1,"
                               "gene2,gene3,gene4,gene5,gene6,origin_x,origin_y,origin_region";

std::string PhylogenyCsv(const TLineage& Lineage) {
    std::string Csv = PhylogenyHeader;
    Csv += '\n';
    for (const TLineageNode* Node : NodesById(Lineage)) {
        const auto Field = [&Csv](const std::string& Text) {
            Csv += Text;
            Csv += ',';
        };
        Field(std::to_string(Node->Id));
        if (Node->Ancestor == 0) {
            Field("[none]");
        } else {
            // The '[' is appended directly and the "]" goes through Field, so "[7]" becomes one
            // field followed by its comma.
            Csv += '[';
            Csv += std::to_string(Node->Ancestor);
            Field("]");
        }
        Field(std::to_string(Node->Origin));
        // A node without End is still alive and gets "none".
        Field(Node->End ? std::to_string(*Node->End) : "none");
        Field(std::to_string(Node->Generation));
        for (int K = 1; K <= GeneCount; ++K)
            Field(std::to_string(Node->Genes[K]));
        Field(std::to_string(Node->X));
        Field(std::to_string(Node->Y));
        Field(Node->Garden ? "garden" : "field");
        Csv.back() = '\n'; // the last field's comma
    }
    return Csv;
}

} // namespace wimmelfeld

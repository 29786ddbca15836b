#include "PhylogenyNewick.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wimmelfeld {

std::string PhylogenyNewick(const TLineage& Lineage, std::uint64_t Now) {
    // Children of each node, and the roots (id 0's children), in the order of the ids.
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> Children;
    for (const auto& [Id, Node] : Lineage.Nodes())
        Children[Node.Ancestor].push_back(Id);
    for (auto& Entry : Children)
        std::sort(Entry.second.begin(), Entry.second.end());
    const auto ChildrenOf = [&Children](std::uint64_t Id) -> const std::vector<std::uint64_t>* {
        const auto It = Children.find(Id);
        return It == Children.end() ? nullptr : &It->second;
    };
    const std::vector<std::uint64_t>* Roots = ChildrenOf(0);
    if (!Roots)
        return ";\n";

    std::string Text;
    // Depth first without recursion: lines run to many thousand generations. An entry is a
    // node and how many of its children are written.
    std::vector<std::pair<std::uint64_t, std::size_t>> Stack;
    const auto Close = [&Text, &Lineage, Now](std::uint64_t Id) {
        const TLineageNode& Node = Lineage.Nodes().at(Id);
        Text += std::to_string(Id);
        Text += ':';
        Text += std::to_string((Node.End ? *Node.End : Now) - Node.Origin);
    };
    const bool Joined = Roots->size() > 1;
    if (Joined)
        Text += '(';
    for (std::size_t R = 0; R < Roots->size(); ++R) {
        if (R > 0)
            Text += ',';
        Stack.emplace_back((*Roots)[R], 0);
        while (!Stack.empty()) {
            auto& [Id, Done] = Stack.back();
            const std::vector<std::uint64_t>* Below = ChildrenOf(Id);
            if (Below && Done < Below->size()) {
                Text += Done == 0 ? '(' : ',';
                const std::uint64_t Next = (*Below)[Done++];
                Stack.emplace_back(Next, 0); // invalidates Id and Done
                continue;
            }
            if (Below)
                Text += ')';
            Close(Id);
            Stack.pop_back();
        }
    }
    if (Joined)
        Text += ')';
    Text += ";\n";
    return Text;
}

} // namespace wimmelfeld

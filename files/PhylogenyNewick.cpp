#include "PhylogenyNewick.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>
#include <vector>

namespace wimmelfeld {

bool IsNewickPath(std::string_view Path) {
    const auto Lower = [](char C) { return char(std::tolower(static_cast<unsigned char>(C))); };
    return std::any_of(NewickEndings.begin(), NewickEndings.end(), [&](std::string_view Ending) {
        return Path.size() >= Ending.size() &&
               std::equal(Ending.begin(), Ending.end(), Path.end() - Ending.size(),
                          [&](char E, char P) { return E == Lower(P); });
    });
}

std::string PhylogenyNewick(const TLineage& Lineage, std::uint64_t Now, TNewickChains Chains) {
    // The kept halves of each node, and the roots (id 0's halves).
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> Children;
    for (const auto& [Id, Node] : Lineage.Nodes())
        Children[Node.Ancestor].push_back(Id);
    const auto ChildrenOf = [&Children](std::uint64_t Id) -> const std::vector<std::uint64_t>* {
        const auto It = Children.find(Id);
        return It == Children.end() ? nullptr : &It->second;
    };
    const std::vector<std::uint64_t>* Roots = ChildrenOf(0);
    if (!Roots)
        return {};

    // A written node: the one its branch ends at, and the birth its branch starts from.
    struct TBranch {
        std::uint64_t Id;
        std::uint64_t From;
    };
    // The branch that starts with the beast Id: Id itself, or with merged chains the first node
    // down its line with other than one kept half.
    const auto BranchOf = [&](std::uint64_t Id) {
        const std::uint64_t From = Lineage.Nodes().at(Id).Origin;
        if (Chains == TNewickChains::Merged)
            for (const std::vector<std::uint64_t>* Below = ChildrenOf(Id);
                 Below && Below->size() == 1; Below = ChildrenOf(Id))
                Id = Below->front();
        return TBranch{Id, From};
    };
    // The branches below the beasts Ids, in the order of the ids they are written with.
    const auto BranchesOf = [&](const std::vector<std::uint64_t>* Ids) {
        std::vector<TBranch> Branches;
        if (Ids)
            for (const std::uint64_t Id : *Ids)
                Branches.push_back(BranchOf(Id));
        std::sort(Branches.begin(), Branches.end(),
                  [](const TBranch& A, const TBranch& B) { return A.Id < B.Id; });
        return Branches;
    };

    std::string Text;
    // Depth first without recursion: lines run to many thousand generations. An entry is a
    // written node, the branches below it and how many of them are written.
    struct TEntry {
        TBranch Branch;
        std::vector<TBranch> Below;
        std::size_t Done = 0;
    };
    std::vector<TEntry> Stack;
    const std::vector<TBranch> Tops = BranchesOf(Roots);
    const bool Joined = Tops.size() > 1;
    if (Joined)
        Text += '(';
    for (std::size_t R = 0; R < Tops.size(); ++R) {
        if (R > 0)
            Text += ',';
        Stack.push_back({Tops[R], BranchesOf(ChildrenOf(Tops[R].Id))});
        while (!Stack.empty()) {
            TEntry& Top = Stack.back();
            if (Top.Done < Top.Below.size()) {
                Text += Top.Done == 0 ? '(' : ',';
                const TBranch Next = Top.Below[Top.Done++];
                Stack.push_back({Next, BranchesOf(ChildrenOf(Next.Id))}); // invalidates Top
                continue;
            }
            if (!Top.Below.empty())
                Text += ')';
            const TLineageNode& Node = Lineage.Nodes().at(Top.Branch.Id);
            Text += std::to_string(Top.Branch.Id);
            Text += ':';
            Text += std::to_string((Node.End ? *Node.End : Now) - Top.Branch.From);
            Stack.pop_back();
        }
    }
    if (Joined)
        Text += ')';
    Text += ";\n";
    return Text;
}

} // namespace wimmelfeld

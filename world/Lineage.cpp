#include "Lineage.h"

#include "Statistics.h"

#include <cassert>

namespace wimmelfeld {

void TLineage::Clear() {
    FLastId = 0;
    FSeeded = 0;
    FLivingRoots = 0;
    FMrca = 0;
    SlotIds.fill(0);
    FNodes.clear();
}

std::uint64_t TLineage::Begin(const TBeast& Beast, std::uint64_t Ancestor,
                              const TConditions& Conditions) {
    TLineageNode Node;
    Node.Id = ++FLastId;
    Node.Ancestor = Ancestor;
    Node.Origin = FTick;
    Node.Generation = Ancestor == 0 ? 1 : FNodes.at(Ancestor).Generation + 1;
    Node.Genes = Beast.Genes;
    Node.X = Beast.X;
    Node.Y = Beast.Y;
    Node.Garden = InGarden(Beast.X, Beast.Y, Conditions);
    Node.Living = 1;
    if (Ancestor != 0) {
        TLineageNode& Parent = FNodes.at(Ancestor);
        ++Parent.Living;
        Parent.Children[Parent.Children[0] == 0 ? 0 : 1] = Node.Id;
    } else {
        ++FLivingRoots;
    }
    FNodes.emplace(Node.Id, Node);
    return Node.Id;
}

void TLineage::Seed(const TBeastTable& Beasts, int Count, const TConditions& Conditions) {
    assert(FLastId == 0);
    for (int Slot = 1; Slot <= Count; ++Slot)
        SlotIds[std::size_t(Slot - 1)] = Begin(Beasts[Slot], 0, Conditions);
    FSeeded = Count;
}

void TLineage::Finish(std::uint64_t Id) {
    auto It = FNodes.find(Id);
    assert(It != FNodes.end() && !It->second.End);
    It->second.End = FTick;
    // Up the line while a node has nothing living at or below it any more: each such node
    // counts one line less in its ancestor, and is dropped (unless all are kept) with its
    // place among its ancestor's children. Iterative, for lines of many thousand generations.
    while (It != FNodes.end() && --It->second.Living == 0) {
        const std::uint64_t Gone = It->first;
        const std::uint64_t Ancestor = It->second.Ancestor;
        if (Ancestor == 0)
            --FLivingRoots;
        if (!FKeepAll)
            FNodes.erase(It);
        It = Ancestor == 0 ? FNodes.end() : FNodes.find(Ancestor);
        if (!FKeepAll && It != FNodes.end())
            for (std::uint64_t& Child : It->second.Children)
                if (Child == Gone)
                    Child = 0;
    }
}

std::optional<std::uint64_t> TLineage::Mrca() const {
    if (FLivingRoots != 1)
        return std::nullopt;
    if (FMrca == 0) // the one seeded beast whose line lives
        for (std::uint64_t Id = 1; Id <= std::uint64_t(FSeeded) && FMrca == 0; ++Id) {
            const auto It = FNodes.find(Id);
            if (It != FNodes.end() && It->second.Living > 0)
                FMrca = Id;
        }
    // Down while all the living descend from one half only: a living node is a beast, with
    // none below it; an ended one has divided.
    for (;;) {
        const TLineageNode& Node = FNodes.at(FMrca);
        std::uint64_t Next = 0;
        int LivingHalves = 0;
        for (const std::uint64_t Child : Node.Children) {
            const auto It = Child == 0 ? FNodes.end() : FNodes.find(Child);
            if (It != FNodes.end() && It->second.Living > 0) {
                ++LivingHalves;
                Next = Child;
            }
        }
        if (LivingHalves != 1)
            return FMrca;
        FMrca = Next;
    }
}

std::optional<std::uint64_t> TLineage::MrcaOrigin() const {
    const std::optional<std::uint64_t> Id = Mrca();
    if (!Id)
        return std::nullopt;
    return FNodes.at(*Id).Origin;
}

void TLineage::Kill(int Slot, int Count) {
    assert(Slot >= 1 && Slot <= Count && Count <= MaxBeasts);
    Finish(SlotIds[std::size_t(Slot - 1)]);
    for (int S = Slot; S < Count; ++S)
        SlotIds[std::size_t(S - 1)] = SlotIds[std::size_t(S)];
    SlotIds[std::size_t(Count - 1)] = 0;
}

void TLineage::Divide(const TBeastTable& Beasts, int Slot, int Child,
                      const TConditions& Conditions) {
    const std::uint64_t Divided = SlotIds[std::size_t(Slot - 1)];
    assert(Divided != 0 && SlotIds[std::size_t(Child - 1)] == 0);
    // The halves first, so that the divided beast still counts them when it ends.
    SlotIds[std::size_t(Slot - 1)] = Begin(Beasts[Slot], Divided, Conditions);
    SlotIds[std::size_t(Child - 1)] = Begin(Beasts[Child], Divided, Conditions);
    Finish(Divided);
}

} // namespace wimmelfeld

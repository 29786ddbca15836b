#include "Lineage.h"

#include "Statistics.h"

#include <cassert>

namespace wimmelfeld {

void TLineage::Clear() {
    FLastId = 0;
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
    if (Ancestor != 0)
        ++FNodes.at(Ancestor).Living;
    FNodes.emplace(Node.Id, Node);
    return Node.Id;
}

void TLineage::Seed(const TBeastTable& Beasts, int Count, const TConditions& Conditions) {
    for (int Slot = 1; Slot <= Count; ++Slot)
        SlotIds[std::size_t(Slot - 1)] = Begin(Beasts[Slot], 0, Conditions);
}

void TLineage::Finish(std::uint64_t Id) {
    auto It = FNodes.find(Id);
    assert(It != FNodes.end() && !It->second.End);
    It->second.End = FTick;
    if (FKeepAll)
        return;
    // Up the line while a node has no living beast below it; iterative, for lines of many
    // thousand generations.
    while (It != FNodes.end() && --It->second.Living == 0) {
        const std::uint64_t Ancestor = It->second.Ancestor;
        FNodes.erase(It);
        It = Ancestor == 0 ? FNodes.end() : FNodes.find(Ancestor);
    }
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

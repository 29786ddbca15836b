#include "Lineage.h"

#include "GardenDrop.h"
#include "Rules.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace wimmelfeld {

void TLineage::Clear() {
    FLastId = 0;
    FSeeded = 0;
    FLivingRoots = 0;
    FMrca = 0;
    FDiedOut.reset();
    SlotIds.fill(0);
    FNodes.clear();
}

std::uint64_t TLineage::Begin(const TGenes& Genes, std::int32_t X, std::int32_t Y,
                              std::uint64_t Ancestor, const TConditions& Conditions) {
    TLineageNode Node;
    Node.Id = ++FLastId;
    Node.Ancestor = Ancestor;
    Node.Origin = FTick;
    Node.Generation = Ancestor == 0 ? 1 : FNodes.at(Ancestor).Generation + 1;
    Node.Genes = Genes;
    Node.X = X;
    Node.Y = Y;
    Node.Garden = InGarden(X, Y, Conditions);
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
        SlotIds[std::size_t(Slot - 1)] =
            Begin(Beasts[Slot].Genes, Beasts[Slot].X, Beasts[Slot].Y, 0, Conditions);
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
        if (Ancestor == 0 && --FLivingRoots == 0)
            FDiedOut = FTick;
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
    // A beast put into the table by hand, not by a seeding or a division, has no id (0).
    if (const std::uint64_t Id = SlotIds[std::size_t(Slot - 1)]; Id != 0)
        Finish(Id);
    for (int S = Slot; S < Count; ++S)
        SlotIds[std::size_t(S - 1)] = SlotIds[std::size_t(S)];
    SlotIds[std::size_t(Count - 1)] = 0;
}

void TLineage::Divide(const TBeastTable& Beasts, int Slot, int Child,
                      const TConditions& Conditions) {
    Divide(Slot, Child, Beasts[Slot].Genes, Beasts[Child].Genes, Beasts[Slot].X, Beasts[Slot].Y,
           Beasts[Child].X, Beasts[Child].Y, Conditions);
}

void TLineage::Divide(int Slot, int Child, const TGenes& Genes, const TGenes& ChildGenes,
                      std::int32_t X, std::int32_t Y, std::int32_t ChildX, std::int32_t ChildY,
                      const TConditions& Conditions) {
    assert(Slot >= 1 && Slot < Child && Child <= MaxBeasts);
    const std::uint64_t Divided = SlotIds[std::size_t(Slot - 1)];
    assert(SlotIds[std::size_t(Child - 1)] == 0);
    if (Divided == 0) // a beast without id (put in by hand) makes halves without ids
        return;
    // The halves first, so that the divided beast still counts them when it ends.
    SlotIds[std::size_t(Slot - 1)] = Begin(Genes, X, Y, Divided, Conditions);
    SlotIds[std::size_t(Child - 1)] = Begin(ChildGenes, ChildX, ChildY, Divided, Conditions);
    Finish(Divided);
}

void TLineage::Follow(const TTickEvents& Events, const TConditions& Conditions) {
    for (const TTickEvent& Event : Events)
        if (Event.Kind == TTickEventKind::Death)
            Kill(Event.Slot, Event.Count);
        else
            Divide(Event.Slot, Event.Child(), Event.Genes, Event.ChildGenes, Event.X, Event.Y,
                   Event.X, Event.Y, Conditions);
}

namespace {

std::string NodeText(std::uint64_t Id) {
    return "node " + std::to_string(Id);
}

} // namespace

bool TLineage::Restore(const TSavedLineage& Saved, const TBeastTable& Beasts, std::uint64_t Tick,
                       std::string& Why) {
    TLineage Tree(Saved.KeepAll);
    Tree.FTick = Tick;
    Tree.FLastId = Saved.LastId;
    Tree.SlotIds = Saved.SlotIds;
    const auto Fail = [&Why](std::string Reason) {
        Why = std::move(Reason);
        return false;
    };

    // Each node on its own: its id and its ticks.
    std::vector<std::uint64_t> Ids;
    Ids.reserve(Saved.Nodes.size());
    for (const TLineageNode& Saving : Saved.Nodes) {
        const std::string Name = NodeText(Saving.Id);
        if (Saving.Id == 0 || Saving.Id > Saved.LastId)
            return Fail(Name + ": id outside 1 to the last id " + std::to_string(Saved.LastId));
        if (Saving.Origin > Tick)
            return Fail(Name + ": born at tick " + std::to_string(Saving.Origin) +
                        ", after the world's tick " + std::to_string(Tick));
        if (Saving.End && *Saving.End > Tick)
            return Fail(Name + ": ended at tick " + std::to_string(*Saving.End) +
                        ", after the world's tick " + std::to_string(Tick));
        if (Saving.End && *Saving.End < Saving.Origin)
            return Fail(Name + ": ended at tick " + std::to_string(*Saving.End) +
                        ", before its birth at tick " + std::to_string(Saving.Origin));
        // A beast stands within the field from its birth on (Rules.h's borders and seeding).
        if (Saving.X < 0 || Saving.X >= FieldWidth || Saving.Y < 0 || Saving.Y >= FieldHeight)
            return Fail(Name + ": born at " + std::to_string(Saving.X) + ", " +
                        std::to_string(Saving.Y) + ", outside the field");
        TLineageNode Node = Saving;
        Node.Living = 0;
        Node.Children = {};
        if (!Tree.FNodes.emplace(Node.Id, Node).second)
            return Fail(Name + " twice");
        Ids.push_back(Node.Id);
    }

    // Down the tree in the order of birth: a half's id is above its ancestor's, so that each
    // ancestor is placed before its halves.
    std::sort(Ids.begin(), Ids.end());
    std::uint64_t LastSeeded = 0, FirstBorn = std::numeric_limits<std::uint64_t>::max();
    for (const std::uint64_t Id : Ids) {
        TLineageNode& Node = Tree.FNodes.at(Id);
        const std::string Name = NodeText(Id);
        if (Node.Ancestor == 0) {
            if (Id > std::uint64_t(MaxBeasts))
                return Fail(Name + ": seeded, but a seeding gives at most " +
                            std::to_string(MaxBeasts) + " ids");
            if (Node.Origin != 0)
                return Fail(Name + ": seeded, but born at tick " + std::to_string(Node.Origin));
            if (Node.Generation != 1)
                return Fail(Name + ": seeded, but of generation " +
                            std::to_string(Node.Generation));
            LastSeeded = Id;
            continue;
        }
        FirstBorn = std::min(FirstBorn, Id);
        if (Node.Ancestor >= Id)
            return Fail(Name + ": its ancestor " + std::to_string(Node.Ancestor) +
                        " has a later id");
        const auto Found = Tree.FNodes.find(Node.Ancestor);
        if (Found == Tree.FNodes.end())
            return Fail(Name + ": its ancestor " + std::to_string(Node.Ancestor) + " is missing");
        TLineageNode& Parent = Found->second;
        if (!Parent.End || *Parent.End != Node.Origin)
            return Fail(Name + ": born at tick " + std::to_string(Node.Origin) +
                        ", but its ancestor " + std::to_string(Parent.Id) +
                        (Parent.End ? " divided at tick " + std::to_string(*Parent.End)
                                    : std::string(" lives")));
        if (std::int64_t(Node.Generation) != std::int64_t(Parent.Generation) + 1)
            return Fail(Name + ": generation " + std::to_string(Node.Generation) +
                        ", its depth in the tree is " +
                        std::to_string(std::int64_t(Parent.Generation) + 1));
        if (Parent.Children[1] != 0)
            return Fail(NodeText(Parent.Id) + ": more than two halves");
        Parent.Children[Parent.Children[0] == 0 ? 0 : 1] = Id;
    }
    // The seeding gives the first ids, divisions all later ones.
    if (LastSeeded > FirstBorn)
        return Fail(NodeText(LastSeeded) + ": seeded after the birth of " + NodeText(FirstBorn));

    // The living beasts: each slot's id a living node of the beast's genes and generation.
    for (int Slot = 1; Slot <= MaxBeasts; ++Slot) {
        const std::uint64_t Id = Tree.SlotIds[std::size_t(Slot - 1)];
        const TBeast& Beast = Beasts[Slot];
        const std::string Name = "the beast in slot " + std::to_string(Slot);
        if (!Beast.Alive) {
            if (Id != 0)
                return Fail("slot " + std::to_string(Slot) + " is empty but has id " +
                            std::to_string(Id));
            continue;
        }
        if (Id == 0)
            return Fail(Name + " has no id");
        const auto Found = Tree.FNodes.find(Id);
        if (Found == Tree.FNodes.end())
            return Fail(Name + " has the id " + std::to_string(Id) + ", which has no node");
        TLineageNode& Node = Found->second;
        if (Node.End)
            return Fail(Name + " is " + NodeText(Id) + ", which ended at tick " +
                        std::to_string(*Node.End));
        if (Node.Living != 0)
            return Fail(NodeText(Id) + " in two slots");
        if (Node.Generation != Beast.Generation)
            return Fail(Name + " is of generation " + std::to_string(Beast.Generation) + ", " +
                        NodeText(Id) + " of generation " + std::to_string(Node.Generation));
        if (!(Node.Genes == Beast.Genes))
            return Fail(Name + " has other genes than " + NodeText(Id));
        // A half is of age 1 at its birth and grows a tick a tick at most, from its birth's tick
        // on for the division's new beast (moved in that tick), from the next for the divided
        // one; the counters' hold only lowers an age. A seeded beast's age is the table's check.
        if (Node.Ancestor != 0) {
            const std::uint64_t Oldest = Tick - Node.Origin + 2;
            if (Beast.Age < 1 || std::uint64_t(Beast.Age) > Oldest)
                return Fail(Name + " is of age " + std::to_string(Beast.Age) + ", but " +
                            NodeText(Id) + " was born at tick " + std::to_string(Node.Origin) +
                            ": an age of 1 to " + std::to_string(Oldest));
        }
        Node.Living = 1;
    }

    // Up the tree: what lives at or below each node, the counts that Finish keeps.
    for (auto Id = Ids.rbegin(); Id != Ids.rend(); ++Id) {
        TLineageNode& Node = Tree.FNodes.at(*Id);
        const std::string Name = NodeText(*Id);
        if (!Node.End && Node.Living == 0)
            return Fail(Name + " lives, but no slot holds it");
        if (Node.Living == 0 && !Saved.KeepAll)
            return Fail(Name + ": nothing of its line lives, in a tree of the living's ancestors");
        if (Saved.KeepAll && Node.End && (Node.Children[0] == 0) != (Node.Children[1] == 0))
            return Fail(Name + ": one half, in a tree that keeps every beast");
        if (Node.Living > 0) {
            if (Node.Ancestor != 0)
                ++Tree.FNodes.at(Node.Ancestor).Living;
            else
                ++Tree.FLivingRoots;
        }
    }
    if (Saved.KeepAll && Ids.size() != Saved.LastId)
        return Fail("a tree that keeps every beast holds " + std::to_string(Ids.size()) + " of " +
                    std::to_string(Saved.LastId));
    Tree.FSeeded = int(LastSeeded); // at most MaxBeasts: below every born beast's id
    *this = std::move(Tree);
    return true;
}

} // namespace wimmelfeld

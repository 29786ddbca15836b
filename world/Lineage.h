// Who descends from whom: the ids of the beasts, kept beside the table as the lottery is, and
// the tree of their ancestry. The world tells the lineage each seeding; the deaths and divisions
// of a tick the lineage reads from the world's record after the tick (Follow). Nothing here
// draws from the random source or changes the table.
#pragma once

#include "Beast.h"
#include "Conditions.h"
#include "TickEvents.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace wimmelfeld {

// One beast of the tree. A division ends the divided beast and begins two.
struct TLineageNode {
    std::uint64_t Id = 0;
    std::uint64_t Ancestor = 0;       // 0: a seeded beast, without ancestor
    std::uint64_t Origin = 0;         // tick of its birth (0 for the seeded)
    std::optional<std::uint64_t> End; // tick of its death or division; none while alive
    std::int32_t Generation = 1;      // its depth in the tree, the seeded at 1
    TGenes Genes;                     // at birth
    std::int32_t X = 0, Y = 0;        // at birth
    bool Garden = false;              // at birth, by the conditions then in force
    // What lives at or below this node: 1 for itself while alive, and 1 for each of its
    // halves with a living beast at or below it. The node is dropped when it falls to 0,
    // unless every node is kept.
    std::int32_t Living = 0;
    // The two halves it divided into, 0 before it divides and for a half that was dropped.
    std::array<std::uint64_t, 2> Children{};
};

// A tree as a world file holds it: what cannot be derived. Each node's Living and Children,
// and the counts of seeded beasts and of living lines, follow from the nodes and the slots.
struct TSavedLineage {
    bool KeepAll = false;
    std::uint64_t LastId = 0;
    std::array<std::uint64_t, MaxBeasts> SlotIds{}; // slot 1 first; 0 for an empty slot
    std::vector<TLineageNode> Nodes;                // in any order; Living and Children unread
};

class TLineage {
public:
    // KeepAll keeps every node ever born; otherwise the lines that die out are dropped.
    explicit TLineage(bool KeepAll = false) : FKeepAll(KeepAll) {}

    // The tick that births and ends are recorded with: the run sets it before each tick.
    void SetTick(std::uint64_t Tick) { FTick = Tick; }
    std::uint64_t Tick() const { return FTick; }

    // An empty tree, ids counted from 1 again.
    void Clear();
    // The beasts of slots 1..Count seeded: ids in slot order, without ancestors.
    void Seed(const TBeastTable& Beasts, int Count, const TConditions& Conditions);
    // The beast in Slot of a table of Count beasts dies; the ids behind it move down a slot
    // as the table closes the gap. A beast without id (put into the table by hand) ends no
    // node, and its halves get no ids.
    void Kill(int Slot, int Count);
    // The beast in Slot divided into itself and the beast appended in Child: both get new ids
    // (Slot's first) with the divided beast as ancestor, which ends. The halves' genes and
    // squares are read from Beasts as they are now.
    void Divide(const TBeastTable& Beasts, int Slot, int Child, const TConditions& Conditions);
    // The deaths and divisions of Events (a tick's, TWorld::Events()), in their order, each as
    // Kill and Divide take it, the halves as they were born; Conditions are those the tick ran
    // under (their garden marks a birth's place).
    void Follow(const TTickEvents& Events, const TConditions& Conditions);

    // Puts back the tree of Saved for the table Beasts at tick Tick, refusing what the steps
    // cannot have made: an id twice, above the last id, or for an empty slot; an ancestor that
    // is missing, that was born after its half or that had not ended at its half's birth; a
    // generation other than the depth in the tree; a birth or an end after Tick; a living beast
    // without a node, with an ended node, with another generation or genes than its node or
    // older than the ticks since its node's birth allow; a
    // node alive without a beast; a line with nothing living in a pruned tree, a missing beast
    // or a lone half in one that keeps all. True when taken (the tree is then Saved's, Mrca()
    // included); otherwise false with the reason in plain English in Why, the tree unchanged.
    bool Restore(const TSavedLineage& Saved, const TBeastTable& Beasts, std::uint64_t Tick,
                 std::string& Why);

    // The id of the beast in Slot (1..MaxBeasts), 0 for an empty slot and for a beast put
    // into the table by hand after the seeding (its line is unknown, and so are its halves').
    std::uint64_t IdAt(int Slot) const { return SlotIds[std::size_t(Slot - 1)]; }
    const std::unordered_map<std::uint64_t, TLineageNode>& Nodes() const { return FNodes; }
    bool KeepsAll() const { return FKeepAll; }
    // The last id given, 0 before the first seeding.
    std::uint64_t LastId() const { return FLastId; }
    // The most recent common ancestor of all living beasts: the deepest node that every living
    // beast is or descends from. None in an empty world and while the living descend from
    // more than one seeded beast. Amortised constant time: the ancestor only moves down the
    // tree while the world lives (births add descendants of the living), so the search goes on
    // from where it last stopped.
    std::optional<std::uint64_t> Mrca() const;
    // The tick at which Mrca() was born.
    std::optional<std::uint64_t> MrcaOrigin() const;
    // The tick at which the tree's last living line ended, once every line has died out: none
    // while a beast of it lives, before the first seeding, and in a tree put back by Restore
    // after it died out (a world file keeps no such tick).
    std::optional<std::uint64_t> DiedOut() const { return FDiedOut; }

private:
    std::uint64_t Begin(const TGenes& Genes, std::int32_t X, std::int32_t Y, std::uint64_t Ancestor,
                        const TConditions& Conditions);
    void Divide(int Slot, int Child, const TGenes& Genes, const TGenes& ChildGenes, std::int32_t X,
                std::int32_t Y, std::int32_t ChildX, std::int32_t ChildY,
                const TConditions& Conditions);
    // Ends the living node Id and drops what no living beast descends from any more.
    void Finish(std::uint64_t Id);

    bool FKeepAll;
    std::uint64_t FTick = 0;
    std::uint64_t FLastId = 0;
    int FSeeded = 0;                 // beasts of the last seeding, ids 1..FSeeded
    int FLivingRoots = 0;            // seeded beasts with a living beast at or below them
    mutable std::uint64_t FMrca = 0; // where Mrca() last stopped, 0 before it found one
    std::optional<std::uint64_t> FDiedOut;
    std::array<std::uint64_t, MaxBeasts> SlotIds{};
    std::unordered_map<std::uint64_t, TLineageNode> FNodes;
};

} // namespace wimmelfeld

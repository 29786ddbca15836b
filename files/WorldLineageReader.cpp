/*
 * Reads a state's "lineage" member into a TSavedLineage and has a fresh lineage of the run restore
 * from it. Before version 3 the member must be absent; version 3 holds the nodes in full; version
 * 4 adds chains, each a listed node's id followed by steps that ReadStep turns into whole nodes,
 * appended after the listed ones. The checks here cover only kinds and that derived numbers fit
 * their types. Whether the tree fits the beast table and the tick count is Restore's, and its
 * reason becomes a BadLineage refusal.
 */
#include "WorldLineageReader.h"

#include "WorldStateFields.h"

#include <climits>
#include <unordered_map>

namespace wimmelfeld::worldfile {

namespace {

TLineageNode ReadNode(const TJson& Value, const std::string& What) {
    // The indices follow the node layout: 0 to 4 run from the id to the generation, genes 1..6 sit
    // at 5..10, X at 11, Y at 12 and Garden at 13, fourteen in all.
    const TJson& Entry = ArrayOf(Value, What, NodeFields);
    TLineageNode Node;
    Node.Id = UnsignedOf(Entry[0], What + " id");
    Node.Ancestor = UnsignedOf(Entry[1], What + " ancestor");
    Node.Origin = UnsignedOf(Entry[2], What + " origin");
    // A null end leaves End unset, which ReadStep reads as a living node.
    if (!Entry[3].is_null())
        Node.End = UnsignedOf(Entry[3], What + " end");
    Node.Generation = std::int32_t(IntegerIn(Entry[4], What + " generation", 1, INT32_MAX));
    for (int K = 1; K <= GeneCount; ++K)
        Node.Genes[K] = std::int32_t(IntegerIn(
            Entry[std::size_t(4 + K)], What + " gene " + std::to_string(K), INT32_MIN, INT32_MAX));
    Node.X = std::int32_t(IntegerIn(Entry[5 + GeneCount], What + " X", INT32_MIN, INT32_MAX));
    Node.Y = std::int32_t(IntegerIn(Entry[6 + GeneCount], What + " Y", INT32_MIN, INT32_MAX));
    Node.Garden = IntegerIn(Entry[7 + GeneCount], What + " garden", 0, 1) == 1;
    return Node;
}

// The node a step makes after Before, its ancestor; what is derived cannot overflow.
TLineageNode ReadStep(const TJson& Value, const std::string& What, const TLineageNode& Before) {
    const TJson& Step = ArrayOf(Value, What, StepFields);
    // A step's origin is its ancestor's end, so a living ancestor can have no step after it.
    if (!Before.End)
        Refuse(TWorldFault::BadLineage,
               What + ": follows node " + std::to_string(Before.Id) + ", which lives");
    // The new generation is Before's plus one, so Before's must stay below INT32_MAX.
    if (Before.Generation == INT32_MAX)
        Refuse(TWorldFault::BadLineage,
               What + ": a generation beyond " + std::to_string(INT32_MAX));
    TLineageNode Node;
    const std::uint64_t IdStep = UnsignedOf(Step[0], What + " id step");
    // A zero step would repeat an id, and the sum must stay within 64 bits: node 10 with a step of
    // 3 gives node 13.
    if (IdStep == 0 || IdStep > UINT64_MAX - Before.Id)
        Refuse(TWorldFault::BadLineage, What + ": id step " + std::to_string(IdStep) +
                                            " after node " + std::to_string(Before.Id));
    Node.Id = Before.Id + IdStep;
    Node.Ancestor = Before.Id;
    Node.Origin = *Before.End;
    if (!Step[1].is_null()) {
        const std::uint64_t Life = UnsignedOf(Step[1], What + " life");
        // Origin plus Life must not wrap: an origin of 500 and a life of 20 give an end of 520.
        if (Life > UINT64_MAX - Node.Origin)
            Refuse(TWorldFault::BadLineage, What + ": a life of " + std::to_string(Life) +
                                                " ticks from tick " + std::to_string(Node.Origin));
        Node.End = Node.Origin + Life;
    }
    Node.X = std::int32_t(IntegerIn(Step[2], What + " X", INT32_MIN, INT32_MAX));
    Node.Y = std::int32_t(IntegerIn(Step[3], What + " Y", INT32_MIN, INT32_MAX));
    Node.Garden = IntegerIn(Step[4], What + " garden", 0, 1) == 1;
    Node.Generation = Before.Generation + 1;
    for (int K = 1; K <= GeneCount; ++K) {
        const std::string Name = What + " gene " + std::to_string(K);
        // Two int32 genes differ by at most UINT32_MAX either way, so this range admits every
        // possible change, and the 64-bit sum cannot overflow before it is held to the int32
        // range. Gene 5 with a change of −7 gives −2.
        const std::int64_t Change = IntegerIn(Step[std::size_t(4 + K)], Name + " change",
                                              -std::int64_t(UINT32_MAX), UINT32_MAX);
        Node.Genes[K] =
            std::int32_t(IntegerIn(Before.Genes[K] + Change, Name, INT32_MIN, INT32_MAX));
    }
    return Node;
}

} // namespace

void ReadLineage(const TJson& State, std::int64_t Version, const TBeastTable& Beasts,
                 std::uint64_t Ticks, TWorldRun& Run) {
    const auto Found = State.find("lineage");
    // Versions 1 and 2 had no tree: the member must be absent, and Run.Lineage is left as it is.
    if (Version < LineageVersion) {
        if (Found != State.end())
            Refuse(TWorldFault::BadState,
                   "a version " + std::to_string(Version) + " state with \"lineage\"");
        return;
    }
    if (Found == State.end())
        Refuse(TWorldFault::BadState,
               "no field \"lineage\" in a version " + std::to_string(Version) + " state");
    const TJson& Object = *Found;
    if (Object.is_null())
        return; // a run that kept none
    const bool Chained = Version >= PackedVersion;
    // The exact count together with the Member lookups below means the object holds these names
    // and no others.
    if (!Object.is_object() || Object.size() != (Chained ? 5u : 4u))
        Refuse(TWorldFault::BadState, Chained ? "\"lineage\" is not an object of \"keepAll\", "
                                                "\"lastId\", \"slots\", \"nodes\" and \"chains\""
                                              : "\"lineage\" is not an object of \"keepAll\", "
                                                "\"lastId\", \"slots\" and \"nodes\"");
    TSavedLineage Saved;
    const TJson& KeepAll = Member(Object, "keepAll");
    if (!KeepAll.is_boolean())
        Refuse(TWorldFault::BadState, "the lineage's \"keepAll\" is not true or false");
    Saved.KeepAll = KeepAll.get<bool>();
    Saved.LastId = UnsignedOf(Member(Object, "lastId"), "the lineage's last id");
    const TJson& Slots = ArrayOf(Member(Object, "slots"), "the lineage's slots", MaxBeasts);
    for (std::size_t I = 0; I < Saved.SlotIds.size(); ++I)
        Saved.SlotIds[I] = UnsignedOf(Slots[I], "the id of slot " + std::to_string(I + 1));
    const TJson& Nodes = Member(Object, "nodes");
    if (!Nodes.is_array())
        Refuse(TWorldFault::BadState, "the lineage's nodes are not an array");
    Saved.Nodes.reserve(Nodes.size());
    for (std::size_t I = 0; I < Nodes.size(); ++I)
        Saved.Nodes.push_back(ReadNode(Nodes[I], "lineage node " + std::to_string(I + 1)));
    if (Chained) {
        const TJson& Chains = Member(Object, "chains");
        if (!Chains.is_array())
            Refuse(TWorldFault::BadState, "the lineage's chains are not an array");
        // Each chain follows a node of "nodes"; a node twice is Restore's to refuse.
        std::unordered_map<std::uint64_t, std::size_t> Listed;
        for (std::size_t I = 0; I < Saved.Nodes.size(); ++I)
            Listed.emplace(Saved.Nodes[I].Id, I);
        for (std::size_t I = 0; I < Chains.size(); ++I) {
            const std::string What = "lineage chain " + std::to_string(I + 1);
            const TJson& Chain = Chains[I];
            // At least the first id and one step.
            if (!Chain.is_array() || Chain.size() < 2)
                Refuse(TWorldFault::BadState, What + " is not an array of an id and steps");
            const std::uint64_t First = UnsignedOf(Chain[0], What + " first id");
            const auto Anchor = Listed.find(First);
            if (Anchor == Listed.end())
                Refuse(TWorldFault::BadLineage,
                       What + ": follows node " + std::to_string(First) + ", not among the nodes");
            // A copy, not a reference: push_back below may move the vector's elements.
            TLineageNode Before = Saved.Nodes[Anchor->second];
            for (std::size_t J = 1; J < Chain.size(); ++J) {
                Before = ReadStep(Chain[J], What + " step " + std::to_string(J), Before);
                Saved.Nodes.push_back(Before);
            }
        }
    }
    Run.Lineage.emplace();
    // Restore gets the whole record with the beast table and the tick count; its reason becomes
    // the detail.
    if (std::string Why; !Run.Lineage->Restore(Saved, Beasts, Ticks, Why))
        Refuse(TWorldFault::BadLineage, Why);
}

} // namespace wimmelfeld::worldfile

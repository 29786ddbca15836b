/*
 * Builds a beast's line of descent from the lineage's nodes, and finds the statistics rows where
 * the living's most recent common ancestor changed. DescentOf walks up the Ancestor links and
 * reverses the steps. It then walks up once from every living slot until it meets the line, and a
 * suffix sum turns those hits into each step's Descendants.
 */
#include "Descent.h"

#include "Turning.h"

#include <algorithm>
#include <unordered_map>

namespace wimmelfeld {

std::vector<std::size_t> TDescent::Moves() const {
    std::vector<std::size_t> Result;
    for (std::size_t I = 1; I < Steps.size(); ++I)
        if (Steps[I].Garden != Steps[I - 1].Garden)
            Result.push_back(I);
    return Result;
}

std::optional<TDescent> DescentOf(const TLineage& Lineage, std::uint64_t Id) {
    const auto& Nodes = Lineage.Nodes();
    if (Nodes.find(Id) == Nodes.end())
        return std::nullopt;
    TDescent Descent;
    // Up from the beast to its seeded ancestor, then turned round.
    for (auto It = Nodes.find(Id); It != Nodes.end();
         It = It->second.Ancestor == 0 ? Nodes.end() : Nodes.find(It->second.Ancestor)) {
        const TLineageNode& Node = It->second;
        TDescentStep Step;
        Step.Id = Node.Id;
        Step.Origin = Node.Origin;
        Step.Generation = Node.Generation;
        Step.Genes = Node.Genes;
        const TTurnLottery Lottery = MakeTurnLottery(Node.Genes);
        for (std::size_t K = 0; K < Step.Chances.size(); ++K)
            Step.Chances[K] = Lottery.Share[K];
        Step.Garden = Node.Garden;
        Descent.Steps.push_back(Step);
    }
    std::reverse(Descent.Steps.begin(), Descent.Steps.end());

    // Each living beast counts for the deepest step of the line that it is or descends from,
    // and so for every step above that one: the walk up stops at the line.
    std::unordered_map<std::uint64_t, std::size_t> OnLine;
    for (std::size_t I = 0; I < Descent.Steps.size(); ++I)
        OnLine.emplace(Descent.Steps[I].Id, I);
    std::vector<int> Deepest(Descent.Steps.size(), 0);
    // Slots are read from 1 up to the first empty one; a beast that neither is on the line nor
    // descends from it walks to its root and adds to Living only.
    for (int Slot = 1; Slot <= MaxBeasts && Lineage.IdAt(Slot) != 0; ++Slot) {
        ++Descent.Living;
        for (std::uint64_t Up = Lineage.IdAt(Slot); Up != 0;) {
            if (const auto Found = OnLine.find(Up); Found != OnLine.end()) {
                ++Deepest[Found->second];
                break;
            }
            const auto It = Nodes.find(Up);
            Up = It == Nodes.end() ? 0 : It->second.Ancestor;
        }
    }
    int Below = 0;
    // Suffix sum: Deepest [1, 0, 2] gives Descendants 3, 2, 2, each step counting the hits at it
    // and below it.
    for (std::size_t I = Descent.Steps.size(); I-- > 0;)
        Descent.Steps[I].Descendants = Below += Deepest[I];
    return Descent;
}

std::vector<std::uint64_t> MrcaJumps(std::span<const TStatisticsRow> Rows) {
    std::vector<std::uint64_t> Ticks;
    for (std::size_t I = 1; I < Rows.size(); ++I)
        if (Rows[I].Stats.MrcaTick && Rows[I].Stats.MrcaTick != Rows[I - 1].Stats.MrcaTick)
            Ticks.push_back(Rows[I].Tick);
    return Ticks;
}

} // namespace wimmelfeld

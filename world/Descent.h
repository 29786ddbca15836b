// A beast's line of descent: its ancestors back to the seeded beast it descends from, read
// from the run's lineage, with what each of them was at its birth and how many of the living
// descend from it. What the history window shows for a beast clicked in the field.
#pragma once

#include "Beast.h"
#include "Lineage.h"
#include "Statistics.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace wimmelfeld {

// One beast of the line, as it was born.
struct TDescentStep {
    std::uint64_t Id = 0;
    std::uint64_t Origin = 0; // tick of its birth (0 for the seeded)
    std::int32_t Generation = 1;
    TGenes Genes;
    // Its turn chances in percent as its lottery holds them (MakeTurnLottery's shares):
    // turn k of k x 60 degrees at index k - 1.
    std::array<int, GeneCount> Chances{};
    bool Garden = false; // born in the garden, by the conditions then in force
    // How many of the living beasts are it or descend from it.
    int Descendants = 0;
};

struct TDescent {
    // The seeded beast first, the beast asked for last; each step the ancestor of the next.
    std::vector<TDescentStep> Steps;
    int Living = 0; // the living beasts of the lineage
    std::uint64_t Id() const { return Steps.back().Id; }
    // The ancestor of the beast asked for, 0 for a seeded beast.
    std::uint64_t Ancestor() const { return Steps.size() > 1 ? Steps[Steps.size() - 2].Id : 0; }
    // The steps born on the other side of the garden's edge from their ancestor: where the
    // line moved between the garden and the open field, in the order of the line.
    std::vector<std::size_t> Moves() const;
};

// The line of the beast Id of Lineage, none when the lineage holds no node Id. The pruned tree
// keeps every ancestor of the living, so a living beast's line is whole; so is every line of a
// tree that keeps all. Walks up once from each living beast: about its line's length in steps
// for each, a few hundred thousand for lines thousands of generations long, fine per click.
std::optional<TDescent> DescentOf(const TLineage& Lineage, std::uint64_t Id);

// The ticks of the rows at which the most recent common ancestor of the living changed from
// the row before: one line took over the living, a sweep came to its end. A row whose ancestor
// is none (the living descend from several seeded beasts, or none live) marks nothing; the
// first row with one after rows without marks its tick. Rows in the order of their ticks.
std::vector<std::uint64_t> MrcaJumps(std::span<const TStatisticsRow> Rows);

} // namespace wimmelfeld

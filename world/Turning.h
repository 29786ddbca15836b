// Headings, turns and the turn lottery that a beast's genes define.
#pragma once

#include "Beast.h"

#include <array>
#include <cassert>
#include <cstdint>

namespace wimmelfeld {

// Heading d (1..6) steps by (StepX[d], StepY[d]); heading d + 1 is heading d turned 60 degrees
// clockwise on the screen. Index 0 is unused.
constexpr std::array<int, 7> StepX{0, 0, +2, +2, 0, -2, -2};
constexpr std::array<int, 7> StepY{0, -2, -1, +1, +2, +1, -1};

// New heading after a beast was put back over the left or right border, and over the top or
// bottom border. Index 0 is unused.
constexpr std::array<std::uint8_t, 7> ColumnBounce{0, 4, 6, 5, 1, 3, 2};
constexpr std::array<std::uint8_t, 7> RowBounce{0, 4, 3, 2, 1, 6, 5};

// Heading after turning by Turn x 60 degrees clockwise (turn 6 keeps the heading); both in
// 1..6, so one subtraction counts the sum round six.
constexpr std::uint8_t Turned(int Direction, int Turn) {
    assert(Direction >= 1 && Direction <= 6 && Turn >= 1 && Turn <= 6);
    const int D = Direction + Turn;
    return std::uint8_t(D > 6 ? D - 6 : D);
}

// Weight of turn k, 2^gene(k), relative to the largest of the six: 2^(gene(k) - largest).
// Scaling all six by one power of two leaves every share exactly as the plain weights give it
// wherever those are finite, and stays finite at any gene, where 2^gene alone would overflow
// above 1023 and vanish below -1074.
std::array<double, GeneCount> TurnWeights(const TGenes& Genes);

// The lottery that ChooseTurn draws from: turn k holds Share[k-1] = Round(100 * (w(k) / S))
// consecutive entries, Total = the sum of the six (97..103 entries). Turn k comes up with
// probability Share[k-1] / Total; a share of 0 never comes up.
struct TTurnLottery {
    std::array<std::uint8_t, GeneCount> Share{};
    int Total = 0;

    // The turn at position Position + 1 of the lottery, for Position in 0..Total-1.
    int TurnAt(int Position) const;
};

TTurnLottery MakeTurnLottery(const TGenes& Genes);

// The chances that the beast inspection shows: Round(w(k) * 100 / S), product first. This
// rounds differently from the lottery's quotient-first share in rare last-bit cases, and so is
// kept apart from it.
std::array<int, GeneCount> TurnPercentages(const TGenes& Genes);

// The most entries a lottery can hold: six shares of exactly 100 in all, each rounded up by at
// most one half.
constexpr int MaxLotteryEntries = 103;

// A lottery spelled out entry by entry, for ChooseTurn: Turn[p] = TurnAt(p) for p in
// 0..Total-1, made for Genes. 128 bytes; a world keeps one beside each slot of its table.
struct TTurnTable {
    TGenes Genes;
    std::uint8_t Total = 0;
    std::array<std::uint8_t, MaxLotteryEntries> Turn{};
};

TTurnTable MakeTurnTable(const TGenes& Genes);

} // namespace wimmelfeld

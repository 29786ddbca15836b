/*
 * Turns a beast's six genes into the chances of its six turns. TurnWeights gives each gene a
 * power-of-two weight relative to the largest gene. MakeTurnLottery rounds each weight's share of
 * the sum to whole entries, and MakeTurnTable spells those entries out in turn order.
 * TurnPercentages repeats the weighting for display, rounding its product first.
 */
#include "Turning.h"

#include "Round.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace wimmelfeld {

std::array<double, GeneCount> TurnWeights(const TGenes& Genes) {
    // The largest gene gets weight 2^0 = 1, so the sum is at least 1.
    const std::int64_t Largest = *std::max_element(Genes.Values.begin(), Genes.Values.end());
    std::array<double, GeneCount> Weights{};
    for (int K = 1; K <= GeneCount; ++K) {
        // 64-bit difference: two 32-bit genes can lie more than 2^31 apart. ldexp is exact
        // and gives 0 far below the smallest subnormal.
        const std::int64_t Below = std::int64_t(Genes[K]) - Largest;
        // Example: genes 3 and 1 give Below -2 and weight 0.25. Clamping at -4000 keeps the int
        // conversion in range, and the result is still 0.
        Weights[std::size_t(K - 1)] = std::ldexp(1.0, int(std::max<std::int64_t>(Below, -4000)));
    }
    return Weights;
}

static double SumOf(const std::array<double, GeneCount>& Weights) {
    double Sum = 0;
    for (double W : Weights) // k = 1..6 in order: the sum's rounding depends on it
        Sum += W;
    return Sum;
}

int TTurnLottery::TurnAt(int Position) const {
    assert(Position >= 0 && Position < Total);
    int End = 0;
    // Only turns 1..5 are tested. A zero share leaves End unchanged and is skipped. Example:
    // shares 50, 0, 0, 0, 0, 50 map position 49 to turn 1 and position 50 to turn 6.
    for (int K = 1; K < GeneCount; ++K) {
        End += Share[std::size_t(K - 1)];
        if (Position < End)
            return K;
    }
    return GeneCount; // the remaining positions up to Total
}

TTurnLottery MakeTurnLottery(const TGenes& Genes) {
    const auto Weights = TurnWeights(Genes);
    const double Sum = SumOf(Weights);
    TTurnLottery Lottery;
    for (std::size_t K = 0; K < GeneCount; ++K) {
        // Weights[K] / Sum lies in 0..1, so each share is 0..100 and fits a byte.
        Lottery.Share[K] = std::uint8_t(Round(100 * (Weights[K] / Sum)));
        Lottery.Total += Lottery.Share[K];
    }
    return Lottery;
}

std::array<int, GeneCount> TurnPercentages(const TGenes& Genes) {
    const auto Weights = TurnWeights(Genes);
    const double Sum = SumOf(Weights);
    std::array<int, GeneCount> Percent{};
    for (std::size_t K = 0; K < GeneCount; ++K)
        Percent[K] = Round(Weights[K] * 100 / Sum);
    return Percent;
}

TTurnTable MakeTurnTable(const TGenes& Genes) {
    const TTurnLottery Lottery = MakeTurnLottery(Genes);
    assert(Lottery.Total >= 1 && Lottery.Total <= MaxLotteryEntries);
    TTurnTable Table;
    Table.Genes = Genes;
    Table.Total = std::uint8_t(Lottery.Total);
    // Entries fill in turn order, so Table.Turn[p] equals Lottery.TurnAt(p).
    int Position = 0;
    for (int K = 1; K <= GeneCount; ++K)
        for (int Entry = 0; Entry < Lottery.Share[std::size_t(K - 1)]; ++Entry)
            Table.Turn[std::size_t(Position++)] = std::uint8_t(K);
    return Table;
}

} // namespace wimmelfeld

/*
 * Finds the turn that holds the largest share of a lottery, or 0 on a tie.
 */
#include "Habit.h"

#include "Turning.h"

#include <algorithm>

namespace wimmelfeld {

int HabitOf(const TGenes& Genes) {
    const TTurnLottery Lottery = MakeTurnLottery(Genes);
    const auto Largest = std::max_element(Lottery.Share.begin(), Lottery.Share.end());
    // Shares of 3, 3 and 1 give 0, where max_element alone would pick the first 3.
    const bool Tied = std::count(Lottery.Share.begin(), Lottery.Share.end(), *Largest) > 1;
    return Tied ? 0 : int(Largest - Lottery.Share.begin()) + 1;
}

} // namespace wimmelfeld

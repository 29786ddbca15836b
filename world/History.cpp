#include "History.h"

#include <algorithm>
#include <cassert>

namespace wimmelfeld {

THistory::THistory(std::size_t Capacity, std::uint64_t BaseStride)
    : FCapacity(Capacity), FBaseStride(BaseStride), FStride(BaseStride) {
    assert(Capacity >= 2 && BaseStride >= 1);
    FRows.reserve(Capacity);
}

void THistory::Clear() {
    FRows.clear();
    FStride = FBaseStride;
    ++FVersion;
}

bool THistory::Restore(std::uint64_t Stride, const std::vector<TStatisticsRow>& Rows,
                       std::string& Why) {
    // Stride = BaseStride * 2^k; the loop ends before the product could overflow.
    std::uint64_t Candidate = FBaseStride;
    while (Candidate < Stride && Candidate <= UINT64_MAX / 2)
        Candidate *= 2;
    if (Candidate != Stride) {
        Why = "stride " + std::to_string(Stride) + " is not " + std::to_string(FBaseStride) +
              " times a power of two";
        return false;
    }
    if (Rows.size() > FCapacity) {
        Why = std::to_string(Rows.size()) + " rows, at most " + std::to_string(FCapacity);
        return false;
    }
    for (std::size_t I = 0; I < Rows.size(); ++I) {
        const std::uint64_t Tick = Rows[I].Tick;
        if (I > 0 && Tick <= Rows[I - 1].Tick) {
            Why = "row " + std::to_string(I + 1) + ": tick " + std::to_string(Tick) +
                  " not after tick " + std::to_string(Rows[I - 1].Tick);
            return false;
        }
        // Only a halving leaves a row off the stride: the lone newest row, an odd multiple of
        // the stride before it, which stays first while later rows join it.
        const bool Fits =
            Tick % Stride == 0 || (I == 0 && Stride > FBaseStride && Tick % (Stride / 2) == 0);
        if (!Fits) {
            Why = "row " + std::to_string(I + 1) + ": tick " + std::to_string(Tick) +
                  " does not fit the stride " + std::to_string(Stride);
            return false;
        }
    }
    FRows.assign(Rows.begin(), Rows.end());
    FStride = Stride;
    ++FVersion;
    return true;
}

void THistory::Add(const TStatisticsRow& Row) {
    assert(Due(Row.Tick));
    assert(FRows.empty() || Row.Tick > FRows.back().Tick);
    FRows.push_back(Row);
    ++FVersion;
    if (FRows.size() < FCapacity)
        return;
    // Halve the resolution: keep the rows at multiples of the doubled stride, tick 0 among
    // them. A history that holds only odd multiples still keeps its newest row at the end.
    const std::uint64_t Wider = 2 * FStride;
    const TStatisticsRow Last = FRows.back();
    std::erase_if(FRows, [Wider](const TStatisticsRow& R) { return R.Tick % Wider != 0; });
    if (FRows.empty())
        FRows.push_back(Last);
    FStride = Wider;
}

} // namespace wimmelfeld

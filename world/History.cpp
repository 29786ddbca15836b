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

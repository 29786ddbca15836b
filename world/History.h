// A run's statistics over its whole length in bounded memory: rows at every Stride-th tick,
// where Stride doubles (and every other row is dropped) whenever the history fills up. The
// rows kept are exact measurements at their ticks, so a history saved as CSV matches a
// runner's rows at the same ticks.
#pragma once

#include "Statistics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wimmelfeld {

class THistory {
public:
    // Capacity: rows held at most (2 or more). BaseStride: ticks between rows of a new
    // history (1 or more).
    static constexpr std::size_t DefaultCapacity = 2048;
    static constexpr std::uint64_t DefaultBaseStride = 100;
    explicit THistory(std::size_t Capacity = DefaultCapacity,
                      std::uint64_t BaseStride = DefaultBaseStride);

    // Forgets every row and goes back to BaseStride.
    void Clear();
    // True when a row for Tick belongs in the history: measure only then.
    bool Due(std::uint64_t Tick) const { return Tick % FStride == 0; }
    // Appends a row whose Tick is Due and later than the last one. When the history is full
    // afterwards, the rows at odd multiples of Stride are dropped and Stride doubles.
    void Add(const TStatisticsRow& Row);

    const std::vector<TStatisticsRow>& Rows() const { return FRows; }
    std::uint64_t Stride() const { return FStride; }
    // Goes up with every change, so that a view redraws only when there is something new.
    std::uint64_t Version() const { return FVersion; }

private:
    std::size_t FCapacity;
    std::uint64_t FBaseStride;
    std::uint64_t FStride;
    std::uint64_t FVersion = 0;
    std::vector<TStatisticsRow> FRows;
};

} // namespace wimmelfeld

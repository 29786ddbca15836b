// A run's statistics over its whole length in bounded memory: rows at every Stride-th tick,
// where Stride doubles (and every other row is dropped) whenever the history fills up. The
// rows kept are exact measurements at their ticks, so a history saved as CSV matches a
// runner's rows at the same ticks.
#pragma once

#include "Statistics.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wimmelfeld {

// The largest tick a run counts to since its new world: a run stops there instead of wrapping
// the counter around (which would make the history's ticks go backwards). Half the counter's
// range, so that a saved world at any tick still leaves room to run on: 2^63 ticks take about
// 290 000 years at a million ticks a second.
constexpr std::uint64_t MaxTicks = std::uint64_t(1) << 63;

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

    // Puts back a saved history: Rows and Stride as Rows() and Stride() gave them, for this
    // history's capacity and base stride. Afterwards Due and Add behave exactly as in the
    // history that was saved. Refuses what Clear and Add cannot have made: a Stride that is
    // not BaseStride times a power of two, ticks not increasing, a tick that is no multiple of
    // Stride (the first row may be a multiple of Stride / 2 only: the newest row that a
    // halving keeps when it drops all others), more rows than the capacity. On refusal it
    // returns false, says why in Why (plain English) and leaves the history as it was.
    bool Restore(std::uint64_t Stride, const std::vector<TStatisticsRow>& Rows, std::string& Why);

    std::size_t Capacity() const { return FCapacity; }
    std::uint64_t BaseStride() const { return FBaseStride; }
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

// "Aufenthalt": how often each pixel of the field lay under a beast, counted over the ticks
// recorded since the map was last cleared. A beast counts the four pixels of its square.
#pragma once

#include <cstdint>
#include <vector>

namespace wimmelfeld {

class TWorld;

class THeatMap {
public:
    THeatMap();

    // Counts the squares of the world's beasts once. Counts stop at the largest uint32 instead
    // of wrapping.
    void Record(const TWorld& World);
    void Clear();

    // The count of pixel (X, Y) of the field, and the largest count of all (0 while empty).
    std::uint32_t Count(int X, int Y) const;
    std::uint32_t Max() const { return FMax; }
    // The ticks counted since the last Clear.
    std::uint64_t Ticks() const { return FTicks; }
    // Row-major FieldWidth * FieldHeight counts; nullptr before the first Record (the 1.9 MB
    // of counts are taken only when the heat map is used).
    const std::uint32_t* Counts() const { return FCounts.empty() ? nullptr : FCounts.data(); }

private:
    std::vector<std::uint32_t> FCounts;
    std::uint32_t FMax = 0;
    std::uint64_t FTicks = 0;
};

} // namespace wimmelfeld

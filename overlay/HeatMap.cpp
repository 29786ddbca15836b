/*
 * Counts, for each field pixel, how many recorded ticks a beast's 2 x 2 square covered it. The
 * largest count and the number of recorded ticks are kept beside the counts.
 */
#include "HeatMap.h"

#include "FieldPicture.h"
#include "World.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace wimmelfeld {

THeatMap::THeatMap() = default;

void THeatMap::Record(const TWorld& World) {
    constexpr std::uint32_t Top = std::numeric_limits<std::uint32_t>::max();
    // The counts are allocated on the first Record, so until then Count returns 0 and Clear has
    // nothing to zero.
    if (FCounts.empty())
        FCounts.assign(std::size_t(FieldWidth) * FieldHeight, 0);
    std::uint32_t* const Counts = FCounts.data();
    std::uint32_t Max = FMax;
    // The loop stops at the first slot that is not occupied.
    for (int Slot = 1; World.Beasts.Occupied(Slot); ++Slot) {
        const TBeast& B = World.Beasts[Slot];
        // The square's four pixels, those of it inside the field (a beast on the border has
        // part of its square outside).
        for (int Y = std::max(B.Y - 1, 0); Y <= std::min(B.Y, FieldHeight - 1); ++Y)
            for (int X = std::max(B.X - 1, 0); X <= std::min(B.X, FieldWidth - 1); ++X) {
                std::uint32_t& Count = Counts[std::size_t(Y) * FieldWidth + std::size_t(X)];
                // The count saturates at the uint32 maximum instead of wrapping to 0, so Max never
                // drops below a count.
                Count += Count != Top;
                Max = std::max(Max, Count);
            }
    }
    FMax = Max;
    ++FTicks;
}

void THeatMap::Clear() {
    std::fill(FCounts.begin(), FCounts.end(), 0);
    FMax = 0;
    FTicks = 0;
}

std::uint32_t THeatMap::Count(int X, int Y) const {
    assert(TFieldPicture::Inside(X, Y));
    return FCounts.empty() ? 0 : FCounts[std::size_t(Y) * FieldWidth + std::size_t(X)];
}

} // namespace wimmelfeld

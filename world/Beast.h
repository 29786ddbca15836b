// One beast's record and the fixed table of them. Slots are numbered 1..MaxBeasts everywhere.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

namespace wimmelfeld {

constexpr int MaxBeasts = 300;
constexpr int GeneCount = 6;

// Movement genes 1..6; gene k weighs the turn of k x 60 degrees. Unbounded: they start at 0
// and drift by at most one step per division.
struct TGenes {
    std::array<std::int32_t, GeneCount> Values{};

    std::int32_t& operator[](int K) {
        assert(K >= 1 && K <= GeneCount);
        return Values[std::size_t(K - 1)];
    }
    std::int32_t operator[](int K) const {
        assert(K >= 1 && K <= GeneCount);
        return Values[std::size_t(K - 1)];
    }
    friend bool operator==(const TGenes&, const TGenes&) = default;
};

struct TBeast {
    std::uint8_t Alive = 0;     // 1: the slot holds a beast
    std::int32_t X = 0;         // column of the lower-right pixel of the beast's square
    std::int32_t Y = 0;         // row of that pixel
    std::int32_t OldX = 0;      // column at which the beast was last drawn
    std::int32_t OldY = 0;      // row at which the beast was last drawn
    std::uint8_t Direction = 1; // heading 1..6
    std::int32_t Age = 0;       // ticks since birth or since the last division
    std::int32_t Generation = 0;
    std::int32_t Energy = 0; // at most MaxEnergy
    TGenes Genes;

    friend bool operator==(const TBeast&, const TBeast&) = default;
};

// Packed: slots 1..n hold the living beasts, slots n+1..MaxBeasts are empty.
class TBeastTable {
public:
    TBeast& operator[](int Slot) {
        assert(Slot >= 1 && Slot <= MaxBeasts);
        return Slots[std::size_t(Slot - 1)];
    }
    const TBeast& operator[](int Slot) const {
        assert(Slot >= 1 && Slot <= MaxBeasts);
        return Slots[std::size_t(Slot - 1)];
    }
    // True for a slot number 1..MaxBeasts that holds a beast; false past the end.
    bool Occupied(int Slot) const { return Slot >= 1 && Slot <= MaxBeasts && (*this)[Slot].Alive; }

private:
    std::array<TBeast, MaxBeasts> Slots{};
};

} // namespace wimmelfeld

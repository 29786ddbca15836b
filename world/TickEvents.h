// What changed the beast table: the deaths and divisions of a tick, in the order they happened,
// each with the slots as they stood at that moment. The world records them as the walk makes
// them, and whoever follows the table beside it (the lineage's ids, the trails) reads them
// after the tick, instead of being called during it.
#pragma once

#include "Beast.h"

#include <array>
#include <cassert>
#include <cstdint>

namespace wimmelfeld {

enum class TTickEventKind : std::uint8_t { Death, Division };

struct TTickEvent {
    TTickEventKind Kind = TTickEventKind::Death;
    // The beasts in the table just before the event: they stood in slots 1..Count.
    std::int16_t Count = 0;
    // A death: the dead beast's slot; the beasts of Slot + 1..Count each moved down a slot,
    // closing the gap, and slot Count became empty. A division: the divided beast's slot, which
    // keeps one half; the other went into slot Count + 1 (Child()).
    std::int16_t Slot = 0;
    // A division's halves as they were born, on the divided beast's square. The half in Slot
    // keeps them for the rest of the tick; the new half moves on in the same tick when the walk
    // reaches it, and may die or divide again before the tick ends.
    std::int32_t X = 0, Y = 0;
    TGenes Genes;      // of the half in Slot
    TGenes ChildGenes; // of the half in Child()

    int Child() const { return Count + 1; }
};

class TTickEvents {
public:
    // A tick's walk visits at most MaxBeasts slots, each at most once, and a visit makes at most
    // one death and one division: a tick never records more.
    static constexpr int Capacity = 2 * MaxBeasts;

    void Clear() { Size = 0; }
    void Add(const TTickEvent& Event) {
        assert(Size < Capacity);
        Events[std::size_t(Size++)] = Event;
    }

    int size() const { return Size; }
    bool empty() const { return Size == 0; }
    const TTickEvent& operator[](int Index) const {
        assert(Index >= 0 && Index < Size);
        return Events[std::size_t(Index)];
    }
    const TTickEvent* begin() const { return Events.data(); }
    const TTickEvent* end() const { return Events.data() + Size; }

private:
    std::array<TTickEvent, Capacity> Events{};
    int Size = 0;
};

} // namespace wimmelfeld

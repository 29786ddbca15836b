// What the field view paints over the world's picture, and the state it keeps for that: the
// habit colours ("Farben"), the trails ("Spuren") and the heat map ("Aufenthalt"). Plain C++
// without Qt, shared by the window and the films. Nothing here draws from the random source or
// changes the world: the client records the run after its ticks and paints when it shows one.
#pragma once

#include "HeatMap.h"
#include "Trails.h"

#include <cstdint>

namespace wimmelfeld {

class TRun;

// Which overlays are on; all off by default, and then Paint gives the world's picture as it is.
struct TOverlayOptions {
    bool Colours = false; // each beast in the colour of its habit
    bool Trails = false;  // each beast's path over its last TTrails::Length ticks
    bool Heat = false;    // where the beasts have been since the heat map was last cleared
    bool Any() const { return Colours || Trails || Heat; }
    friend bool operator==(const TOverlayOptions&, const TOverlayOptions&) = default;
};

class TFieldOverlays {
public:
    // Records the run's beasts after a tick, for the overlays in What that keep a record
    // (trails and heat map; the colours need none). Trails start anew when the run's tick is
    // not the one after the last recorded, so a client may skip ticks between frames and
    // record only the last TTrails::Length before each.
    void Record(const TRun& Run, TOverlayOptions What);
    // Forgets the trails and the heat map: after "Neu", a world loaded, or an overlay turned
    // on.
    void Clear();
    void ClearTrails() { FTrails.Clear(); }
    void ClearHeat() { FHeat.Clear(); }

    // Paints what the field view shows into Rgb: FieldWidth x FieldHeight words row by row in
    // the raster's own form 0xFFRRGGBB (TNativePixel, Qt's Format_RGB32; in memory the bytes
    // B, G, R, 0xFF on a little-endian machine). With every option off these are the world's
    // pixels exactly. The heat map lies translucently over the field, the trails over it and
    // the beasts on top. Trails are drawn only when they were recorded at the run's tick.
    void Paint(const TRun& Run, TOverlayOptions Options, std::uint32_t* Rgb) const;

    const TTrails& Trails() const { return FTrails; }
    const THeatMap& Heat() const { return FHeat; }

private:
    TTrails FTrails;
    THeatMap FHeat;
};

} // namespace wimmelfeld

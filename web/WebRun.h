// The run behind the browser page: one TRun with the overlays the field view paints over it,
// and what the page asks of it in plain values (numbers, strings, bytes), so that the bindings
// only translate. Plain C++ without emscripten, so that the native tests drive it too.
#pragma once

#include "FieldOverlays.h"
#include "Run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wimmelfeld {

class TWebRun {
public:
    // An empty world, as the window before its first "Neu"; the random source seeded with the
    // run's default seed.
    TWebRun();
    TWebRun(const TWebRun&) = delete;
    TWebRun& operator=(const TWebRun&) = delete;

    const TRun& Run() const { return FRun; }

    void Randomize(std::uint32_t Seed) { FRun.Randomize(Seed); }
    std::uint32_t Seed() const { return FRun.Seed(); }
    // What "Neu" does, with the overlays' records cleared.
    void NewWorld();
    // Up to Count ticks, each followed by the record of the overlays that are on (trails and
    // heat map), as the window's timer does; fewer only at the last tick a run counts. Returns
    // the ticks run.
    std::uint32_t Step(std::uint32_t Count);
    // The same ticks without recording: the time-lapse's plain ticks.
    std::uint32_t StepUnrecorded(std::uint32_t Count);
    std::uint64_t Ticks() const { return FRun.Ticks(); }
    int Population() const { return FRun.World().CountBeasts(); }

    // As the window's F5, F6, F7: trails and heat map start afresh when turned on.
    void SetOverlays(TOverlayOptions On);
    TOverlayOptions Overlays() const { return FOverlays; }
    // What the field view shows, FieldWidth x FieldHeight pixels row by row as the bytes R, G,
    // B, 255 (a canvas's ImageData): the world's picture with the overlays that are on. The
    // buffer lives as long as this run and is rewritten by each call.
    const std::uint8_t* Paint();
    // The heat map's largest count, 0 while it is empty.
    std::uint32_t HeatMaximum() const { return FFieldOverlays.Heat().Max(); }

    // The window's crosshair rule: (X, Y) lies in the field and its pixel of the world's
    // picture is a beast's.
    bool CursorAt(int X, int Y) const;
    // The slot that the window's click at field pixel (X, Y) shows: the last beast whose square
    // or its one-pixel margin on the right and below holds the point; 0 for none.
    int BeastAt(int X, int Y) const;

private:
    TRun FRun;
    TFieldOverlays FFieldOverlays;
    TOverlayOptions FOverlays;
    std::vector<std::uint32_t> FNative; // the overlays' painting in the raster's form
    std::vector<std::uint8_t> FRgba;    // FNative as the canvas takes it
};

} // namespace wimmelfeld

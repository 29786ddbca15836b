// The run behind the browser page: one TRun with the overlays the field view paints over it,
// and what the page asks of it in plain values (numbers, strings, bytes), so that the bindings
// only translate. Plain C++ without emscripten, so that the native tests drive it too.
#pragma once

#include "FieldOverlays.h"
#include "Run.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld {

// What the window's panel shows of a clicked beast.
struct TBeastInfo {
    int Generation = 0;
    int Age = 0;
    int Energy = 0;
    std::array<int, GeneCount> Chances{}; // whole percents of turns 1..6, as TurnPercentages
};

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

    // The panel's figures of the beast in Slot (1..MaxBeasts, occupied).
    TBeastInfo BeastInfo(int Slot) const;

    // The history as the page's chart reads it: {"rows":[{column: value, ...}], "changes":
    // [ticks], "coalescences":[ticks], "mrcaTick": tick or null}. Each row holds the columns of
    // HistoryCsv by name, a number or null where the CSV's field is empty; the last row is
    // measured now when the run stands past the history's last (RowsUpToNow).
    std::string HistoryJson() const;
    // "Verlauf speichern": the runner's CSV of RowsUpToNow, with a column for each condition
    // that differs from its default somewhere in the run.
    std::string HistoryCsv() const;
    // "Bild speichern": the world's picture as the runner's PNG.
    std::string FieldPng() const;
    // "Welt speichern": the world file's bytes, as the desktop's. Throws TWorldTooLarge for a
    // world whose file the reader would refuse.
    std::string SaveWorld() const;
    // "Welt laden": an empty string when Bytes were loaded (the overlays' records cleared), else
    // the window's German message naming the file as FileName; then nothing changed.
    std::string LoadWorld(std::string_view Bytes, std::string_view FileName);

    // Every condition with its German label, group, unit, range, default, the value in force
    // and, for a new world's condition, "shaped": the value the world was made with; and the
    // presets: {"fields":[...], "presets":[{"name", "meaning", "toolTip", "values":{name:
    // value}}]}, each preset's values only those it names (PresetNames), its toolTip the
    // window's (PresetToolTip).
    std::string ConditionsJson() const;
    // "name=value&name=value" with the runner's --set names: those conditions changed, the
    // others kept, in force from the next tick on (a new world's at the next "Neu"). An empty
    // string when in force, else the German sentence that says what was refused (the caller
    // says whose conditions were not taken) and nothing changed.
    std::string SetConditions(std::string_view Text);
    // A preset's button: the preset at Index of ConditionPresets in force from the next tick on,
    // as the window's: the values it names changed, the others kept (WithPreset). False, and
    // nothing changed, for an index that names no preset.
    bool ApplyPreset(int Index);
    // The history's line of the conditions that differ from the defaults, as the window's
    // history shows it; empty at the defaults.
    std::string ConditionsSummary() const;

    // Whether the run keeps a lineage (not after loading a world without one, until "Neu").
    bool HasLineage() const { return FRun.Lineage() != nullptr; }
    // The line of descent of the beast in Slot as JSON: {"living", "steps":[{"id", "origin",
    // "generation", "chances":[6], "garden", "descendants"}]}, the seeded ancestor first; "{}"
    // when the run keeps no lineage or the slot has no line.
    std::string DescentJson(int Slot) const;
    // The lineage's tree as the runner's --phylogeny CSV; empty without a lineage.
    std::string PhylogenyCsv() const;
    // The same tree as the runner's --phylogeny FILE.nwk: Newick, the living's branches reaching
    // the tick the run stands at; empty without a lineage.
    std::string PhylogenyNewick() const;

private:
    TRun FRun;
    TFieldOverlays FFieldOverlays;
    TOverlayOptions FOverlays;
    std::vector<std::uint32_t> FNative; // the overlays' painting in the raster's form
    std::vector<std::uint32_t> FRgba;   // the field view's pixels as the canvas takes their bytes
};

} // namespace wimmelfeld

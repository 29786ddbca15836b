// The run behind the browser page: the page's adapter over the session (TSession), which
// decides what a command, a key, a tap and a time-lapse frame do, as it does for the window;
// here only what the page asks of it in plain values (numbers, strings, bytes) and the page's
// own formats (JSON for the conditions and the line of descent), so that the bindings only
// translate. Plain C++ without emscripten, so that the native tests drive it too.
//
// The page's JavaScript names (web/Bindings.cpp): Module.WebRun with the methods below in
// lower camel case (randomize, seed, newWorld, step, stepUnrecorded, ticks, ticksText,
// population, extinctionText, unsaved, keepWorld, worldKept, setOverlays(colours, trails, heat),
// paint, heatMaximum, cursorAt, beastAt, beastInfo, historyCsv, fieldPng, saveWorld, loadWorld,
// conditionsJson, setConditions, setConditionValues(names, values), startConditions() ->
// {names, values, changed}, applyPreset, conditionsSummary, hasLineage, descentJson,
// phylogenyCsv, phylogenyNewick), Module.gardenCentreRange(radius), Module.treeFileTypes() and
// Module.shortened(text) (input as messages show it, Quote.h); and the session's rules, which
// the page asks for instead of restating them (all times in
// milliseconds, as performance.now() gives them):
//   run.lapseFrame() -> {ticks, ran, extinct}
//       One time-lapse frame by the page's clock: plain ticks while the frame's budget lasts,
//       then, with trails or heat on, the recorded ones (TSession::RunLapseFrame). ticks: the
//       ticks run (a number); ran: false when the run's last tick stopped it (the world then
//       waits, as after "Pause"); extinct: every beast has died (the time-lapse ends). The
//       page paints once after it.
//   Module.extinctionAdvice() -> string
//       What to do once every beast has died, said after run.extinctionText().
//   Module.lapseFrameDue(sinceLast, interval) -> bool
//       Whether an animation frame starts a time-lapse frame's ticks, sinceLast ms after the
//       last began, with the speed bar's interval (LapseFrameDue).
//   Module.speedInterval(position) -> number
//       The timer's interval for the speed bar at position 1..200 (SpeedInterval).
//   Module.pacing() -> {speedBase, startInterval, frameBudget, trailLength, lapseSlack,
//                       historyRefresh, chartShare, filmRate, maxFilmRepeats}
//       The session's pace (session/Pacing.h): frameBudget in ms, trailLength in ticks,
//       filmRate in frames a second, chartShare the chart's 1 / share of the time.
//   Module.keyTable() -> [{key, command}, ...]
//       Every key of both faces (session/KeyTable.h): key as KeyboardEvent.code ("F2", "Space"),
//       command one of showHistory, toggleTimeLapse, showConditions, toggleColours,
//       toggleTrails, toggleHeat, runOrPause. Taken only without Ctrl, Alt, Meta or Shift.
//   Module.commandForKey(code) -> string
//       The command of the key named code, "" for a key the faces leave alone.
//   Module.filmFramesDue(elapsed, taken, dropped) -> {add, dropped}
//       The film's frames due elapsed ms after its start with taken frames added and dropped
//       frames' time lost before: add frames of the picture shown now (at most
//       maxFilmRepeats), and the frames' time lost so far (FilmFramesDue).
#pragma once

#include "Extinction.h"
#include "Session.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld {

class TWebRun {
public:
    // An empty world, as the window before its first "Neu"; the random source seeded with the
    // run's default seed.
    TWebRun();
    TWebRun(const TWebRun&) = delete;
    TWebRun& operator=(const TWebRun&) = delete;

    const TRun& Run() const { return FSession.Run(); }
    TSession& Session() { return FSession; }

    void Randomize(std::uint32_t Seed) { FSession.Run().Randomize(Seed); }
    std::uint32_t Seed() const { return Run().Seed(); }
    // What "Neu" does (TSession::NewWorld), going on from the random source's draws.
    void NewWorld() {
        FSession.NewWorld();
        FTakenAt = Ticks();
        FKeeping.reset();
    }
    // TSession::Step and StepUnrecorded: up to Count ticks, recorded or not.
    std::uint32_t Step(std::uint32_t Count) { return FSession.Step(Count); }
    std::uint32_t StepUnrecorded(std::uint32_t Count) { return FSession.StepUnrecorded(Count); }
    // One time-lapse frame by the page's clock (TSession::RunLapseFrame).
    TLapseFrame RunLapseFrame() { return FSession.RunLapseFrame(); }
    std::uint64_t Ticks() const { return Run().Ticks(); }
    int Population() const { return FSession.Population(); }
    // Once every beast has died, the sentence both faces show and what to do then
    // (session/Extinction.h); empty while a beast lives. The page pauses the run on it.
    std::string ExtinctionText() const { return wimmelfeld::ExtinctionText(Run()); }
    static std::string ExtinctionAdvice() { return wimmelfeld::ExtinctionAdvice(); }

    // As the window's F5, F6, F7: trails and heat map start afresh when turned on.
    void SetOverlays(TOverlayOptions On) { FSession.SetOverlays(On); }
    TOverlayOptions Overlays() const { return FSession.Overlays(); }
    // What the field view shows, FieldWidth x FieldHeight pixels row by row as the bytes R, G,
    // B, 255 (a canvas's ImageData): the world's picture with the overlays that are on. The
    // buffer lives as long as this run and is rewritten by each call.
    const std::uint8_t* Paint();
    // The heat map's largest count, 0 while it is empty.
    std::uint32_t HeatMaximum() const { return FSession.FieldOverlays().Heat().Max(); }

    // TSession::CursorAt, BeastAt and BeastInfo: the crosshair, the beast a click or tap shows
    // (0 for none) and its panel's figures.
    bool CursorAt(int X, int Y) const { return FSession.CursorAt(X, Y); }
    int BeastAt(int X, int Y) const { return FSession.BeastAt(X, Y); }
    TBeastInfo BeastInfo(int Slot) const { return FSession.BeastInfo(Slot); }

    // "Verlauf speichern": the runner's CSV of RowsUpToNow, with a column for each condition
    // that differs from its default somewhere in the run.
    std::string HistoryCsv() const { return FSession.HistoryCsv(); }
    // "Bild speichern": the world's picture as the runner's PNG.
    std::string FieldPng() const;
    // "Welt speichern": the world file's bytes, as the desktop's. Throws TWorldTooLarge for a
    // world whose file the reader would refuse.
    std::string SaveWorld() const {
        std::string Bytes = FSession.SaveWorld();
        FTakenAt = Ticks();
        return Bytes;
    }
    // Whether ticks have run since the world was last taken as a file (SaveWorld, for "Welt
    // speichern" or the world the page keeps in the browser's storage), made ("Neu") or loaded:
    // what closing the page would lose. A saved history does not count: no run goes on from it.
    bool Unsaved() const { return Ticks() != FTakenAt; }
    // The world file for the browser's storage, which may refuse it: the world counts as taken
    // only once WorldKept() says it was stored, and then as of the tick it was taken at.
    std::string KeepWorld() {
        FKeeping = Ticks();
        return FSession.SaveWorld();
    }
    void WorldKept() {
        if (FKeeping)
            FTakenAt = *FKeeping;
        FKeeping.reset();
    }
    // "Welt laden": an empty string when Bytes were loaded (the overlays' records cleared), else
    // the German message naming the file as FileName, wholly in German (WorldFileRefusalInGerman);
    // then nothing changed.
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
    std::string SetConditions(std::string_view Text) { return FSession.SetConditionsText(Text); }
    // The same with the names and values as such, as the page's address gives them
    // (TSession::SetConditionValues): the runner's rule for each value, so that what --set
    // refuses is refused here too.
    std::string SetConditionValues(std::span<const std::string> Names,
                                   std::span<const std::string> Values) {
        return FSession.SetConditionValues(Names, Values);
    }
    // What the link after "Neu" names: the start conditions away from their defaults (the
    // runner's names and values, in ConditionTable's order), so that the link makes this run's
    // start; and whether conditions were changed since, when the link makes the start and not
    // the present.
    struct TStartConditions {
        std::vector<std::string> Names;
        std::vector<int> Values;
        bool Changed = false;
    };
    TStartConditions StartConditions() const;
    // A preset's button: the preset at Index of ConditionPresets in force from the next tick on,
    // as the window's: the values it names changed, the others kept (WithPreset). False, and
    // nothing changed, for an index that names no preset.
    bool ApplyPreset(int Index) { return FSession.ApplyPreset(Index); }
    // The history's line of the conditions that differ from the defaults, as the window's
    // history shows it; empty at the defaults.
    std::string ConditionsSummary() const;

    // Whether the run keeps a lineage (not after loading a world without one, until "Neu").
    bool HasLineage() const { return Run().Lineage() != nullptr; }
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
    TSession FSession;
    // The tick the world last was taken as a file, made or loaded at (Unsaved); set by the
    // const SaveWorld, since taking a copy changes nothing of the world.
    mutable std::uint64_t FTakenAt = 0;
    // The tick of the world file on its way to the browser's storage (KeepWorld).
    std::optional<std::uint64_t> FKeeping;
    std::vector<std::uint32_t> FRgba; // the field view's pixels as the canvas takes their bytes
};

} // namespace wimmelfeld

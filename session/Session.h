// A world's session: what the window and the browser page both drive. It owns the run, the
// overlays that the field view paints over the world's picture and their options, and the
// painting; it carries out the commands of both faces ("Neu", a step of ticks, the time-lapse's
// frame, the overlays, a click on the field, loading and saving a world, the conditions) and
// gives what their views show (the beast clicked, the history's rows and marks). The faces
// draw what it holds and wire their controls to it; neither keeps a copy of its state.
#pragma once

#include "FieldOverlays.h"
#include "FramePlan.h"
#include "Run.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld {

struct TWorldFileError;
struct TConditionPreset;

// What the characteristics panel shows of a clicked beast.
struct TBeastInfo {
    int Generation = 0;
    int Age = 0;
    int Energy = 0;
    std::array<int, GeneCount> Chances{}; // whole percents of turns 1..6, as TurnPercentages
};

// What a time-lapse frame did: its ticks, and whether it ended before its plan.
struct TLapseFrame {
    std::uint64_t Ticks = 0;
    // False when the run's last tick (MaxTicks) stopped it: the world then waits, as after
    // "Pause".
    bool Ran = true;
    // Every beast has died: the time-lapse has nothing left to show and ends at that tick.
    bool Extinct = false;
};

// The clock of a face's time-lapse frames: nanoseconds of a steady clock.
using TSessionClock = std::function<std::int64_t()>;
// std::chrono::steady_clock: the window's monotonic clock, and under emscripten the page's
// performance.now().
std::int64_t SteadyNanoseconds();

class TSession {
public:
    // An empty world, as before the first "Neu"; the random source seeded with the run's
    // default seed. Clock times the time-lapse's frames.
    explicit TSession(TSessionClock Clock = SteadyNanoseconds);
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    TRun& Run() { return FRun; }
    const TRun& Run() const { return FRun; }
    TWorld& World() { return FRun.World(); }
    const TWorld& World() const { return FRun.World(); }
    std::uint64_t Ticks() const { return FRun.Ticks(); }
    int Population() const { return FRun.World().CountBeasts(); }

    // "Neu": a new world from the random source's draws, the overlays' records cleared. With
    // Seed, the random source seeded with it first, so that the same number gives the same
    // world; without, it goes on from the last world's draws.
    void NewWorld(std::optional<std::uint32_t> Seed = std::nullopt);
    // Up to Count ticks, each followed by the record of the overlays that are on (trails and
    // heat map); fewer only at the last tick a run counts. Returns the ticks run.
    std::uint32_t Step(std::uint32_t Count);
    // The same ticks without recording: the time-lapse's plain ticks.
    std::uint32_t StepUnrecorded(std::uint32_t Count);
    // One time-lapse frame by the session's clock (TFramePlan): plain ticks while the frame's
    // budget lasts, then with trails or heat on the recorded ones; it stops early when every
    // beast has died or at the run's last tick. The face paints once after it.
    TLapseFrame RunLapseFrame();
    const TFramePlan& FramePlan() const { return FPlan; }

    // What the field view paints over the world's picture: "Farben" (F5), "Spuren" (F6) and
    // "Aufenthalt" (F7); all off at start. Turning trails or the heat map on starts them
    // afresh, as "Neu" and loading a world do. In the time-lapse only the last TrailLength
    // ticks of each frame are recorded, for the trails and the heat map alike.
    TOverlayOptions Overlays() const { return FOverlays; }
    void SetOverlays(TOverlayOptions On);
    const TFieldOverlays& FieldOverlays() const { return FFieldOverlays; }
    // The raster the field view shows (FieldWidth x FieldHeight 0xFFRRGGBB words row by row):
    // the world's own while no overlay is on, else the overlays' painting, painted now. The
    // view's repaint paints anew each time (the world may have changed without a tick).
    const TNativePixel* Paint();
    // Where that raster lies, as it was last painted: a view wraps it once and repaints it
    // through Paint. It moves when the overlays are turned on or off, or a world is loaded.
    const TNativePixel* Raster() const;
    // The same raster, painted only if the painting is older than the world's last tick: a
    // film's frame, which mostly follows the view's repaint of the same tick.
    const TNativePixel* ShownRaster();

    // The crosshair rule: (X, Y) lies in the field and its pixel of the world's picture is a
    // beast's.
    bool CursorAt(int X, int Y) const;
    // The slot that a click or tap at field pixel (X, Y) shows: the last beast in slot order
    // whose square or its one-pixel margin on the right and below holds the point; 0 for none.
    int BeastAt(int X, int Y) const;
    // The panel's figures of the beast in Slot (1..MaxBeasts, occupied).
    TBeastInfo BeastInfo(int Slot) const;

    // "Welt speichern": the world file's bytes. Throws TWorldTooLarge for a world whose file
    // the reader would refuse.
    std::string SaveWorld() const;
    // "Welt laden": puts the world of Bytes in place of this one (field, beasts, random
    // source, seed, ticks, history, conditions), the overlays' records cleared; or the reason
    // it was refused, and then nothing changed.
    std::optional<TWorldFileError> LoadWorld(std::string_view Bytes);

    // Conditions in force after the tick that ran last (a new world's at the next "Neu");
    // records nothing when nothing changed. They must be valid (CheckConditions).
    void SetConditions(const TConditions& Conditions);
    // "name=value&name=value" with the runner's --set names: those conditions changed, the
    // others kept. An empty string when in force, else the German sentence that says what was
    // refused, and nothing changed.
    std::string SetConditionsText(std::string_view Text);
    // Names[i] set to Values[i], the runner's --set names and its rule for a value (decimal
    // digits in the condition's range, so "-0" and "20&open-drops=6" are refused); the others
    // kept. All or nothing, as SetConditionsText: an empty string when in force, else the
    // German sentence that says what was refused, the refused text quoted shortened; a name
    // given twice is refused, as the runner refuses it. Names and Values are as long.
    std::string SetConditionValues(std::span<const std::string> Names,
                                   std::span<const std::string> Values);
    // The preset at Index of ConditionPresets in force: the values it names changed, the
    // others kept (WithPreset). False, and nothing changed, for an index that names no preset.
    bool ApplyPreset(int Index);

    // The history's rows up to now (RowsUpToNow), what "Verlauf speichern" writes.
    std::vector<TStatisticsRow> Rows() const;
    // The rows a chart shows: Rows, ending at the tick where every beast had died when they
    // all have (the rows after are empty of beasts and say nothing more).
    std::vector<TStatisticsRow> ChartRows() const;
    // The ticks after which the running world's conditions changed: the chart's lines; and
    // what changed at each, in German (ConditionChangeText).
    std::vector<std::uint64_t> ChangeTicks() const;
    std::vector<std::string> ChangeTexts() const;
    // The runner's CSV of Rows, with a column for each condition that differs from its default
    // somewhere in the run, holding the value under which the row's tick ran.
    std::string HistoryCsv() const;
    // The same CSV of Rows of this run, as Rows gave them.
    std::string HistoryCsv(std::span<const TStatisticsRow> Rows) const;

private:
    // Up to Count ticks, recorded or not, stopping early at the run's last tick (AtEnd) or,
    // with StopExtinct, once every beast has died. Returns the ticks run.
    std::uint32_t StepSome(std::uint32_t Count, bool Record, bool StopExtinct, bool& AtEnd);

    TRun FRun;
    TSessionClock FClock;
    TFramePlan FPlan;
    TOverlayOptions FOverlays;
    TFieldOverlays FFieldOverlays;
    std::vector<TNativePixel> FOverlayPixels; // the painting, while an overlay is on
    // The tick at which FOverlayPixels was last painted; none after a change of what it shows.
    std::optional<std::uint64_t> FPaintedTick;
};

} // namespace wimmelfeld

#include "Session.h"

#include "ConditionPresets.h"
#include "ConditionsRefusal.h"
#include "ConditionsSummary.h"
#include "FieldPointing.h"
#include "HistoryRows.h"
#include "Quote.h"
#include "StatisticsCsv.h"
#include "Turning.h"
#include "WholeNumber.h"
#include "WorldFile.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace wimmelfeld {

namespace {

constexpr std::size_t PixelCount = std::size_t(FieldWidth) * FieldHeight;

std::vector<std::string_view> Split(std::string_view Text, char Separator) {
    std::vector<std::string_view> Parts;
    for (;;) {
        const std::size_t At = Text.find(Separator);
        Parts.push_back(Text.substr(0, At));
        if (At == std::string_view::npos)
            return Parts;
        Text.remove_prefix(At + 1);
    }
}

// "„Text“", as the window quotes a name; shortened as every message shows input (Shortened),
// so that a value of a megabyte in the address is a line, not the page.
std::string Quoted(std::string_view Text) {
    return "„" + Shortened(Text) + "“";
}

} // namespace

std::int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TSession::TSession(TSessionClock Clock) : FClock(std::move(Clock)) {}

// ---- Commands ----

void TSession::NewWorld(std::optional<std::uint32_t> Seed) {
    if (Seed)
        FRun.Randomize(*Seed);
    FRun.NewWorld(); // starts the history with its row at tick 0
    FFieldOverlays.Clear();
    FPaintedTick.reset();
}

std::uint32_t TSession::StepSome(std::uint32_t Count, bool Record, bool StopExtinct, bool& AtEnd) {
    const TOverlayOptions Recorded{.Trails = FOverlays.Trails, .Heat = FOverlays.Heat};
    Record = Record && Recorded.Any();
    AtEnd = false;
    std::uint32_t Ran = 0;
    while (Ran < Count) {
        if (!FRun.Step()) {
            AtEnd = true;
            break;
        }
        ++Ran;
        if (Record)
            FFieldOverlays.Record(FRun, Recorded);
        if (StopExtinct && FRun.ExtinctAt())
            break;
    }
    return Ran;
}

std::uint32_t TSession::Step(std::uint32_t Count) {
    bool AtEnd = false;
    return StepSome(Count, true, false, AtEnd);
}

std::uint32_t TSession::StepUnrecorded(std::uint32_t Count) {
    bool AtEnd = false;
    return StepSome(Count, false, false, AtEnd);
}

TLapseFrame TSession::RunLapseFrame() {
    const bool Recorded = FOverlays.Trails || FOverlays.Heat;
    TLapseFrame Frame;
    bool AtEnd = false;
    const auto Over = [&] { return AtEnd || FRun.ExtinctAt().has_value(); };
    FPlan.Begin(FClock(), Recorded);
    // At least one tick, even in a world that died out before the frame.
    for (std::uint32_t Batch; (Batch = FPlan.NextBatch(FClock())) > 0;) {
        Frame.Ticks += StepSome(Batch, false, true, AtEnd);
        if (Over())
            break;
    }
    // The last TrailLength ticks recorded: what the trails show, and the heat map's sample of
    // the frame.
    if (!Over() && Recorded) {
        const std::int64_t Start = FClock();
        Frame.Ticks += StepSome(FPlan.RecordedTicks(), true, true, AtEnd);
        FPlan.RecordedRan(Start, FClock());
    }
    Frame.Ran = !AtEnd;
    Frame.Extinct = FRun.ExtinctAt().has_value();
    return Frame;
}

// ---- The field ----

void TSession::SetOverlays(TOverlayOptions On) {
    // Trails and heat map start when turned on, not where an earlier showing left them.
    if (On.Trails && !FOverlays.Trails)
        FFieldOverlays.ClearTrails();
    if (On.Heat && !FOverlays.Heat)
        FFieldOverlays.ClearHeat();
    FOverlays = On;
    FPaintedTick.reset();
    if (On.Any())
        FOverlayPixels.resize(PixelCount);
    else
        FOverlayPixels = {}; // exactly the world's raster, without a second copy
}

const TNativePixel* TSession::Paint() {
    if (!FOverlays.Any())
        return FRun.World().Picture.NativeData();
    FFieldOverlays.Paint(FRun, FOverlays, FOverlayPixels.data());
    FPaintedTick = FRun.Ticks();
    return FOverlayPixels.data();
}

const TNativePixel* TSession::Raster() const {
    return FOverlays.Any() ? FOverlayPixels.data() : FRun.World().Picture.NativeData();
}

const TNativePixel* TSession::ShownRaster() {
    if (FOverlays.Any() && FPaintedTick == FRun.Ticks())
        return FOverlayPixels.data();
    return Paint();
}

bool TSession::CursorAt(int X, int Y) const {
    return ShowsBeast(FRun.World(), X, Y);
}

int TSession::BeastAt(int X, int Y) const {
    // The window shows several matches in turn, and the last stays.
    const TBeastTable& Beasts = FRun.World().Beasts;
    int Shown = 0;
    for (int Slot = 1; Beasts.Occupied(Slot); ++Slot)
        if (AnswersClick(Beasts[Slot], X, Y))
            Shown = Slot;
    return Shown;
}

TBeastInfo TSession::BeastInfo(int Slot) const {
    assert(FRun.World().Beasts.Occupied(Slot));
    const TBeast& Beast = FRun.World().Beasts[Slot];
    return {Beast.Generation, Beast.Age, Beast.Energy, TurnPercentages(Beast.Genes)};
}

// ---- World files ----

std::string TSession::SaveWorld() const {
    return EncodeWorldFile(FRun);
}

std::optional<TWorldFileError> TSession::LoadWorld(std::string_view Bytes) {
    const TDecodedWorld Decoded = DecodeWorldFile(Bytes);
    if (!Decoded.World)
        return Decoded.Error;
    // Checked whole before anything changed; from here on the loaded run replaces this one.
    ApplyWorldFile(*Decoded.World, FRun);
    FFieldOverlays.Clear();
    FPaintedTick.reset();
    return std::nullopt;
}

// ---- Conditions ----

void TSession::SetConditions(const TConditions& Conditions) {
    FRun.SetConditions(Conditions);
}

std::string TSession::SetConditionsText(std::string_view Text) {
    std::vector<std::string> Names, Values;
    if (!Text.empty())
        for (std::string_view Part : Split(Text, '&')) {
            const std::size_t Equals = Part.find('=');
            if (Equals == std::string_view::npos)
                return Quoted(Part) + " ist keine Angabe der Form Name=Wert.";
            Names.emplace_back(Part.substr(0, Equals));
            Values.emplace_back(Part.substr(Equals + 1));
        }
    return SetConditionValues(Names, Values);
}

std::string TSession::SetConditionValues(std::span<const std::string> Names,
                                         std::span<const std::string> Values) {
    assert(Names.size() == Values.size());
    TConditions Conditions = FRun.Conditions();
    std::vector<const TConditionInfo*> Named;
    for (std::size_t I = 0; I < Names.size(); ++I) {
        const std::string_view Name = Names[I], Value = Values[I];
        const TConditionInfo* Info = FindCondition(Name);
        if (Info == nullptr)
            return "Eine Bedingung " + Quoted(Name) +
                   " gibt es nicht (gemeint: " + Quoted(NearestConditionName(Name)) + "?).";
        if (std::find(Named.begin(), Named.end(), Info) != Named.end())
            return std::string(Info->Label) + " (" + std::string(Info->Name) +
                   ") ist zweimal angegeben.";
        Named.push_back(Info);
        int Number = 0;
        switch (ReadConditionValue(*Info, Value, Number)) {
        case TNumberFault::None:
            break;
        case TNumberFault::NotWholeNumber:
            return Quoted(Value) + " ist für " + std::string(Info->Label) +
                   " keine ganze Zahl (nur Ziffern 0 bis 9).";
        case TNumberFault::OutOfRange:
            return std::string(Info->Label) + " nimmt ganze Zahlen von " +
                   std::to_string(Info->Min) + " bis " + std::to_string(Info->Max) + ", nicht " +
                   Shortened(Value) + "."; // digits and perhaps a minus sign: no quotes needed
        }
        Conditions.*Info->Field = Number;
    }
    // CheckConditions's reason is the runner's, in English: the page words it in German.
    if (const std::optional<TConditionFault> Fault = FindConditionFault(Conditions))
        return ConditionsRefusalReason(*Fault) + '.';
    FRun.SetConditions(Conditions);
    return {};
}

bool TSession::ApplyPreset(int Index) {
    const std::vector<TConditionPreset>& Presets = ConditionPresets();
    if (Index < 0 || std::size_t(Index) >= Presets.size())
        return false;
    FRun.SetConditions(WithPreset(Presets[std::size_t(Index)], FRun.Conditions()));
    return true;
}

// ---- History ----

std::vector<TStatisticsRow> TSession::Rows() const {
    return RowsUpToNow(FRun);
}

std::vector<TStatisticsRow> TSession::ChartRows() const {
    std::vector<TStatisticsRow> Rows = RowsUpToNow(FRun);
    if (const std::optional<std::uint64_t> Extinct = FRun.ExtinctAt()) {
        const auto After =
            std::find_if(Rows.begin(), Rows.end(),
                         [Extinct](const TStatisticsRow& Row) { return Row.Tick > *Extinct; });
        // The first row after is as empty as the world was at the tick it died out, so that
        // row, moved back to that tick, ends the chart there.
        if (After != Rows.end() && (After == Rows.begin() || std::prev(After)->Tick < *Extinct)) {
            After->Tick = *Extinct;
            Rows.erase(std::next(After), Rows.end());
        } else
            Rows.erase(After, Rows.end());
    }
    return Rows;
}

std::vector<std::uint64_t> TSession::ChangeTicks() const {
    return ConditionChangeTicks(FRun);
}

std::vector<std::string> TSession::ChangeTexts() const {
    std::vector<std::string> Texts;
    for (const std::uint64_t Tick : ChangeTicks())
        Texts.push_back(ConditionChangeText(FRun.ConditionsAt(Tick), FRun.ConditionsAt(Tick + 1)));
    return Texts;
}

std::string TSession::HistoryCsv() const {
    return HistoryCsv(RowsUpToNow(FRun));
}

std::string TSession::HistoryCsv(std::span<const TStatisticsRow> Rows) const {
    TConditionColumns Columns;
    Columns.Add(FRun);
    std::string Text = Columns.Header() + '\n';
    for (const TStatisticsRow& Row : Rows)
        Text += Columns.Row(Row, FRun.ConditionsAt(Row.Tick));
    return Text;
}

} // namespace wimmelfeld

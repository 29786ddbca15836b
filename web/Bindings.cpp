// The page's JavaScript names for TWebRun and the session's rules (embind). Only translation
// lives here: numbers, strings and byte arrays in and out; what they mean is TWebRun's and the
// session's.
//
// The JavaScript names of the session's rules beside the run's are listed in WebRun.h.
#include "FilmPacing.h"
#include "FramePlan.h"
#include "KeyTable.h"
#include "Pacing.h"
#include "PhylogenyNewick.h"
#include "Quote.h"
#include "WebRun.h"
#include "WorldFileRefusal.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

namespace {

using wimmelfeld::TWebRun;
using wimmelfeld::TWorldTooLarge;
using wimmelfeld::WorldTooLargeReason;

double Ticks(const TWebRun& Run) {
    return double(Run.Ticks()); // exact below 2^53
}

std::string TicksText(const TWebRun& Run) {
    return std::to_string(Run.Ticks());
}

void SetOverlays(TWebRun& Run, bool Colours, bool Trails, bool Heat) {
    Run.SetOverlays({.Colours = Colours, .Trails = Trails, .Heat = Heat});
}

// A byte offset into Module.HEAPU8; the page reads Module.HEAPU8 anew after each call, as
// the heap may have grown.
double Paint(TWebRun& Run) {
    return double(reinterpret_cast<std::uintptr_t>(Run.Paint()));
}

emscripten::val BeastInfo(const TWebRun& Run, int Slot) {
    const wimmelfeld::TBeastInfo Info = Run.BeastInfo(Slot);
    emscripten::val Chances = emscripten::val::array();
    for (int Chance : Info.Chances)
        Chances.call<void>("push", Chance);
    emscripten::val Object = emscripten::val::object();
    Object.set("generation", Info.Generation);
    Object.set("age", Info.Age);
    Object.set("energy", Info.Energy);
    Object.set("chances", Chances);
    return Object;
}

// A Uint8Array of its own (not a view into the heap, which may move).
emscripten::val Bytes(const std::string& Data) {
    const auto View = emscripten::typed_memory_view(
        Data.size(), reinterpret_cast<const unsigned char*>(Data.data()));
    return emscripten::val::global("Uint8Array").new_(emscripten::val(View));
}

emscripten::val FieldPng(const TWebRun& Run) {
    return Bytes(Run.FieldPng());
}

// The world file's bytes, or for a world too large to save the window's German message.
emscripten::val SaveWorld(const TWebRun& Run) {
    try {
        return Bytes(Run.SaveWorld());
    } catch (const TWorldTooLarge& Error) {
        return emscripten::val(
            "Die Welt konnte nicht gespeichert werden: " + WorldTooLargeReason(Error) + ".");
    }
}

// Bytes arrive as a Uint8Array (embind copies it into the string).
// The world file for the browser's storage, or the refusal of a world too large, as SaveWorld.
emscripten::val KeepWorld(TWebRun& Run) {
    try {
        return Bytes(Run.KeepWorld());
    } catch (const TWorldTooLarge& Error) {
        return emscripten::val(
            "Die Welt konnte nicht gespeichert werden: " + WorldTooLargeReason(Error) + ".");
    }
}

std::string LoadWorld(TWebRun& Run, const std::string& Data, const std::string& FileName) {
    return Run.LoadWorld(Data, FileName);
}

std::string SetConditions(TWebRun& Run, const std::string& Text) {
    return Run.SetConditions(Text);
}

// ---- The address (address.js): names and values as arrays, never joined into text ----

// Names and Values: arrays of strings of one length, as URLSearchParams gives them.
std::string SetConditionValues(TWebRun& Run, const emscripten::val& Names,
                               const emscripten::val& Values) {
    const std::vector<std::string> NameList = emscripten::vecFromJSArray<std::string>(Names);
    const std::vector<std::string> ValueList = emscripten::vecFromJSArray<std::string>(Values);
    if (NameList.size() != ValueList.size())
        return "Namen und Werte der Bedingungen passen nicht zusammen.";
    return Run.SetConditionValues(NameList, ValueList);
}

// {names: [...], values: [...], changed}: TWebRun::StartConditions.
emscripten::val StartConditions(const TWebRun& Run) {
    const TWebRun::TStartConditions Start = Run.StartConditions();
    emscripten::val Names = emscripten::val::array();
    emscripten::val Values = emscripten::val::array();
    for (std::size_t I = 0; I < Start.Names.size(); ++I) {
        Names.call<void>("push", Start.Names[I]);
        Values.call<void>("push", Start.Values[I]);
    }
    emscripten::val Object = emscripten::val::object();
    Object.set("names", Names);
    Object.set("values", Values);
    Object.set("changed", Start.Changed);
    return Object;
}

// Input as every message shows it (Quote.h's Shortened): a seed of a megabyte is one line.
std::string ShortenedText(const std::string& Text) {
    return wimmelfeld::Shortened(Text);
}

// Where the garden's centre may lie for Radius (0..MaxGardenRadius), both ends included:
// {xMin, xMax, yMin, yMax}, as the desktop's dialog limits its centre fields.
emscripten::val GardenCentreRange(int Radius) {
    const wimmelfeld::TCentreRange X = wimmelfeld::GardenXRange(Radius);
    const wimmelfeld::TCentreRange Y = wimmelfeld::GardenYRange(Radius);
    emscripten::val Object = emscripten::val::object();
    Object.set("xMin", X.Min);
    Object.set("xMax", X.Max);
    Object.set("yMin", Y.Min);
    Object.set("yMax", Y.Max);
    return Object;
}

// The file types of "Stammbaum speichern …" in the window's words: {csv, newick}.
emscripten::val TreeFileTypes() {
    emscripten::val Object = emscripten::val::object();
    Object.set("csv", std::string(wimmelfeld::PhylogenyCsvFileType));
    Object.set("newick", std::string(wimmelfeld::NewickFileType));
    return Object;
}

emscripten::val LapseFrame(TWebRun& Run) {
    const wimmelfeld::TLapseFrame Frame = Run.RunLapseFrame();
    emscripten::val Object = emscripten::val::object();
    Object.set("ticks", double(Frame.Ticks));
    Object.set("ran", Frame.Ran);
    Object.set("extinct", Frame.Extinct);
    return Object;
}

bool LapseFrameDue(double SinceLast, int Interval) {
    return wimmelfeld::LapseFrameDue(SinceLast, Interval);
}

int SpeedInterval(int Position) {
    return wimmelfeld::SpeedInterval(Position);
}

emscripten::val Pacing() {
    emscripten::val Object = emscripten::val::object();
    Object.set("speedBase", wimmelfeld::SpeedBase);
    Object.set("startInterval", wimmelfeld::StartInterval);
    Object.set("frameBudget", double(wimmelfeld::FrameBudget) / 1e6);
    Object.set("trailLength", wimmelfeld::TrailLength);
    Object.set("lapseSlack", wimmelfeld::LapseSlack);
    Object.set("historyRefresh", wimmelfeld::HistoryRefreshInterval);
    Object.set("chartShare", wimmelfeld::ChartShare);
    Object.set("filmRate", wimmelfeld::FilmRate);
    Object.set("maxFilmRepeats", double(wimmelfeld::MaxFilmRepeats));
    return Object;
}

emscripten::val KeyTable() {
    emscripten::val List = emscripten::val::array();
    for (const wimmelfeld::TKeyBinding& Binding : wimmelfeld::KeyTable) {
        emscripten::val Entry = emscripten::val::object();
        Entry.set("key", std::string(Binding.Key));
        Entry.set("command", std::string(Binding.Name));
        List.call<void>("push", Entry);
    }
    return List;
}

std::string CommandForKey(const std::string& Code) {
    const wimmelfeld::TKeyBinding* Binding = wimmelfeld::FindKey(Code);
    return Binding ? std::string(Binding->Name) : std::string();
}

// Frame counts are whole numbers below 2^53 as JavaScript numbers.
emscripten::val FilmFramesDue(double Elapsed, double Taken, double Dropped) {
    const wimmelfeld::TFilmDue Due = wimmelfeld::FilmFramesDue(
        std::uint64_t(Elapsed), std::uint64_t(Taken), std::uint64_t(Dropped));
    emscripten::val Object = emscripten::val::object();
    Object.set("add", double(Due.Add));
    Object.set("dropped", double(Due.Dropped));
    return Object;
}

} // namespace

EMSCRIPTEN_BINDINGS(wimmelfeld) {
    emscripten::class_<TWebRun>("WebRun")
        .constructor<>()
        // Seeds and tick counts are uint32: embind takes a JavaScript number modulo 2^32.
        .function("randomize", &TWebRun::Randomize)
        .function("seed", &TWebRun::Seed)
        .function("newWorld", &TWebRun::NewWorld)
        .function("step", &TWebRun::Step)
        .function("stepUnrecorded", &TWebRun::StepUnrecorded)
        .function("lapseFrame", &LapseFrame)
        .function("ticks", &Ticks)
        .function("ticksText", &TicksText)
        .function("population", &TWebRun::Population)
        .function("extinctionText", &TWebRun::ExtinctionText)
        .function("unsaved", &TWebRun::Unsaved)
        .function("keepWorld", &KeepWorld)
        .function("worldKept", &TWebRun::WorldKept)
        .function("setOverlays", &SetOverlays)
        .function("paint", &Paint)
        .function("heatMaximum", &TWebRun::HeatMaximum)
        .function("cursorAt", &TWebRun::CursorAt)
        .function("beastAt", &TWebRun::BeastAt)
        .function("beastInfo", &BeastInfo)
        .function("historyCsv", &TWebRun::HistoryCsv)
        .function("fieldPng", &FieldPng)
        .function("saveWorld", &SaveWorld)
        .function("loadWorld", &LoadWorld)
        .function("conditionsJson", &TWebRun::ConditionsJson)
        .function("setConditions", &SetConditions)
        .function("setConditionValues", &SetConditionValues)
        .function("startConditions", &StartConditions)
        .function("applyPreset", &TWebRun::ApplyPreset)
        .function("conditionsSummary", &TWebRun::ConditionsSummary)
        .function("hasLineage", &TWebRun::HasLineage)
        .function("descentJson", &TWebRun::DescentJson)
        .function("phylogenyCsv", &TWebRun::PhylogenyCsv)
        .function("phylogenyNewick", &TWebRun::PhylogenyNewick);
    emscripten::function("gardenCentreRange", &GardenCentreRange);
    emscripten::function("treeFileTypes", &TreeFileTypes);
    emscripten::function("lapseFrameDue", &LapseFrameDue);
    emscripten::function("speedInterval", &SpeedInterval);
    emscripten::function("pacing", &Pacing);
    emscripten::function("keyTable", &KeyTable);
    emscripten::function("commandForKey", &CommandForKey);
    emscripten::function("filmFramesDue", &FilmFramesDue);
    emscripten::function("shortened", &ShortenedText);
    // No work lost: what the page says at extinction.
    emscripten::function("extinctionAdvice", &TWebRun::ExtinctionAdvice);
}

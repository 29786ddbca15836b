// The page's JavaScript names for TWebRun (embind). Only translation lives here: numbers,
// strings and byte arrays in and out; what they mean is TWebRun's.
#include "PhylogenyNewick.h"
#include "WebRun.h"
#include "WorldFileRefusal.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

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
std::string LoadWorld(TWebRun& Run, const std::string& Data, const std::string& FileName) {
    return Run.LoadWorld(Data, FileName);
}

std::string SetConditions(TWebRun& Run, const std::string& Text) {
    return Run.SetConditions(Text);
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
        .function("ticks", &Ticks)
        .function("ticksText", &TicksText)
        .function("population", &TWebRun::Population)
        .function("setOverlays", &SetOverlays)
        .function("paint", &Paint)
        .function("heatMaximum", &TWebRun::HeatMaximum)
        .function("cursorAt", &TWebRun::CursorAt)
        .function("beastAt", &TWebRun::BeastAt)
        .function("beastInfo", &BeastInfo)
        .function("historyJson", &TWebRun::HistoryJson)
        .function("historyCsv", &TWebRun::HistoryCsv)
        .function("fieldPng", &FieldPng)
        .function("saveWorld", &SaveWorld)
        .function("loadWorld", &LoadWorld)
        .function("conditionsJson", &TWebRun::ConditionsJson)
        .function("setConditions", &SetConditions)
        .function("applyPreset", &TWebRun::ApplyPreset)
        .function("conditionsSummary", &TWebRun::ConditionsSummary)
        .function("hasLineage", &TWebRun::HasLineage)
        .function("descentJson", &TWebRun::DescentJson)
        .function("phylogenyCsv", &TWebRun::PhylogenyCsv)
        .function("phylogenyNewick", &TWebRun::PhylogenyNewick);
    emscripten::function("gardenCentreRange", &GardenCentreRange);
    emscripten::function("treeFileTypes", &TreeFileTypes);
}

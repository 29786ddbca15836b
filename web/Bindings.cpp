// The page's JavaScript names for TWebRun (embind). Only translation lives here: numbers,
// strings and byte arrays in and out; what they mean is TWebRun's.
#include "WebRun.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

namespace {

using wimmelfeld::TWebRun;

void Randomize(TWebRun& Run, double Seed) {
    Run.Randomize(std::uint32_t(Seed));
}

double SeedOf(const TWebRun& Run) {
    return Run.Seed();
}

double Ticks(const TWebRun& Run) {
    return double(Run.Ticks()); // exact below 2^53
}

std::string TicksText(const TWebRun& Run) {
    return std::to_string(Run.Ticks());
}

double Step(TWebRun& Run, double Count) {
    return Run.Step(std::uint32_t(Count));
}

double StepUnrecorded(TWebRun& Run, double Count) {
    return Run.StepUnrecorded(std::uint32_t(Count));
}

void SetOverlays(TWebRun& Run, bool Colours, bool Trails, bool Heat) {
    Run.SetOverlays({.Colours = Colours, .Trails = Trails, .Heat = Heat});
}

// A byte offset into Module.HEAPU8; the page reads Module.HEAPU8 anew after each call, as
// the heap may have grown.
double Paint(TWebRun& Run) {
    return double(reinterpret_cast<std::uintptr_t>(Run.Paint()));
}

double HeatMaximum(const TWebRun& Run) {
    return Run.HeatMaximum();
}

} // namespace

EMSCRIPTEN_BINDINGS(wimmelfeld) {
    emscripten::class_<TWebRun>("WebRun")
        .constructor<>()
        .function("randomize", &Randomize)
        .function("seed", &SeedOf)
        .function("newWorld", &TWebRun::NewWorld)
        .function("step", &Step)
        .function("stepUnrecorded", &StepUnrecorded)
        .function("ticks", &Ticks)
        .function("ticksText", &TicksText)
        .function("population", &TWebRun::Population)
        .function("setOverlays", &SetOverlays)
        .function("paint", &Paint)
        .function("heatMaximum", &HeatMaximum)
        .function("cursorAt", &TWebRun::CursorAt)
        .function("beastAt", &TWebRun::BeastAt);
}

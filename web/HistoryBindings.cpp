// The page's JavaScript names for THistoryColumns (embind): the history's columns and marks
// handed over as Float64Array views of the module's memory, not as text. A view holds until the
// next update or until the memory grows (any call into the module may grow it): the page reads
// it at once, or copies what it keeps.
#include "HistoryColumns.h"
#include "WebRun.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <span>

namespace {

using wimmelfeld::THistoryColumn;
using wimmelfeld::THistoryColumns;
using wimmelfeld::TWebRun;

emscripten::val View(std::span<const double> Values) {
    return emscripten::val(emscripten::typed_memory_view(Values.size(), Values.data()));
}

// The columns read anew from Run; the change counter after it, which goes up only when
// anything shown changed.
std::uint32_t Update(THistoryColumns& Columns, const TWebRun& Run) {
    Columns.Update(Run.Run());
    return Columns.Version();
}

// A group of six turns as an array of six views, turn 1 first.
emscripten::val Turns(const THistoryColumns& Columns, THistoryColumn Group) {
    emscripten::val Array = emscripten::val::array();
    for (int Turn = 1; Turn <= wimmelfeld::GeneCount; ++Turn)
        Array.call<void>("push", View(Columns.Column(Group, Turn)));
    return Array;
}

// {tick, population, inGarden, gardenTurns, fieldTurns, gardenHabits, fieldHabits (each an
// array of six), gardenAngle, fieldAngle, changes, coalescences, mrcaTick (NaN for none)}.
emscripten::val Columns(const THistoryColumns& History) {
    emscripten::val Object = emscripten::val::object();
    Object.set("tick", View(History.Column(THistoryColumn::Tick)));
    Object.set("population", View(History.Column(THistoryColumn::Population)));
    Object.set("inGarden", View(History.Column(THistoryColumn::InGarden)));
    Object.set("gardenTurns", Turns(History, THistoryColumn::GardenTurn));
    Object.set("fieldTurns", Turns(History, THistoryColumn::FieldTurn));
    Object.set("gardenHabits", Turns(History, THistoryColumn::GardenHabit));
    Object.set("fieldHabits", Turns(History, THistoryColumn::FieldHabit));
    Object.set("gardenAngle", View(History.Column(THistoryColumn::GardenAngle)));
    Object.set("fieldAngle", View(History.Column(THistoryColumn::FieldAngle)));
    Object.set("changes", View(History.Changes()));
    Object.set("coalescences", View(History.Coalescences()));
    Object.set("mrcaTick", History.MrcaTick());
    return Object;
}

} // namespace

EMSCRIPTEN_BINDINGS(wimmelfeld_history) {
    emscripten::class_<THistoryColumns>("HistoryColumns")
        .constructor<>()
        .function("update", &Update)
        .function("version", &THistoryColumns::Version)
        .function("rowCount", &THistoryColumns::RowCount)
        .function("columns", &Columns);
}

// The page's JavaScript names for TPageHistory (embind): the history's columns and marks
// handed over as Float64Array views of the module's memory, not as text. A view holds until the
// next update or until the memory grows (any call into the module may grow it): the page copies
// the rows at once, in one piece, into an array of its own.
#include "PageHistory.h"
#include "WebRun.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <span>

namespace {

using wimmelfeld::TPageColumn;
using wimmelfeld::TPageHistory;
using wimmelfeld::TWebRun;

emscripten::val View(std::span<const double> Values) {
    return emscripten::val(emscripten::typed_memory_view(Values.size(), Values.data()));
}

// The columns read anew from Run; the change counter after it, which goes up only when
// anything shown changed.
std::uint32_t Update(TPageHistory& Columns, const TWebRun& Run) {
    Columns.Update(Run.Run());
    return Columns.Version();
}

// {rows, values: every column one after the other (pageHistoryLayout's order, rows values each),
// changes, coalescences, mrcaTick (NaN for none)}.
emscripten::val Columns(const TPageHistory& History) {
    emscripten::val Object = emscripten::val::object();
    Object.set("rows", History.RowCount());
    Object.set("values", View(History.Values()));
    Object.set("changes", View(History.Changes()));
    Object.set("coalescences", View(History.Coalescences()));
    Object.set("mrcaTick", History.MrcaTick());
    return Object;
}

// Where each column begins in values, in columns: {tick, population, inGarden, gardenTurns,
// fieldTurns, gardenHabits, fieldHabits (the first of six each), gardenAngle, fieldAngle,
// count}.
emscripten::val Layout() {
    emscripten::val Object = emscripten::val::object();
    Object.set("tick", int(TPageColumn::Tick));
    Object.set("population", int(TPageColumn::Population));
    Object.set("inGarden", int(TPageColumn::InGarden));
    Object.set("gardenTurns", int(TPageColumn::GardenTurn));
    Object.set("fieldTurns", int(TPageColumn::FieldTurn));
    Object.set("gardenHabits", int(TPageColumn::GardenHabit));
    Object.set("fieldHabits", int(TPageColumn::FieldHabit));
    Object.set("gardenAngle", int(TPageColumn::GardenAngle));
    Object.set("fieldAngle", int(TPageColumn::FieldAngle));
    Object.set("count", wimmelfeld::PageColumnCount);
    return Object;
}

} // namespace

EMSCRIPTEN_BINDINGS(wimmelfeld_history) {
    emscripten::class_<TPageHistory>("PageHistory")
        .constructor<>()
        .function("update", &Update)
        .function("version", &TPageHistory::Version)
        .function("rowCount", &TPageHistory::RowCount)
        .function("columns", &Columns);
    emscripten::function("pageHistoryLayout", &Layout);
}

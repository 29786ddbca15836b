// The page's JavaScript names for THistoryColumns (embind): the history's columns and marks
// handed over as Float64Array views of the module's memory, not as text. A view holds until the
// next update or until the memory grows (any call into the module may grow it): the page copies
// the rows at once, in one piece, into an array of its own.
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

// {rows, values: every column one after the other (historyLayout's order, rows values each),
// changes, coalescences, mrcaTick (NaN for none)}.
emscripten::val Columns(const THistoryColumns& History) {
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
    Object.set("tick", int(THistoryColumn::Tick));
    Object.set("population", int(THistoryColumn::Population));
    Object.set("inGarden", int(THistoryColumn::InGarden));
    Object.set("gardenTurns", int(THistoryColumn::GardenTurn));
    Object.set("fieldTurns", int(THistoryColumn::FieldTurn));
    Object.set("gardenHabits", int(THistoryColumn::GardenHabit));
    Object.set("fieldHabits", int(THistoryColumn::FieldHabit));
    Object.set("gardenAngle", int(THistoryColumn::GardenAngle));
    Object.set("fieldAngle", int(THistoryColumn::FieldAngle));
    Object.set("count", wimmelfeld::HistoryColumnCount);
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
    emscripten::function("historyLayout", &Layout);
}

// The page's JavaScript names for TPageHistory (embind): the history's lines, axes and marks
// handed over as Float64Array views of the module's memory, not as text. A view holds until the
// next update or until the memory grows (any call into the module may grow it): the page copies
// the rows at once, in one piece, into an array of its own.
#include "PageHistory.h"
#include "WebRun.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <span>
#include <string>

namespace {

using wimmelfeld::TPageHistory;
using wimmelfeld::TWebRun;
namespace figure = wimmelfeld::figure;

emscripten::val View(std::span<const double> Values) {
    return emscripten::val(emscripten::typed_memory_view(Values.size(), Values.data()));
}

// The history read anew from Run for the turns' view (shares: the habit shares stacked instead
// of the mean chances; pooled: the four pooled turns and the angle panel), with value axes for
// plots PlotHeight pixels high; the change counter after it, which goes up only when anything
// shown changed.
std::uint32_t Update(TPageHistory& History, const TWebRun& Run, bool Shares, bool Pooled,
                     double PlotHeight) {
    const figure::TTurnView View{
        Shares ? figure::TTurnMeasure::Shares : figure::TTurnMeasure::Means, Pooled};
    History.Update(Run.Run(), View, PlotHeight);
    return History.Version();
}

// {rows, values: the ticks, then every shown panel's lines (rows values each), panels: the
// shown panels' keys, lineCounts: their lines, tickMin, tickMax, axes: {countStep, countTop,
// percentStep, angleStep}, angleTitle, changes, coalescences, mrcaTick (NaN for none)}.
emscripten::val Columns(const TPageHistory& History) {
    emscripten::val Object = emscripten::val::object();
    Object.set("rows", History.RowCount());
    Object.set("values", View(History.Values()));
    emscripten::val Panels = emscripten::val::array();
    emscripten::val LineCounts = emscripten::val::array();
    for (std::size_t P = 0; P < History.LineCounts().size(); ++P) {
        Panels.call<void>("push", std::string(figure::PanelKey(figure::TFigurePanel(P))));
        LineCounts.call<void>("push", History.LineCounts()[P]);
    }
    Object.set("panels", Panels);
    Object.set("lineCounts", LineCounts);
    Object.set("tickMin", History.TickMin());
    Object.set("tickMax", History.TickMax());
    emscripten::val Axes = emscripten::val::object();
    Axes.set("countStep", History.Axes().CountStep);
    Axes.set("countTop", History.Axes().CountTop);
    Axes.set("percentStep", History.Axes().PercentStep);
    Axes.set("angleStep", History.Axes().AngleStep);
    Object.set("axes", Axes);
    Object.set("angleTitle", History.AngleTitle());
    Object.set("changes", View(History.Changes()));
    Object.set("coalescences", View(History.Coalescences()));
    Object.set("mrcaTick", History.MrcaTick());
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
}

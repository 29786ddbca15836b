// The page's JavaScript names for the history figure's numbers and looks (figure/, embind), so
// that the page draws the chart the window draws and computes none of it. Only translation
// lives here: numbers, strings, typed arrays and plain objects of them in and out; what they
// mean is figure/'s.
//
// A history crosses as its columns: an object whose properties are named as the statistics
// CSV's columns ("tick", "population", "in_garden", "garden_turn1" … "field_turn6",
// "garden_habit1" … "field_habit6"), each a Float64Array with one number per row in tick
// order, NaN for an empty cell. A missing column is all empty. A panel is named by its key
// ("population", "garden", "field", "angle"), the turns' view by two flags, shares (the habit
// shares stacked to 100 % instead of the mean chances) and pooled (the four pooled turns and
// the angle panel instead of the six turns).
#include "AxisNumbers.h"
#include "FigureColours.h"
#include "FigureLayout.h"
#include "FigurePanels.h"
#include "FileNames.h"
#include "HistoryColumns.h"
#include "OverlayColours.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using emscripten::val;
namespace figure = wimmelfeld::figure;

[[noreturn]] void Refuse(const std::string& Message) {
    val::global("RangeError").new_(Message).throw_();
}

figure::TTurnView ViewOf(bool Shares, bool Pooled) {
    return {Shares ? figure::TTurnMeasure::Shares : figure::TTurnMeasure::Means, Pooled};
}

figure::TFigurePanel PanelOf(const std::string& Key) {
    if (const auto Panel = figure::PanelOfKey(Key))
        return *Panel;
    Refuse("no panel '" + Key + "': population, garden, field or angle");
}

figure::TTitleLength LengthOf(const std::string& Name) {
    if (const auto Length = figure::TitleLengthOf(Name))
        return *Length;
    Refuse("no title length '" + Name + "': full, short or bare");
}

// A Float64Array of its own (not a view into the heap, which may move).
val Float64Array(const std::vector<double>& Values) {
    return val::global("Float64Array")
        .new_(val(emscripten::typed_memory_view(Values.size(), Values.data())));
}

val Strings(const auto& Texts) {
    val Array = val::array();
    for (const auto& Text : Texts)
        Array.call<void>("push", std::string(Text));
    return Array;
}

val HexColours(const auto& Colours) {
    val Array = val::array();
    for (const wimmelfeld::TColor Colour : Colours)
        Array.call<void>("push", figure::HexColour(Colour));
    return Array;
}

// The history's columns copied out of the page's arrays (Storage holds them), as figure/ reads
// them.
struct TCopiedColumns {
    std::vector<std::vector<double>> Storage;
    figure::THistoryColumns Columns;
};

std::vector<wimmelfeld::TStatisticsRow> RowsOf(const val& Columns) {
    TCopiedColumns Copy;
    Copy.Storage.reserve(3 + 4 * wimmelfeld::GeneCount);
    const auto Column = [&](const std::string& Name) -> std::span<const double> {
        const val Values = Columns[Name];
        if (Values.isUndefined() || Values.isNull())
            return {};
        return Copy.Storage.emplace_back(emscripten::convertJSArrayToNumberVector<double>(Values));
    };
    figure::THistoryColumns& Read = Copy.Columns;
    Read.Tick = Column("tick");
    Read.Population = Column("population");
    Read.InGarden = Column("in_garden");
    for (std::size_t K = 0; K < std::size_t(wimmelfeld::GeneCount); ++K) {
        const std::string Turn = std::to_string(K + 1);
        Read.GardenTurn[K] = Column("garden_turn" + Turn);
        Read.FieldTurn[K] = Column("field_turn" + Turn);
        Read.GardenHabit[K] = Column("garden_habit" + Turn);
        Read.FieldHabit[K] = Column("field_habit" + Turn);
    }
    return figure::RowsOfColumns(Read);
}

val PanelValuesOfRows(std::span<const wimmelfeld::TStatisticsRow> Rows, figure::TFigurePanel Panel,
                      figure::TTurnView View) {
    val Lines = val::array();
    for (const std::vector<double>& Line : figure::PanelValues(Rows, Panel, View))
        Lines.call<void>("push", Float64Array(Line));
    return Lines;
}

// --- the axes

double TickStep(double Span, int MaxSteps) {
    if (MaxSteps < 1)
        Refuse("tickStep: maxSteps must be 1 or more");
    return figure::TickStep(Span, MaxSteps);
}

val AxisValues(double Min, double Max, double Step) {
    return Float64Array(figure::AxisValues(Min, Max, Step));
}

val TickRange(double First, double Last) {
    const auto [From, To] = figure::TickRange(First, Last);
    return Float64Array({From, To});
}

int TickAxisSteps(double PlotWidth, double Widest) {
    return figure::TickAxisSteps(PlotWidth, Widest);
}

val ValueAxes(int MostCount, double PlotHeight) {
    const figure::TValueAxes Axes = figure::ValueAxes(MostCount, PlotHeight);
    val Object = val::object();
    Object.set("countStep", Axes.CountStep);
    Object.set("countTop", Axes.CountTop);
    Object.set("percentStep", Axes.PercentStep);
    Object.set("angleStep", Axes.AngleStep);
    return Object;
}

// A JavaScript number, rounded to a whole one; below 0 (or NaN) as 0. Exact up to 2^53; a
// larger tick comes as its digits (GroupedDigits).
std::string GroupedNumber(double Value) {
    const double Whole = std::round(Value);
    if (!(Whole > 0))
        return figure::GroupedNumber(0);
    if (Whole >= 18446744073709551616.0) // 2^64
        return figure::GroupedNumber(~std::uint64_t(0));
    return figure::GroupedNumber(std::uint64_t(Whole));
}

std::string GroupedDigits(const std::string& Digits) {
    return figure::GroupedDigits(Digits);
}

// --- looks and names

val FigureLayout() {
    val Object = val::object();
    for (const auto& [Name, Value] : figure::LayoutNumbers)
        Object.set(std::string(Name), Value);
    Object.set("fontFamily", std::string(figure::FontFamily));
    return Object;
}

val FigureColours() {
    val Object = val::object();
    for (const auto& [Name, Colour] : figure::NamedColours)
        Object.set(std::string(Name), figure::HexColour(Colour));
    Object.set("markerAlpha", figure::MarkerAlpha);
    Object.set("turns", HexColours(wimmelfeld::TurnColours));
    Object.set("fieldTurns", HexColours(wimmelfeld::FieldTurnColours));
    Object.set("tie", figure::HexColour(wimmelfeld::TieColour));
    Object.set("heat", HexColours(wimmelfeld::HeatPalette));
    return Object;
}

std::string HeatColour(double Level) {
    return figure::HexColour(wimmelfeld::HeatColour(Level));
}

std::string HabitColour(int Habit) {
    if (Habit < 0 || Habit > wimmelfeld::GeneCount)
        Refuse("habitColour: a habit is 0 (a tie) or a turn 1 to 6");
    return figure::HexColour(wimmelfeld::HabitColour(Habit));
}

val FileNames() {
    val Object = val::object();
    for (const auto& [What, Name] : figure::SaveNames)
        Object.set(std::string(What), std::string(Name));
    return Object;
}

// Seed and Tick as JavaScript numbers: a uint32, and a tick count below 2^53.
std::string SaveFileName(const std::string& What, double Seed, double Tick) {
    return figure::SaveFileName(What, std::uint32_t(Seed), std::uint64_t(Tick));
}

val FigureTexts() {
    val Object = val::object();
    Object.set("tickAxis", std::string(figure::TickAxisTitle));
    Object.set("coalescence", std::string(figure::CoalescenceName));
    return Object;
}

std::string SummaryNote(int Seeds) {
    return figure::SummaryNote(std::size_t(std::max(Seeds, 0)));
}

// --- the panels

val ShownPanels(bool Shares, bool Pooled) {
    std::vector<std::string_view> Keys;
    for (std::size_t I = 0; I < figure::ShownPanelCount(ViewOf(Shares, Pooled)); ++I)
        Keys.push_back(figure::PanelKey(figure::TFigurePanel(I)));
    return Strings(Keys);
}

std::string PanelTitle(const std::string& Panel, bool Shares, bool Pooled) {
    return figure::PanelTitle(PanelOf(Panel), ViewOf(Shares, Pooled));
}

std::string PanelTitleOfMedians(const std::string& Panel, bool Shares, bool Pooled, bool Medians) {
    return figure::PanelTitle(PanelOf(Panel), ViewOf(Shares, Pooled), Medians);
}

std::string PanelAxisTitle(const std::string& Panel, bool Shares, bool Pooled) {
    return figure::PanelAxisTitle(PanelOf(Panel), ViewOf(Shares, Pooled));
}

val PanelLines(const std::string& Panel, bool Shares, bool Pooled) {
    val Lines = val::array();
    for (const figure::TLineLooks& Looks :
         figure::PanelLines(PanelOf(Panel), ViewOf(Shares, Pooled))) {
        val Line = val::object();
        Line.set("name", Looks.Name);
        Line.set("colour", figure::HexColour(Looks.Colour));
        Lines.call<void>("push", Line);
    }
    return Lines;
}

std::string AngleTitle(double Garden, double Field, const std::string& Length) {
    const auto Angle = [](double Value) {
        return std::isnan(Value) ? std::nullopt : std::optional<double>(Value);
    };
    return figure::AngleTitle(Angle(Garden), Angle(Field), LengthOf(Length));
}

// The angle panel's title with the last row's angles; the title alone for no rows.
std::string HistoryAngleTitle(const val& Columns, const std::string& Length) {
    const figure::TTitleLength Shortened = LengthOf(Length);
    const std::vector<wimmelfeld::TStatisticsRow> Rows = RowsOf(Columns);
    return Rows.empty() ? figure::AngleTitle() : figure::AngleTitle(Rows.back(), Shortened);
}

val PanelValues(const val& Columns, const std::string& Panel, bool Shares, bool Pooled) {
    const figure::TFigurePanel Which = PanelOf(Panel);
    return PanelValuesOfRows(RowsOf(Columns), Which, ViewOf(Shares, Pooled));
}

// The axes of the history's rows for plots PlotHeight pixels high (0: every label): the tick
// axis's range {tickMin, tickMax} and ValueAxes' steps and top for its largest population.
val FigureScales(const val& Columns, double PlotHeight) {
    const figure::TRowsExtent Extent = figure::RowsExtent(RowsOf(Columns));
    const auto [Min, Max] = figure::TickRange(Extent.FirstTick, Extent.LastTick);
    val Object = ValueAxes(Extent.MostCount, PlotHeight);
    Object.set("tickMin", Min);
    Object.set("tickMax", Max);
    return Object;
}

// Every shown panel's values at once, the columns read once: {population, garden, field} and
// with pooled turns angle, each as PanelValues gives it.
val FigureValues(const val& Columns, bool Shares, bool Pooled) {
    const figure::TTurnView View = ViewOf(Shares, Pooled);
    const std::vector<wimmelfeld::TStatisticsRow> Rows = RowsOf(Columns);
    val Panels = val::object();
    for (std::size_t I = 0; I < figure::ShownPanelCount(View); ++I) {
        const auto Panel = figure::TFigurePanel(I);
        Panels.set(std::string(figure::PanelKey(Panel)), PanelValuesOfRows(Rows, Panel, View));
    }
    return Panels;
}

} // namespace

EMSCRIPTEN_BINDINGS(figure) {
    using emscripten::function;
    function("tickStep", &TickStep);
    function("axisValues", &AxisValues);
    function("tickRange", &TickRange);
    function("tickAxisSteps", &TickAxisSteps);
    function("valueAxes", &ValueAxes);
    function("groupedNumber", &GroupedNumber);
    function("groupedDigits", &GroupedDigits);
    function("figureLayout", &FigureLayout);
    function("figureColours", &FigureColours);
    function("heatColour", &HeatColour);
    function("habitColour", &HabitColour);
    function("fileNames", &FileNames);
    function("saveFileName", &SaveFileName);
    function("figureTexts", &FigureTexts);
    function("summaryNote", &SummaryNote);
    function("shownPanels", &ShownPanels);
    function("panelTitle", &PanelTitle);
    function("panelTitle", &PanelTitleOfMedians); // with medians: several seeds summed up
    function("panelAxisTitle", &PanelAxisTitle);
    function("panelLines", &PanelLines);
    function("angleTitle", &AngleTitle);
    function("historyAngleTitle", &HistoryAngleTitle);
    function("panelValues", &PanelValues);
    function("figureScales", &FigureScales);
    function("figureValues", &FigureValues);
}

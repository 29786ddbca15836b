/*
 * Turns a panel and the turn view into the texts, line looks and value series that the window's
 * chart and the page both draw. Panel keys and title-length names map to their enums by position
 * in fixed arrays. PanelLines fixes how many lines a panel has and in what order, and PanelValues
 * sizes its output from it. Each line is read from consecutive statistics series or, for shares,
 * from stacked layers, and missing values stay NaN as gaps.
 */
#include "FigurePanels.h"

#include "FigureColours.h"
#include "SeedSummary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace wimmelfeld::figure {

namespace {

// Indexed by TFigurePanel's value, so this order must match the enum's, Population 0 to Angle 3,
// for PanelKey and PanelOfKey to agree.
constexpr std::array<std::string_view, FigurePanelCount> PanelKeys{"population", "garden", "field",
                                                                   "angle"};
// Indexed by TTitleLength's value in the enum's order Full, Short, Bare; TitleLengthOf casts the
// found position back.
constexpr std::array<std::string_view, 3> TitleLengths{"full", "short", "bare"};

} // namespace

std::string_view PanelKey(TFigurePanel Panel) {
    return PanelKeys[std::size_t(Panel)];
}

// A linear search for an exact match, so a key that differs in case, such as "Garden", gives no
// panel.
std::optional<TFigurePanel> PanelOfKey(std::string_view Key) {
    for (std::size_t I = 0; I < PanelKeys.size(); ++I)
        if (PanelKeys[I] == Key)
            return TFigurePanel(I);
    return std::nullopt;
}

std::optional<TTitleLength> TitleLengthOf(std::string_view Name) {
    for (std::size_t I = 0; I < TitleLengths.size(); ++I)
        if (TitleLengths[I] == Name)
            return TTitleLength(I);
    return std::nullopt;
}

// The angle panel counts only under pooled turns: 4 with Pooled, 3 otherwise.
std::size_t ShownPanelCount(TTurnView View) {
    return View.Pooled ? FigurePanelCount : FigurePanelCount - 1;
}

std::vector<TLineLooks> TurnLines(TTurnView View) {
    if (View.Pooled) // PoolMirrors' order: turns 1 + 5, 2 + 4, 3, 6.
        return {{"leichte Kurve", TurnColours[0]},
                {"scharfe Kurve", TurnColours[1]},
                {"Umkehr", TurnColours[2]},
                {"geradeaus", TurnColours[5]}};
    // One line per turn K from 0 to GeneCount - 1, named by its angle 60·(K+1), so K = 0 gives "60
    // Grad", coloured in the palette's order.
    std::vector<TLineLooks> Lines;
    for (int K = 0; K < GeneCount; ++K)
        Lines.push_back({std::to_string(60 * (K + 1)) + " Grad", TurnColours[std::size_t(K)]});
    return Lines;
}

std::vector<TLineLooks> PanelLines(TFigurePanel Panel, TTurnView View) {
    switch (Panel) {
    case TFigurePanel::Population:
        return {{"alle", AllBeastsColour}, {"im Garten", GardenLineColour}};
    case TFigurePanel::Angle:
        return {{"im Garten", GardenLineColour}, {"offenes Feld", FieldLineColour}};
    // The Garden and Field panels land here; the population and angle panels have two fixed lines
    // whatever View says.
    default:
        return TurnLines(View);
    }
}

std::string TurnTitle(TRegion Region, TTurnView View, bool Medians) {
    const bool Garden = Region == TRegion::Garden;
    if (View.Measure == TTurnMeasure::Shares) {
        const std::string Title =
            Garden ? "Gewohnheiten im Garten" : "Gewohnheiten auf dem offenen Feld";
        // What a habit is, said once, over the upper panel.
        if (Medians)
            return Title + " (Mediane, auf 100 % gebracht)";
        return Garden ? Title + " (wahrscheinlichste Drehung je Tier)" : Title;
    }
    // The chances view gets plain region titles; Medians changes nothing here.
    return Garden ? "Drehungen im Garten" : "Drehungen auf dem offenen Feld";
}

std::string PanelTitle(TFigurePanel Panel, TTurnView View, bool Medians) {
    switch (Panel) {
    case TFigurePanel::Population:
        return "Anzahl der Tiere";
    case TFigurePanel::Garden:
        return TurnTitle(TRegion::Garden, View, Medians);
    case TFigurePanel::Field:
        return TurnTitle(TRegion::Field, View, Medians);
    case TFigurePanel::Angle:
        // The angle case leaves the switch so that every path ends in a return; this title carries
        // no angles.
        break;
    }
    return AngleTitle();
}

std::string TurnAxisTitle(TTurnView View) {
    return View.Measure == TTurnMeasure::Shares ? "Tiere in %" : "Chance in %";
}

std::string PanelAxisTitle(TFigurePanel Panel, TTurnView View) {
    switch (Panel) {
    case TFigurePanel::Population:
        return "Anzahl";
    case TFigurePanel::Angle:
        return "Grad";
    default:
        return TurnAxisTitle(View);
    }
}

std::string AngleTitle() {
    return "Mittlerer Drehwinkel";
}

std::string AngleTitle(std::optional<double> Garden, std::optional<double> Field,
                       TTitleLength Length) {
    // Bare ignores both angles.
    if (Length == TTitleLength::Bare)
        return AngleTitle();
    // std::lround rounds halves away from zero, so 87.5 gives "88 Grad"; a missing angle gives an
    // en dash.
    const auto Degrees = [](std::optional<double> Angle) {
        return Angle ? std::to_string(std::lround(*Angle)) + " Grad" : std::string("–");
    };
    // Short gives "Mittlerer Drehwinkel, zuletzt: Garten 87 Grad, Feld 23 Grad".
    const bool Short = Length == TTitleLength::Short;
    return AngleTitle() + ", zuletzt: " + (Short ? "Garten " : "im Garten ") + Degrees(Garden) +
           (Short ? ", Feld " : ", auf dem offenen Feld ") + Degrees(Field);
}

std::string AngleTitle(const TStatisticsRow& Last, TTitleLength Length) {
    // Each region's angle comes from the row through RegionAngle; one without a value shows as the
    // dash.
    return AngleTitle(RegionAngle(Last, TRegion::Garden), RegionAngle(Last, TRegion::Field),
                      Length);
}

std::string SummaryNote(std::size_t Seeds) {
    return "Linien: Median von " + std::to_string(Seeds) + " Läufen, Bänder: 1. bis 3. Quartil";
}

// Relies on Rows being in tick order: the first and last ticks come from the ends, not from a
// search. MostCount starts at 0 and takes the largest Population.
TRowsExtent RowsExtent(std::span<const TStatisticsRow> Rows) {
    TRowsExtent Extent;
    if (Rows.empty())
        return Extent;
    Extent.FirstTick = double(Rows.front().Tick);
    Extent.LastTick = double(Rows.back().Tick);
    for (const TStatisticsRow& Row : Rows)
        Extent.MostCount = std::max(Extent.MostCount, Row.Stats.Population);
    return Extent;
}

std::vector<std::vector<double>> PanelValues(std::span<const TStatisticsRow> Rows,
                                             TFigurePanel Panel, TTurnView View) {
    // Every cell starts as NaN, so a row for which no value is found stays a gap in its line.
    constexpr double Gap = std::numeric_limits<double>::quiet_NaN();
    const std::size_t Lines = PanelLines(Panel, View).size();
    // One vector per line, each as long as Rows: Values[K][I] is line K at row I.
    std::vector<std::vector<double>> Values(Lines, std::vector<double>(Rows.size(), Gap));
    const bool Turns = Panel == TFigurePanel::Garden || Panel == TFigurePanel::Field;
    // Read only when Turns holds; for the population and angle panels it is unused.
    const TRegion Region = Panel == TFigurePanel::Garden ? TRegion::Garden : TRegion::Field;
    // Rows whose shares are absent keep NaN in every line.
    if (Turns && View.Measure == TTurnMeasure::Shares) {
        for (std::size_t I = 0; I < Rows.size(); ++I)
            if (const auto Shares = TurnValues(Rows[I], Region, View)) {
                const TTurnValues Tops = StackedShares(*Shares, Lines, *Shares);
                for (std::size_t K = 0; K < Lines; ++K)
                    Values[K][I] = Tops[K];
            }
        return Values;
    }
    const std::size_t First = Panel == TFigurePanel::Population ? PopulationSeries
                              : Panel == TFigurePanel::Garden   ? GardenSeries
                              : Panel == TFigurePanel::Field    ? FieldSeries
                                                                : GardenAngleSeries;
    for (std::size_t K = 0; K < Lines; ++K)
        for (std::size_t I = 0; I < Rows.size(); ++I)
            if (const auto Value = SeriesValue(Rows[I], First + K, View))
                Values[K][I] = *Value;
    return Values;
}

} // namespace wimmelfeld::figure

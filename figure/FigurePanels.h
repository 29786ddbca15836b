// The history figure's panels as numbers and texts: their titles, axis titles, the names and
// colours of their lines, and each line's values over a run's rows. The window's chart draws
// them on Qt Charts, the page on its canvas; neither computes them itself.
#pragma once

#include "FieldPicture.h"
#include "Statistics.h"
#include "TurnView.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld::figure {

// The panels from the top: the population (all beasts and those in the garden), the turns of
// the garden's beasts, those of the open field's, and with the pooled turns only the mean
// turning angle of each region.
enum class TFigurePanel { Population, Garden, Field, Angle };
constexpr std::size_t FigurePanelCount = 4;

// A panel's name for the page ("population", "garden", "field", "angle"), and the panel of a
// name; none for another.
std::string_view PanelKey(TFigurePanel Panel);
std::optional<TFigurePanel> PanelOfKey(std::string_view Key);

// The panels shown under View: three, or four with the pooled turns.
std::size_t ShownPanelCount(TTurnView View);

struct TLineLooks {
    std::string Name;
    TColor Colour = 0;
    bool operator==(const TLineLooks&) const = default;
};

// A panel's lines under View, in the order of PanelValues. The six turns keep the palette's
// order; the pooled four take the colour of their first turn (60, 120, 180 and 360 degrees),
// so that "Umkehr" and "geradeaus" keep the colours they have among the six.
std::vector<TLineLooks> PanelLines(TFigurePanel Panel, TTurnView View);
std::vector<TLineLooks> TurnLines(TTurnView View);

// A panel's title. Medians: the figure sums up several seeds, whose stacked shares are
// medians brought to 100 %. The angle panel's is AngleTitle's without values.
std::string PanelTitle(TFigurePanel Panel, TTurnView View, bool Medians = false);
std::string TurnTitle(TRegion Region, TTurnView View, bool Medians = false);
// A panel's y title, and the tick axis's.
std::string PanelAxisTitle(TFigurePanel Panel, TTurnView View);
std::string TurnAxisTitle(TTurnView View);
constexpr std::string_view TickAxisTitle = "Takt";

// The angle panel's title; with a last row, the angles of that row ("zuletzt: im Garten 87
// Grad, auf dem offenen Feld 23 Grad", a region without beasts "–"), a number to read without
// following the line to its end. Where the figure is too narrow: Short names the regions
// shortly, Bare leaves the angles out.
enum class TTitleLength { Full, Short, Bare };
// The length of a name ("full", "short", "bare"); none for another.
std::optional<TTitleLength> TitleLengthOf(std::string_view Name);
std::string AngleTitle();
std::string AngleTitle(const TStatisticsRow& Last, TTitleLength Length = TTitleLength::Full);
std::string AngleTitle(std::optional<double> Garden, std::optional<double> Field,
                       TTitleLength Length = TTitleLength::Full);

// The note over the figure of several seeds' rows.
std::string SummaryNote(std::size_t Seeds);
// The legend's entry for the new common ancestors' lines, on two lines.
constexpr std::string_view CoalescenceName = "neuer gemein-\nsamer Vorfahr";

// What the axes of Rows (one seed, in tick order) must hold: the first and the last tick, and
// the largest population. All 0 for no rows.
struct TRowsExtent {
    double FirstTick = 0, LastTick = 0;
    int MostCount = 0;
};
TRowsExtent RowsExtent(std::span<const TStatisticsRow> Rows);

// The values of a panel's lines (PanelLines' order) over Rows of one seed, in tick order: a
// count, a turn chance or share in percent, an angle in degrees, or NaN for a gap (a region
// without beasts, habits unknown). Shares are stacked to 100 % (StackedShares): line k holds
// the top of layer k, whose bottom is line k - 1 (0 for the first).
std::vector<std::vector<double>> PanelValues(std::span<const TStatisticsRow> Rows,
                                             TFigurePanel Panel, TTurnView View);

} // namespace wimmelfeld::figure

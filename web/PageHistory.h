// The history as the page's chart shows it: the ticks of the rows up to the tick the run stands
// at (RowsUpToNow) and the values of each shown panel's lines under a turn view, as the
// figure's arithmetic gives them (figure::PanelValues: counts, mean chances or stacked shares,
// angles; NaN for a gap), with what its axes need (the tick range and the value axes' steps),
// the angle panel's title and the marks drawn over the lines (the changes of the running
// world's conditions, the new common ancestors, the ancestor now). Kept as plain arrays so that
// the page takes them as typed arrays in one copy: no text on the way and nothing to compute.
// Plain C++ without emscripten, so that the native tests drive it too.
#pragma once

#include "AxisNumbers.h"
#include "FigurePanels.h"
#include "Run.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace wimmelfeld {

class TPageHistory {
public:
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    // Reads Run's rows and marks anew for View, with value axes for plots PlotHeight pixels
    // high (figure::ValueAxes). Version goes up when anything the chart shows differs from
    // the last Update (a tick, a value, a mark, the view), and only then: a chart that
    // remembers it draws again only when there is something new.
    void Update(const TRun& Run, figure::TTurnView View, double PlotHeight);
    std::uint32_t Version() const { return FVersion; }

    std::size_t RowCount() const { return FRows; }
    // The panels shown (figure::ShownPanelCount of the view), each with its number of lines.
    std::span<const int> LineCounts() const { return FLineCounts; }
    // The rows' ticks (exact below 2^53), then every shown panel's lines in order, each line
    // RowCount() values. Valid until the next Update.
    std::span<const double> Values() const { return FValues; }
    // The tick axis's range (figure::TickRange of the rows' first and last tick) and the
    // value axes (figure::ValueAxes of the largest population).
    double TickMin() const { return FTickMin; }
    double TickMax() const { return FTickMax; }
    const figure::TValueAxes& Axes() const { return FAxes; }
    // The angle panel's title with the last row's angles (figure::AngleTitle).
    const std::string& AngleTitle() const { return FAngleTitle; }
    // The ticks after which a condition of the running world changed (ConditionChangeTicks)
    // and those of the rows at which the common ancestor changed (MrcaJumps).
    std::span<const double> Changes() const { return FChanges; }
    std::span<const double> Coalescences() const { return FCoalescences; }
    // The tick the common ancestor of the living now was born at (the last row's, the run's
    // now); NaN when there is none.
    double MrcaTick() const { return FMrcaTick; }

private:
    std::uint32_t FVersion = 0;
    std::size_t FRows = 0;
    std::vector<int> FLineCounts;
    std::vector<double> FValues;
    double FTickMin = 0, FTickMax = 0;
    figure::TValueAxes FAxes;
    std::string FAngleTitle;
    std::vector<double> FChanges;
    std::vector<double> FCoalescences;
    double FMrcaTick = NaN;
};

} // namespace wimmelfeld

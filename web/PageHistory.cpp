/*
 * Rebuilds, on each Update, every array the page's chart draws from the run's rows up to now: the
 * ticks, each shown panel's lines, the axes, the angle title and the marks. It then compares the
 * new arrays with the stored ones. Only when something differs does it replace them and raise
 * FVersion, so a caller that remembers the version can skip redrawing.
 */
#include "PageHistory.h"

#include "Descent.h"
#include "HistoryRows.h"

#include <cstring>

namespace wimmelfeld {

namespace {

// Whether A and B hold the same bits: NaN, a gap, equals NaN here.
bool SameBits(std::span<const double> A, std::span<const double> B) {
    // memcmp compares bit patterns, so NaN gaps count as equal where == would not. The emptiness
    // check keeps the data pointers of empty vectors out of memcmp.
    return A.size() == B.size() &&
           (A.empty() || std::memcmp(A.data(), B.data(), A.size() * sizeof(double)) == 0);
}

// Ticks become doubles for the page's Float64Array views and stay exact below 2^53.
std::vector<double> TicksOf(const std::vector<std::uint64_t>& Ticks) {
    return std::vector<double>(Ticks.begin(), Ticks.end());
}

} // namespace

void TPageHistory::Update(const TRun& Run, figure::TTurnView View, double PlotHeight) {
    const std::vector<TStatisticsRow> Rows = RowsUpToNow(Run);
    std::vector<int> LineCounts;
    std::vector<double> Values;
    // Only a capacity guess; insert still grows Values if the panels hold more lines.
    Values.reserve(Rows.size() * (1 + 2 + 2 * GeneCount + 2));
    // The ticks come first, then each panel's lines, each RowCount long. For example, 3 rows with
    // panels of 2 and 1 lines give 3 + 6 + 3 = 12 values.
    for (const TStatisticsRow& Row : Rows)
        Values.push_back(double(Row.Tick));
    for (std::size_t P = 0; P < figure::ShownPanelCount(View); ++P) {
        const std::vector<std::vector<double>> Lines =
            figure::PanelValues(Rows, figure::TFigurePanel(P), View);
        LineCounts.push_back(int(Lines.size()));
        for (const std::vector<double>& Line : Lines)
            Values.insert(Values.end(), Line.begin(), Line.end());
    }
    const figure::TRowsExtent Extent = figure::RowsExtent(Rows);
    const auto [TickMin, TickMax] = figure::TickRange(Extent.FirstTick, Extent.LastTick);
    const figure::TValueAxes Axes = figure::ValueAxes(Extent.MostCount, PlotHeight);
    // Without rows there are no last angles to put in the title.
    std::string AngleTitle = Rows.empty() ? figure::AngleTitle() : figure::AngleTitle(Rows.back());
    std::vector<double> Changes = TicksOf(ConditionChangeTicks(Run));
    std::vector<double> Coalescences = TicksOf(MrcaJumps(Rows));
    // The last row is the run's now: its ancestor is the one shown beside the chart.
    const std::optional<std::uint64_t> Mrca =
        Rows.empty() ? Run.Measure().MrcaTick : Rows.back().Stats.MrcaTick;
    // NaN tells the page there is no ancestor to mark.
    const double MrcaTick = Mrca ? double(*Mrca) : NaN;

    // MrcaTick is compared by bits, because NaN == NaN is false and would raise the version on
    // every call.
    const bool Same =
        Rows.size() == FRows && LineCounts == FLineCounts && SameBits(Values, FValues) &&
        SameBits(Changes, FChanges) && SameBits(Coalescences, FCoalescences) &&
        std::memcmp(&MrcaTick, &FMrcaTick, sizeof MrcaTick) == 0 && TickMin == FTickMin &&
        TickMax == FTickMax && Axes == FAxes && AngleTitle == FAngleTitle;
    // The stored arrays and FVersion stay untouched, so nothing shown changes.
    if (Same)
        return;
    FRows = Rows.size();
    FLineCounts = std::move(LineCounts);
    FValues = std::move(Values);
    FTickMin = TickMin;
    FTickMax = TickMax;
    FAxes = Axes;
    FAngleTitle = std::move(AngleTitle);
    FChanges = std::move(Changes);
    FCoalescences = std::move(Coalescences);
    FMrcaTick = MrcaTick;
    ++FVersion;
}

} // namespace wimmelfeld

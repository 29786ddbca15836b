// The figure of a run's rows as the bytes of an SVG, PNG or PDF file, the same figure for the
// window's history and for wimmelfeld-plot. Needs a QApplication.
#pragma once

#include "ChartNames.h"
#include "Statistics.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class TChartFormat { Svg, Png, Pdf };

// The figure's size in pixels at 96 dpi: the PNG's size, the SVG's view box, the PDF's page
// (10.42 x 9.38 inches).
constexpr int ChartFileWidth = 1000;
constexpr int ChartFileHeight = 900;

// By the path's extension, case-insensitive: .svg, .png, .pdf; none otherwise.
std::optional<TChartFormat> ChartFormatForPath(std::string_view Path);

// The figure of Rows with a thin line after each of Markers' ticks (TEvolutionChart::SetMarkers:
// the history window's changes of the conditions), a dashed one in the population plot at each
// of Coalescences' (TEvolutionChart::SetCoalescences) and its turn panels in View, otherwise
// as the one below.
std::string ChartFileBytes(std::span<const wimmelfeld::TStatisticsRow> Rows,
                           std::span<const std::uint64_t> Markers, TChartFormat Format,
                           std::span<const std::uint64_t> Coalescences = {},
                           wimmelfeld::charts::TTurnView View = {});

// The figure of Rows as a file's bytes, at ChartFileWidth x ChartFileHeight. Throws
// std::runtime_error when the picture cannot be made or encoded (out of memory).
std::string ChartFileBytes(std::span<const wimmelfeld::TStatisticsRow> Rows, TChartFormat Format);

// One combination of conditions in the figure of several (ComparisonChart.h): its name over
// its column, one line per '\n', and its rows.
struct TChartColumn {
    std::string Name;
    std::span<const wimmelfeld::TStatisticsRow> Rows;
};

// The width of the figure of Count columns: the band of the y axes' numbers and titles left
// of the first column and that of the legends right of the last, as in the figure of one
// combination (ComparisonBands), and a column of ComparisonColumnWidth per combination, the
// last without its gap. Its height is ChartFileHeight, that of the figure of one combination.
// Three columns make 196 + 3 x 440 - 40 = 1476 pixels (15.38 inches in a PDF).
constexpr int ComparisonBands = 196;
constexpr int ComparisonPlotWidth = 400; // a column's plot
constexpr int ComparisonColumnGap = 40;  // between two columns' plots: room for tick labels
constexpr int ComparisonColumnWidth = ComparisonPlotWidth + ComparisonColumnGap;
constexpr int ComparisonChartWidth(std::size_t Count) {
    return ComparisonBands + int(Count) * ComparisonColumnWidth - ComparisonColumnGap;
}

// The figure of Columns side by side as a file's bytes, at ComparisonChartWidth x
// ChartFileHeight, its turn panels in View; throws as ChartFileBytes.
std::string ComparisonFileBytes(std::span<const TChartColumn> Columns, TChartFormat Format,
                                wimmelfeld::charts::TTurnView View = {});

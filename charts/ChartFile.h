// The figure of a run's rows as the bytes of an SVG, PNG or PDF file, the same figure for the
// window's history and for wimmelfeld-plot. Needs a QApplication.
#pragma once

#include "Statistics.h"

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
// the history window's changes of the conditions), otherwise as the one below.
std::string ChartFileBytes(std::span<const wimmelfeld::TStatisticsRow> Rows,
                           std::span<const std::uint64_t> Markers, TChartFormat Format);

// The figure of Rows as a file's bytes, at ChartFileWidth x ChartFileHeight. Throws
// std::runtime_error when the picture cannot be made or encoded (out of memory).
std::string ChartFileBytes(std::span<const wimmelfeld::TStatisticsRow> Rows, TChartFormat Format);

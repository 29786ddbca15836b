// The history figure's layout and strokes in pixels at 96 dpi (the figure's own unit; a file's
// figure is scaled to its target, the page's are CSS pixels), and the ranges and steps of its
// axes: one home for the window's chart and the page's.
#pragma once

#include <array>
#include <string_view>

namespace wimmelfeld::figure {

constexpr double LeftBand = 78;     // y labels and the rotated y title
constexpr double RightBand = 118;   // the legends' column
constexpr double TitleBand = 30;    // a panel's title above its plot
constexpr double PanelGap = 14;     // below the plots whose tick labels are left to the bottom one
constexpr double BottomBand = 50;   // the bottom plot's tick labels and the "Takt" title
constexpr double LegendInset = 14;  // from a plot's right edge to its legend
constexpr double LegendRow = 20;    // height of one legend entry
constexpr double LegendSample = 22; // length of a legend's stretch of line
constexpr double LeastPlotHeight = 40;
constexpr double LeastPlotWidth = 80;
constexpr double DotSize = 4; // a lone point between gaps, in px
constexpr double LineWidth = 1.5;
// The band of the middle half of the seeds, in its line's colour: light enough that six
// overlapping bands of the turns leave the lines readable, dark enough to see one on white.
constexpr double BandOpacity = 0.22;
// A layer of stacked habit shares, in its line's colour: the layers do not overlap, so they
// may be stronger than the bands, yet light enough that the layer's top line stands out.
constexpr double StackOpacity = 0.5;
// A change of the run's conditions: a thin line (MarkerColour, FigureColours.h); a new common
// ancestor: the same line dashed, MarkerDash pixels drawn and MarkerGap left out.
constexpr double MarkerWidth = 1;
constexpr double MarkerDash = 4;
constexpr double MarkerGap = 3;

// Ticks along x: at most this many steps, so that labels such as "1 000 000" keep apart.
constexpr int TickSteps = 8;
constexpr int CountSteps = 5;
// Value-axis labels stand at least this far apart, pixels: closer, Qt Charts cuts them.
constexpr double LeastLabelPitch = 24;
// Turn chances span nearly the whole range in a long run (a favoured turn passes 80 %), so
// the axis is fixed at 0 to 100: the garden and the field panels compare at a glance, and a
// live view does not jump when a line climbs.
constexpr double PercentTop = 100;
constexpr double PercentStep = 20;
// The mean turning angle lies between 0 (straight on) and 180 degrees (turning back).
constexpr double AngleTop = 180;
constexpr double AngleStep = 30;

constexpr std::string_view FontFamily = "Liberation Sans";
constexpr int TitlePixels = 15;
constexpr int AxisTitlePixels = 13;
constexpr int LabelPixels = 12;

// The numbers above by the names the page knows them by, for the web module.
struct TNamedNumber {
    std::string_view Name;
    double Value;
};
constexpr std::array<TNamedNumber, 27> LayoutNumbers{{
    {"leftBand", LeftBand},
    {"rightBand", RightBand},
    {"titleBand", TitleBand},
    {"panelGap", PanelGap},
    {"bottomBand", BottomBand},
    {"legendInset", LegendInset},
    {"legendRow", LegendRow},
    {"legendSample", LegendSample},
    {"leastPlotHeight", LeastPlotHeight},
    {"leastPlotWidth", LeastPlotWidth},
    {"dotSize", DotSize},
    {"lineWidth", LineWidth},
    {"bandOpacity", BandOpacity},
    {"stackOpacity", StackOpacity},
    {"markerWidth", MarkerWidth},
    {"markerDash", MarkerDash},
    {"markerGap", MarkerGap},
    {"tickSteps", TickSteps},
    {"countSteps", CountSteps},
    {"leastLabelPitch", LeastLabelPitch},
    {"percentTop", PercentTop},
    {"percentStep", PercentStep},
    {"angleTop", AngleTop},
    {"angleStep", AngleStep},
    {"titlePixels", TitlePixels},
    {"axisTitlePixels", AxisTitlePixels},
    {"labelPixels", LabelPixels},
}};

} // namespace wimmelfeld::figure

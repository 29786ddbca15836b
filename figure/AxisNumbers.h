// The numbers along the figure's axes and the history's tick count: tick steps of 1, 2 or 5
// times a power of ten, the values an axis labels, the tick axis's range, and whole numbers
// with their digits grouped in threes. Plain C++ for the window's chart and the page's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wimmelfeld::figure {

// The smallest step of 1, 2 or 5 times a power of ten, and at least 1 (ticks and beasts are
// whole numbers), that cuts Span into at most MaxSteps steps (1 or more).
double TickStep(double Span, int MaxSteps);

// More than any axis asks for; a bound for ranges whose doubles are coarser than their step.
constexpr int MaxAxisLabels = 100;

// The labelled values of an axis from Min to Max at Step: the multiples of Step from the first
// at or after Min up to Max, at most MaxAxisLabels + 1 of them. Counted from the first, not
// summed: near 2^63 a step of a few ticks is below the doubles' spacing, and Value += Step
// would stand still.
std::vector<double> AxisValues(double Min, double Max, double Step);

// The tick axis's range for rows from tick First to Last: the rows' own, or for a single row
// (or none) a short axis rather than an empty one: ten ticks, or, where ticks are so large
// that doubles step by more than a tick (from 2^49 on), 64 of those steps, so that the axis
// has a length and its labels distinct values.
std::pair<double, double> TickRange(double First, double Last);

// The steps of the tick axis at a plot PlotWidth pixels wide whose widest label (the last
// tick's, GroupedNumber) is Widest pixels: at most TickSteps, and no more than keep half a
// label's width between labels. TickSteps where either is not yet known (0).
int TickAxisSteps(double PlotWidth, double Widest);

// The value axes at a plot PlotHeight pixels high (0: not laid out yet, every label) for a
// largest count of MostCount beasts: the count axis's step and top, the percent axis's step
// (0 to PercentTop) and the angle axis's (0 to AngleTop, steps of 30, 60 or 90 degrees).
struct TValueAxes {
    double CountStep = 0, CountTop = 0, PercentStep = 0, AngleStep = 0;
    bool operator==(const TValueAxes&) const = default;
};
TValueAxes ValueAxes(int MostCount, double PlotHeight);

// Value's decimal digits grouped in threes by a narrow no-break space (U+202F, in UTF-8) as in
// "300 000": the grouping of SI and typesetting practice, which neither a German reader (who
// groups with '.') nor an English one (',') can take for a decimal point, and which never
// breaks a line. Exact over the whole range, so that a tick count up to MaxTicks shows as it is.
std::string GroupedNumber(std::uint64_t Value);
// The same of a whole number's decimal digits as text (a tick past 2^53, which a JavaScript
// number cannot hold exactly); text that is not only digits comes back as it is.
std::string GroupedDigits(std::string_view Digits);

} // namespace wimmelfeld::figure

#include "AxisNumbers.h"

#include "FigureLayout.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace wimmelfeld::figure {

double TickStep(double Span, int MaxSteps) {
    assert(MaxSteps >= 1);
    const double Least = Span / MaxSteps;
    if (!(Least > 1))
        return 1;
    // Start one decade low so that round-off in log10 cannot skip the right step.
    double Decade = std::pow(10.0, std::floor(std::log10(Least)) - 1);
    while (true) {
        for (const double Factor : {1.0, 2.0, 5.0})
            if (Factor * Decade >= Least)
                return Factor * Decade;
        Decade *= 10;
    }
}

std::vector<double> AxisValues(double Min, double Max, double Step) {
    std::vector<double> Values;
    if (!(Step > 0))
        return Values;
    const double First = std::ceil(Min / Step) * Step;
    for (double K = 0, Value = First; Value <= Max && K <= MaxAxisLabels;
         Value = First + ++K * Step)
        Values.push_back(Value);
    return Values;
}

std::pair<double, double> TickRange(double First, double Last) {
    if (Last <= First)
        Last = First + std::max(10.0, 64 * (std::nextafter(First, HUGE_VAL) - First));
    return {First, Last};
}

int TickAxisSteps(double PlotWidth, double Widest) {
    if (PlotWidth <= 0 || Widest <= 0)
        return TickSteps;
    return std::clamp(int(PlotWidth / (1.5 * Widest)), 1, TickSteps);
}

TValueAxes ValueAxes(int MostCount, double PlotHeight) {
    // Qt Charts cuts the labels of a value axis to "..." where they stand closer than about
    // two lines of text: a low plot gets fewer of them.
    const int Fit = PlotHeight > 0 ? std::max(1, int(PlotHeight / LeastLabelPitch)) : CountSteps;
    TValueAxes Axes;
    Axes.CountStep = TickStep(std::max(MostCount, 10), std::min(CountSteps, Fit));
    Axes.CountTop = std::ceil(std::max(MostCount, 1) / Axes.CountStep) * Axes.CountStep;
    Axes.PercentStep = Fit >= PercentTop / PercentStep ? PercentStep : TickStep(PercentTop, Fit);
    // Steps of 30, 60 or 90 degrees: the angles of the turns.
    Axes.AngleStep = Fit >= AngleTop / AngleStep ? AngleStep
                     : Fit >= 3                  ? 2 * AngleStep
                                                 : 3 * AngleStep;
    return Axes;
}

std::string GroupedDigits(std::string_view Digits) {
    if (Digits.empty() ||
        !std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; }))
        return std::string(Digits);
    std::string Text;
    Text.reserve(Digits.size() + Digits.size() / 3 * 3);
    for (std::size_t I = 0; I < Digits.size(); ++I) {
        if (I > 0 && (Digits.size() - I) % 3 == 0)
            Text += "\u202F";
        Text += Digits[I];
    }
    return Text;
}

std::string GroupedNumber(std::uint64_t Value) {
    return GroupedDigits(std::to_string(Value));
}

} // namespace wimmelfeld::figure

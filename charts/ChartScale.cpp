/*
 * Picks a round axis step from a span, and writes whole numbers with their digits grouped in
 * threes.
 */
#include "ChartScale.h"

#include <cassert>
#include <cmath>

namespace wimmelfeld::charts {

double TickStep(double Span, int MaxSteps) {
    assert(MaxSteps >= 1);
    const double Least = Span / MaxSteps;
    // A span of MaxSteps or less, or a span that is NaN, gives a step of 1.
    if (!(Least > 1))
        return 1;
    // Start one decade low so that round-off in log10 cannot skip the right step.
    double Decade = std::pow(10.0, std::floor(std::log10(Least)) - 1);
    // Span 350 with MaxSteps 5 gives Least 70, and Decade starts at 1. The steps 1, 2, 5, 10, 20
    // and 50 all fall short, so the result is 100.
    while (true) {
        for (const double Factor : {1.0, 2.0, 5.0})
            if (Factor * Decade >= Least)
                return Factor * Decade;
        Decade *= 10;
    }
}

QString GroupedNumber(std::uint64_t Value) {
    const QString Digits = QString::number(Value);
    QString Text;
    Text.reserve(Digits.size() + Digits.size() / 3);
    for (qsizetype I = 0; I < Digits.size(); ++I) {
        // A narrow space goes before each digit that leaves a multiple of three digits after it,
        // so 1234567 becomes 1 234 567.
        if (I > 0 && (Digits.size() - I) % 3 == 0)
            Text += QChar(0x202F);
        Text += Digits[I];
    }
    return Text;
}

} // namespace wimmelfeld::charts

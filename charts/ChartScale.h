// The numbers along the figure's axes and the history window's tick count: tick steps of 1, 2
// or 5 times a power of ten, and whole numbers with their digits grouped in threes.
#pragma once

#include <QString>

#include <cstdint>

namespace wimmelfeld::charts {

// The smallest step of 1, 2 or 5 times a power of ten, and at least 1 (ticks and beasts are
// whole numbers), that cuts Span into at most MaxSteps steps (1 or more).
double TickStep(double Span, int MaxSteps);

// Value's decimal digits grouped in threes by a narrow no-break space (U+202F) as in
// "300 000": the grouping of SI and typesetting practice, which neither a German reader (who
// groups with '.') nor an English one (',') can take for a decimal point, and which never
// breaks a line. Exact over the whole range, so that a tick count up to MaxTicks shows as it is.
QString GroupedNumber(std::uint64_t Value);

} // namespace wimmelfeld::charts

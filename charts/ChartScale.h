// The figure's numbers as the Qt faces show them: the tick steps of AxisNumbers.h, and whole
// numbers with their digits grouped in threes as a QString for the window's labels.
#pragma once

#include "AxisNumbers.h"
#include "ChartNames.h"

#include <QString>

#include <cstdint>

namespace wimmelfeld::charts {

using figure::TickStep;

// figure::GroupedNumber as a QString: "300 000" with a narrow no-break space (U+202F).
inline QString GroupedNumber(std::uint64_t Value) {
    return QString::fromStdString(figure::GroupedNumber(Value));
}

} // namespace wimmelfeld::charts

#pragma once

#include <cmath>

namespace wimmelfeld {

// To the nearest integer, halves to the even neighbour (12.5 -> 12, 401.5 -> 402). Every
// rounding in the world goes through here; std::round would send halves away from zero.
// Relies on the default rounding mode, which nothing in the program changes.
inline int Round(double Value) {
    return static_cast<int>(std::nearbyint(Value));
}

} // namespace wimmelfeld

/*
 * Blends the two HeatPalette steps around a clamped level, channel by channel, with rounding.
 */
#include "OverlayColours.h"

#include <algorithm>
#include <cmath>

namespace wimmelfeld {

TColor HeatColour(double Level) {
    const double Along = std::clamp(Level, 0.0, 1.0) * double(HeatPalette.size() - 1);
    // Level 1: Along 15, Low capped at 14, Part 1, so the result is exactly the last step.
    const std::size_t Low = std::min(std::size_t(Along), HeatPalette.size() - 2);
    const double Part = Along - double(Low);
    const TColor A = HeatPalette[Low], B = HeatPalette[Low + 1];
    const auto Mix = [Part](std::uint8_t From, std::uint8_t To) {
        return std::uint8_t(std::lround(From + (To - From) * Part));
    };
    return RGB(Mix(RedOf(A), RedOf(B)), Mix(GreenOf(A), GreenOf(B)), Mix(BlueOf(A), BlueOf(B)));
}

} // namespace wimmelfeld

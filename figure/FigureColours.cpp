/*
 * Spells a packed colour as "#RRGGBB" by looking up each channel's high and low four bits in a
 * table of upper-case hex digits.
 */
#include "FigureColours.h"

namespace wimmelfeld::figure {

std::string HexColour(TColor Colour) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string Text = "#";
    for (const std::uint8_t Channel : {RedOf(Colour), GreenOf(Colour), BlueOf(Colour)}) {
        Text += Digits[Channel >> 4];
        Text += Digits[Channel & 0xF];
    }
    return Text;
}

} // namespace wimmelfeld::figure

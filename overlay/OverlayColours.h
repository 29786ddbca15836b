// The overlays' colours, in one place for the field, the legend and the chart: the turns'
// Okabe-Ito colours (for the charts, and lightened where the field needs it), the colour of a
// tie, and the heat map's palette (viridis: perceptually uniform, sequential, and readable to
// colour-blind eyes and in greyscale).
#pragma once

#include "Beast.h"
#include "FieldPicture.h"

#include <array>

namespace wimmelfeld {

// Turn k (60 x k degrees) in TurnColours[k - 1]: orange, sky blue, bluish green, vermillion,
// blue, reddish purple. Neighbours differ in hue and lightness. The charts draw their lines in
// these.
constexpr std::array<TColor, GeneCount> TurnColours{RGB(0xE6, 0x9F, 0x00), RGB(0x56, 0xB4, 0xE9),
                                                    RGB(0x00, 0x9E, 0x73), RGB(0xD5, 0x5E, 0x00),
                                                    RGB(0x00, 0x72, 0xB2), RGB(0xCC, 0x79, 0xA7)};

// The same hues on the field, where a 2 x 2 square must stand out from the dark FieldColor
// (WCAG contrast at least 3 : 1) and from FoodColor's grey. Vermillion (2.8 : 1) and blue
// (2.1 : 1) are too dark there: vermillion mixed with 16 % white, blue at the same hue and
// saturation, lighter (value 0.90 for 0.70). The others stand as they are (3.2 : 1 and more).
constexpr std::array<TColor, GeneCount> FieldTurnColours{
    TurnColours[0],        TurnColours[1],        TurnColours[2],
    RGB(0xDC, 0x78, 0x29), RGB(0x00, 0x93, 0xE6), TurnColours[5]};
// A beast whose largest share two or more turns hold: white, far from FoodColor's mid grey
// (a light grey looked like food) and from every turn's colour.
constexpr TColor TieColour = RGB(0xFF, 0xFF, 0xFF);

// The colour of Habit (1..6 a turn, 0 a tie) on the field and in its legend.
constexpr TColor HabitColour(int Habit) {
    return Habit == 0 ? TieColour : FieldTurnColours[std::size_t(Habit - 1)];
}

// Viridis in 16 even steps from the lowest count to the highest; HeatColour interpolates.
constexpr std::array<TColor, 16> HeatPalette{
    RGB(0x44, 0x01, 0x54), RGB(0x48, 0x1A, 0x6C), RGB(0x47, 0x2F, 0x7D), RGB(0x41, 0x44, 0x87),
    RGB(0x39, 0x56, 0x8C), RGB(0x31, 0x68, 0x8E), RGB(0x2A, 0x78, 0x8E), RGB(0x23, 0x88, 0x8E),
    RGB(0x1F, 0x98, 0x8B), RGB(0x22, 0xA8, 0x84), RGB(0x35, 0xB7, 0x79), RGB(0x54, 0xC5, 0x68),
    RGB(0x7A, 0xD1, 0x51), RGB(0xA5, 0xDB, 0x36), RGB(0xD2, 0xE2, 0x1B), RGB(0xFD, 0xE7, 0x25)};

// The palette at Level 0..1 (clamped), linear between its steps.
TColor HeatColour(double Level);

// How much of the heat map's colour covers the field, in 256ths: translucent, so that food and
// the garden's edge still show through.
constexpr int HeatOpacity = 160;
// The newest point of a trail, in 256ths; older points fade linearly to nothing.
constexpr int TrailOpacity = 200;

} // namespace wimmelfeld

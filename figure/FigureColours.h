// The history figure's colours: Okabe-Ito, distinguishable for colour-blind readers, the
// turns' six from the field's habit colours (OverlayColours.h), so that chart and field agree.
// Yellow is left out, being too faint on white; black is kept for the population of all beasts.
#pragma once

#include "FieldPicture.h"
#include "OverlayColours.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace wimmelfeld::figure {

constexpr TColor BackgroundColour = RGB(0xFF, 0xFF, 0xFF);
// Axis lines, tick labels, titles and legend names.
constexpr TColor AxisColour = RGB(0x00, 0x00, 0x00);
constexpr TColor GridColour = RGB(0xDD, 0xDD, 0xDD);
// The population of all beasts.
constexpr TColor AllBeastsColour = RGB(0x00, 0x00, 0x00);
// The garden's beasts (population and angle panels): bluish green; the open field's: blue.
constexpr TColor GardenLineColour = TurnColours[2];
constexpr TColor FieldLineColour = TurnColours[4];
// A change of the run's conditions: a thin line, darker than the grid and lighter than the
// black of the population, half transparent (MarkerAlpha of 255) over the coloured lines.
constexpr TColor MarkerColour = RGB(0x00, 0x00, 0x00);
constexpr int MarkerAlpha = 0x80;

// The colours above by the names the page knows them by, for the web module.
constexpr std::array<std::pair<std::string_view, TColor>, 7> NamedColours{{
    {"background", BackgroundColour},
    {"axis", AxisColour},
    {"grid", GridColour},
    {"allBeasts", AllBeastsColour},
    {"gardenLine", GardenLineColour},
    {"fieldLine", FieldLineColour},
    {"marker", MarkerColour},
}};

// Colour as "#RRGGBB", upper-case hex digits, for the page's canvas and CSS.
std::string HexColour(TColor Colour);

} // namespace wimmelfeld::figure

// What the window's looks share with the tools that draw its resources: the window's frame
// colour, which the icon and the information page take up, and the hot spot of the crosshair
// cursor, which iconmaker draws around and the window sets. Plain C++ on the world's colour
// type, so that the tools use it without the window's code.
#pragma once

#include "FieldPicture.h"

namespace wimmelfeld {

// The window's frame blue: the panel of controls and the shape around the field. The Designer
// file (window/Unit1.ui) paints it from a copy of its own, since a stylesheet cannot include a
// header; the window's tests check that the two agree.
constexpr TColor WindowFrameColor = RGB(61, 84, 122);

// The crosshair's hot spot, in pixels from the top left of its 32 x 32 picture
// (resources/cursor_15.png): the centre, where the ring sits. PNG records no hot spot, so the
// window sets this one and iconmaker writes it into the picture's text for other readers.
constexpr int CrossHotSpotX = 16;
constexpr int CrossHotSpotY = 16;

} // namespace wimmelfeld

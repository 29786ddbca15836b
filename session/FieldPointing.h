// What the field view tells of the beasts under the mouse, for the window and the browser page
// alike: where the crosshair shows, and which beasts a click answers.
#pragma once

#include "Beast.h"
#include "World.h"

namespace wimmelfeld {

// The crosshair rule: (X, Y) lies in the field and its pixel of the world's picture is a
// beast's. A point outside the field (the mouse held and dragged out) is no beast.
bool ShowsBeast(const TWorld& World, int X, int Y);

// Whether a click at field pixel (X, Y) answers Beast. X and Y of a beast are its square's
// lower-right pixel: the square and a one-pixel margin on its right and lower sides answer.
// Where several beasts answer, the faces show them in slot order and the last stays.
inline bool AnswersClick(const TBeast& Beast, int X, int Y) {
    return Beast.X >= X - 1 && Beast.X <= X + 1 && Beast.Y >= Y - 1 && Beast.Y <= Y + 1;
}

} // namespace wimmelfeld

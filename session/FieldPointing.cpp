/*
 * Tests a field point for a beast by its pixel colour, checking the bounds first.
 */
#include "FieldPointing.h"

namespace wimmelfeld {

bool ShowsBeast(const TWorld& World, int X, int Y) {
    return TFieldPicture::Inside(X, Y) && World.Picture.Pixel(X, Y) == BeastColor;
}

} // namespace wimmelfeld

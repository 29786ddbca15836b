// The digest that a world file keeps of its pixels, so that a picture changed after saving is
// found: 64-bit FNV-1a over the R, G, B bytes of every pixel, row by row (the bytes of the
// PNG's image data), written as sixteen lowercase hex digits, since JSON numbers above 2^53
// do not survive every reader.
#pragma once

#include "FieldPicture.h"

#include <string>

namespace wimmelfeld {

std::string PictureDigest(const TFieldPicture& Picture);

} // namespace wimmelfeld

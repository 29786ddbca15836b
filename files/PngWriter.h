// The field picture as a PNG file's bytes, written by --picture after the last tick.
#pragma once

#include "FieldPicture.h"

#include <string>

namespace wimmelfeld {

// FieldWidth x FieldHeight, 8-bit RGB, no palette, no alpha, no time stamp: the same picture
// always gives the same bytes with the same libpng and zlib. Throws std::runtime_error when
// libpng reports an error (in practice only when memory runs out).
std::string EncodePng(const TFieldPicture& Picture);

} // namespace wimmelfeld

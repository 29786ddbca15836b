// The field picture as a PNG file's bytes, written by --picture after the last tick.
#pragma once

#include "FieldPicture.h"

#include <string>
#include <string_view>

namespace wimmelfeld {

// FieldWidth x FieldHeight, 8-bit RGB, no palette, no alpha, no time stamp: the same picture
// always gives the same bytes with the same libpng and zlib. Throws std::runtime_error when
// libpng reports an error (in practice only when memory runs out).
std::string EncodePng(const TFieldPicture& Picture);

// One more chunk for a PNG: Name is four ASCII letters whose case bits say how readers treat
// it (a lowercase first letter marks it ancillary: viewers skip it), Data its bytes.
struct TPngChunk {
    std::string_view Name;
    std::string_view Data;
};

// The same bytes as EncodePng up to the image data, then Extra's chunk, then the end chunk:
// the pixels are exactly those that EncodePng writes.
std::string EncodePng(const TFieldPicture& Picture, const TPngChunk& Extra);

} // namespace wimmelfeld

// The field picture read back from a PNG file's bytes, as PngWriter writes it: FieldWidth x
// FieldHeight, 8-bit RGB, not interlaced, with the data of one kind of private chunk beside
// the pixels. Made for files from outside: it refuses anything else in plain words, and bounds
// what a hostile file can make it allocate.
#pragma once

#include "FieldPicture.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wimmelfeld {

struct TPngReadError {
    enum class TKind {
        NotPng,       // not a PNG at all
        Damaged,      // a PNG cut short or with a chunk that fails its checksum
        WrongPicture, // not FieldWidth x FieldHeight 8-bit RGB, not interlaced
    };
    TKind Kind = TKind::Damaged;
    std::string Detail; // e.g. libpng's "IDAT: CRC error"; never empty
};

// Decodes Bytes into Picture (pixels only: the pen and the brush are not in a PNG) and
// appends to Chunks the data of every chunk named ChunkName (four letters of an ancillary
// chunk), in the file's order; every other ancillary chunk is skipped. A checksum error in
// any chunk is an error, and so is a kept chunk of more than MaxChunkBytes (the caller's
// limit, which its writer keeps too). Throws std::bad_alloc when memory runs out, nothing else.
std::optional<TPngReadError> DecodePng(std::string_view Bytes, std::string_view ChunkName,
                                       std::size_t MaxChunkBytes, TFieldPicture& Picture,
                                       std::vector<std::string>& Chunks);

} // namespace wimmelfeld

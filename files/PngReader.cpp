#include "PngReader.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <csetjmp>
#include <cstring>
#include <new>

namespace wimmelfeld {

namespace {

using TKind = TPngReadError::TKind;

// Limits for hostile files. Reading never allocates a row before the size is checked to be
// the field's, so the side limit only keeps libpng's own checks quiet; the caller's chunk
// limit bounds every chunk libpng keeps.
constexpr png_uint_32 MaxSide = 8192;
constexpr png_uint_32 MaxKeptChunks = 8;

struct TPngRead {
    // Input.
    const unsigned char* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Position = 0;
    png_byte ChunkName[5] = {}; // the chunk to keep, as libpng's list of names holds it
    png_alloc_size_t MaxChunkBytes = 0;
    // Output.
    TFieldPicture* Picture = nullptr;
    std::vector<std::string>* Chunks = nullptr;
    std::vector<png_byte> Row = std::vector<png_byte>(std::size_t(FieldWidth) * 3);
    // Why it failed: libpng's message, copied without allocating inside its frames.
    TPngReadError Error;
    char PngMessage[160] = {};
};

void ReadBytes(png_structp Png, png_bytep Into, png_size_t Length) {
    auto* Read = static_cast<TPngRead*>(png_get_io_ptr(Png));
    if (Length > Read->Size - Read->Position)
        png_error(Png, "the file ends too early");
    std::memcpy(Into, Read->Data + Read->Position, Length);
    Read->Position += Length;
}

// Must not return: records the reason and jumps back to ReadPngInto's setjmp. libpng's
// messages are short English phrases ("IDAT: CRC error").
[[noreturn]] void OnReadError(png_structp Png, png_const_charp Message) {
    auto* Read = static_cast<TPngRead*>(png_get_error_ptr(Png));
    std::strncpy(Read->PngMessage, Message ? Message : "", sizeof Read->PngMessage - 1);
    png_longjmp(Png, 1);
}

void OnReadWarning(png_structp, png_const_charp) {}

bool Fail(TPngRead& Read, TKind Kind, std::string Detail) {
    Read.Error = TPngReadError{Kind, std::move(Detail)};
    return false;
}

// The libpng part: no object in this frame needs a destructor, so the jump back is safe.
bool ReadPngInto(TPngRead& Read) {
    png_structp Png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &Read, OnReadError, OnReadWarning);
    if (!Png)
        return Fail(Read, TKind::Damaged, "cannot start the PNG decoder");
    png_infop Info = png_create_info_struct(Png);
    if (!Info || setjmp(png_jmpbuf(Png))) {
        png_destroy_read_struct(&Png, &Info, nullptr);
        return Fail(Read, TKind::Damaged, Read.PngMessage[0] ? Read.PngMessage : "out of memory");
    }
    png_set_read_fn(Png, &Read, ReadBytes);
    // A checksum error in any chunk, the kept one among them, is an error, not a warning; so
    // are libpng's "benign" errors such as extra compressed data.
    png_set_crc_action(Png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(Png, 0);
    png_set_user_limits(Png, MaxSide, MaxSide);
    png_set_chunk_cache_max(Png, MaxKeptChunks);
    png_set_chunk_malloc_max(Png, Read.MaxChunkBytes);
    // Skip every ancillary chunk (text, colour profiles: nothing to allocate) but the one kept.
    png_set_keep_unknown_chunks(Png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(Png, PNG_HANDLE_CHUNK_ALWAYS, Read.ChunkName, 1);
    png_read_info(Png, Info);

    png_uint_32 Width = 0, Height = 0;
    int Depth = 0, ColourType = 0, Interlace = 0;
    png_get_IHDR(Png, Info, &Width, &Height, &Depth, &ColourType, &Interlace, nullptr, nullptr);
    if (Width != png_uint_32(FieldWidth) || Height != png_uint_32(FieldHeight) || Depth != 8 ||
        ColourType != PNG_COLOR_TYPE_RGB || Interlace != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&Png, &Info, nullptr);
        return Fail(Read, TKind::WrongPicture,
                    "the picture is " + std::to_string(Width) + " x " + std::to_string(Height) +
                        ", bit depth " + std::to_string(Depth) + ", colour type " +
                        std::to_string(ColourType) +
                        (Interlace != PNG_INTERLACE_NONE ? ", interlaced" : "") +
                        "; a world is 800 x 600 8-bit RGB, not interlaced");
    }
    png_read_update_info(Png, Info);
    if (png_get_rowbytes(Png, Info) != Read.Row.size()) {
        png_destroy_read_struct(&Png, &Info, nullptr);
        return Fail(Read, TKind::WrongPicture, "unexpected row length");
    }
    for (int Y = 0; Y < FieldHeight; ++Y) {
        png_read_row(Png, Read.Row.data(), nullptr);
        for (int X = 0; X < FieldWidth; ++X) {
            const png_byte* P = &Read.Row[std::size_t(X) * 3];
            Read.Picture->SetPixel(X, Y, RGB(P[0], P[1], P[2]));
        }
    }
    // The kept chunk follows the image data; the same info takes the chunks after it.
    png_read_end(Png, Info);
    png_unknown_chunkp Unknown = nullptr;
    const int Count = png_get_unknown_chunks(Png, Info, &Unknown);
    bool Copied = true;
    try {
        for (int I = 0; I < Count; ++I)
            if (std::memcmp(Unknown[I].name, Read.ChunkName, 4) == 0)
                Read.Chunks->emplace_back(reinterpret_cast<const char*>(Unknown[I].data),
                                          Unknown[I].size);
    } catch (const std::bad_alloc&) {
        Copied = false;
    }
    png_destroy_read_struct(&Png, &Info, nullptr);
    if (!Copied)
        throw std::bad_alloc();
    return true;
}

// Refuses what is not a PNG, and a header that names a picture too large to be the field
// before libpng's own limit turns it into a damaged file.
std::optional<TPngReadError> CheckSignature(std::string_view Bytes) {
    const auto* Data = reinterpret_cast<png_const_bytep>(Bytes.data());
    if (Bytes.empty() || png_sig_cmp(Data, 0, std::min<std::size_t>(Bytes.size(), 8)) != 0)
        return TPngReadError{TKind::NotPng, "no PNG signature"};
    if (Bytes.size() < 8)
        return TPngReadError{TKind::Damaged, "the file ends in the PNG signature"};
    // The first chunk: length 13, "IHDR", width, height (big-endian), ..., its CRC. Only a
    // header with a right checksum is judged here; libpng reports any other as damaged.
    if (Bytes.size() >= 33 && png_get_uint_32(Data + 8) == 13 &&
        std::memcmp(Data + 12, "IHDR", 4) == 0 &&
        crc32(0, Data + 12, 17) == png_get_uint_32(Data + 29)) {
        const png_uint_32 Width = png_get_uint_32(Data + 16);
        const png_uint_32 Height = png_get_uint_32(Data + 20);
        if (Width > MaxSide || Height > MaxSide)
            return TPngReadError{TKind::WrongPicture, "the picture is " + std::to_string(Width) +
                                                          " x " + std::to_string(Height) +
                                                          "; a world is 800 x 600"};
    }
    return std::nullopt;
}

} // namespace

std::optional<TPngReadError> DecodePng(std::string_view Bytes, std::string_view ChunkName,
                                       std::size_t MaxChunkBytes, TFieldPicture& Picture,
                                       std::vector<std::string>& Chunks) {
    assert(ChunkName.size() == 4);
    if (auto Error = CheckSignature(Bytes))
        return Error;
    TPngRead Read;
    Read.Data = reinterpret_cast<const unsigned char*>(Bytes.data());
    Read.Size = Bytes.size();
    std::memcpy(Read.ChunkName, ChunkName.data(), 4);
    Read.MaxChunkBytes = png_alloc_size_t(MaxChunkBytes);
    Read.Picture = &Picture;
    Read.Chunks = &Chunks;
    if (!ReadPngInto(Read))
        return std::move(Read.Error);
    return std::nullopt;
}

} // namespace wimmelfeld

#include "PngWriter.h"

#include <png.h>

#include <cassert>
#include <csetjmp>
#include <stdexcept>
#include <vector>

namespace wimmelfeld {

namespace {

struct TPngSink {
    std::string Bytes;
    std::string Error;
};

void AppendBytes(png_structp Png, png_bytep Data, png_size_t Length) {
    auto* Sink = static_cast<TPngSink*>(png_get_io_ptr(Png));
    Sink->Bytes.append(reinterpret_cast<const char*>(Data), Length);
}

void NoFlush(png_structp) {}

// libpng's error handler must not return; it records the reason and jumps back to the
// setjmp in EncodePng, which turns it into an exception outside libpng's frames.
[[noreturn]] void OnPngError(png_structp Png, png_const_charp Message) {
    static_cast<TPngSink*>(png_get_error_ptr(Png))->Error = Message;
    png_longjmp(Png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The PNG of Picture, with Extra's chunk (when not null) after the image data.
std::string Encode(const TFieldPicture& Picture, const TPngChunk* Extra) {
    TPngSink Sink;
    png_structp Png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &Sink, OnPngError, OnPngWarning);
    if (!Png)
        throw std::runtime_error("cannot start the PNG encoder");
    png_infop Info = png_create_info_struct(Png);
    // One row of R, G, B bytes, allocated before setjmp so that nothing after it needs
    // unwinding when libpng jumps back.
    std::vector<png_byte> Row(std::size_t(FieldWidth) * 3);
    if (!Info || setjmp(png_jmpbuf(Png))) {
        png_destroy_write_struct(&Png, &Info);
        throw std::runtime_error("PNG encoding failed: " +
                                 (Sink.Error.empty() ? std::string("out of memory") : Sink.Error));
    }
    png_set_write_fn(Png, &Sink, AppendBytes, NoFlush);
    png_set_IHDR(Png, Info, FieldWidth, FieldHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    for (int Y = 0; Y < FieldHeight; ++Y) {
        for (int X = 0; X < FieldWidth; ++X) {
            const TColor C = Picture.Pixel(X, Y);
            Row[std::size_t(X) * 3 + 0] = RedOf(C);
            Row[std::size_t(X) * 3 + 1] = GreenOf(C);
            Row[std::size_t(X) * 3 + 2] = BlueOf(C);
        }
        png_write_row(Png, Row.data());
    }
    // The last row has flushed the compressed data: the chunk follows the last IDAT.
    if (Extra)
        png_write_chunk(Png, reinterpret_cast<png_const_bytep>(Extra->Name.data()),
                        reinterpret_cast<png_const_bytep>(Extra->Data.data()), Extra->Data.size());
    png_write_end(Png, nullptr);
    png_destroy_write_struct(&Png, &Info);
    return std::move(Sink.Bytes);
}

} // namespace

std::string EncodePng(const TFieldPicture& Picture) {
    return Encode(Picture, nullptr);
}

std::string EncodePng(const TFieldPicture& Picture, const TPngChunk& Extra) {
    assert(Extra.Name.size() == 4);
    return Encode(Picture, &Extra);
}

} // namespace wimmelfeld

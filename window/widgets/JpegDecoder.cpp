#include "JpegDecoder.h"

#include "JpegErrorTrap.h"

namespace {

// Warnings (a stray marker, a short restart interval) are not worth stopping for and the program
// writes no log, so they go unreported.
void OutputMessage(j_common_ptr) {}

// Holds nothing with a destructor between setjmp and the jumps back: only libjpeg's plain
// structs live here, and the result is written through Out.
bool DecodeInto(const unsigned char* Bytes, std::size_t Size, TJpegPicture& Out) {
    jpeg_decompress_struct Info;
    TJpegErrorTrap Error; // a fatal error jumps back to the setjmp below
    Info.err = ArmJpegErrorTrap(Error);
    Error.Manager.output_message = OutputMessage;
    if (setjmp(Error.Jump)) {
        jpeg_destroy_decompress(&Info);
        Out.Error = Error.Message;
        return false;
    }
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, Bytes, static_cast<unsigned long>(Size));
    jpeg_read_header(&Info, TRUE);

    Out.Progressive = Info.progressive_mode;
    Out.Arithmetic = Info.arith_code;
    Out.Precision = Info.data_precision;
    Out.HasJfif = Info.saw_JFIF_marker;
    Out.DensityUnit = Info.density_unit;
    Out.XDensity = Info.X_density;
    Out.YDensity = Info.Y_density;

    Info.out_color_space = JCS_RGB; // greyscale pages come out as RGB too
    jpeg_start_decompress(&Info);
    Out.Image = QImage(int(Info.output_width), int(Info.output_height), QImage::Format_RGB888);
    if (Out.Image.isNull()) {
        jpeg_destroy_decompress(&Info);
        Out.Error = "not enough memory for the decoded picture";
        return false;
    }
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Row = Out.Image.scanLine(int(Info.output_scanline));
        jpeg_read_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    return true;
}

} // namespace

TJpegPicture DecodeJpeg(const unsigned char* Bytes, std::size_t Size) {
    TJpegPicture Picture;
    if (Bytes == nullptr || Size == 0) {
        Picture.Error = "no data";
        return Picture;
    }
    if (!DecodeInto(Bytes, Size, Picture))
        Picture.Image = QImage();
    if (Picture.Image.isNull() && Picture.Error.empty())
        Picture.Error = "no picture";
    // The density is kept in the image too, so that a copy of the picture still says 300 dpi.
    if (!Picture.Image.isNull() && Picture.DensityUnit == 1 && Picture.XDensity > 0 &&
        Picture.YDensity > 0) {
        Picture.Image.setDotsPerMeterX(qRound(Picture.XDensity / 0.0254));
        Picture.Image.setDotsPerMeterY(qRound(Picture.YDensity / 0.0254));
    }
    return Picture;
}

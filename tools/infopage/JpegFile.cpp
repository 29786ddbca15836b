#include "JpegFile.h"

#include "JpegErrorTrap.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Everything that must survive a longjmp lives here, outside the frame that calls setjmp:
// locals of that frame changed after setjmp would be indeterminate after the jump.
struct CompressJob {
    const uchar* pixels = nullptr; // RGB888 rows
    int width = 0;
    int height = 0;
    qsizetype stride = 0;
    JpegEncoding encoding;
    unsigned char* buffer = nullptr; // allocated by libjpeg's memory destination
    unsigned long size = 0;
    TJpegErrorTrap trap;
    jpeg_compress_struct cinfo;
};

bool runCompress(CompressJob* job) {
    jpeg_compress_struct* cinfo = &job->cinfo;
    cinfo->err = ArmJpegErrorTrap(job->trap);
    if (setjmp(job->trap.Jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &job->buffer, &job->size);

    cinfo->image_width = static_cast<JDIMENSION>(job->width);
    cinfo->image_height = static_cast<JDIMENSION>(job->height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo); // sequential scans: jpeg_simple_progression is never called
    jpeg_set_quality(cinfo, job->encoding.quality, TRUE /* baseline quantisation tables */);
    cinfo->write_JFIF_header = TRUE;
    cinfo->density_unit = 1;
    cinfo->X_density = static_cast<UINT16>(job->encoding.dotsPerInch);
    cinfo->Y_density = static_cast<UINT16>(job->encoding.dotsPerInch);
    cinfo->optimize_coding = TRUE; // tables fitted to the image; still SOF0
    if (job->encoding.fullChroma) {
        for (int c = 0; c < cinfo->num_components; ++c) {
            cinfo->comp_info[c].h_samp_factor = 1;
            cinfo->comp_info[c].v_samp_factor = 1;
        }
    }

    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(job->pixels + job->stride * qsizetype(cinfo->next_scanline));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

struct DecompressJob {
    const unsigned char* data = nullptr;
    unsigned long size = 0;
    JpegFacts facts;
    std::vector<unsigned char> row;
    TJpegErrorTrap trap;
    jpeg_decompress_struct cinfo;
};

bool runDecompress(DecompressJob* job) {
    jpeg_decompress_struct* cinfo = &job->cinfo;
    cinfo->err = ArmJpegErrorTrap(job->trap);
    if (setjmp(job->trap.Jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, job->data, job->size);
    jpeg_read_header(cinfo, TRUE);

    JpegFacts& facts = job->facts;
    facts.width = int(cinfo->image_width);
    facts.height = int(cinfo->image_height);
    facts.components = cinfo->num_components;
    // SOF0 itself is checked on the bytes (frameMarker); libjpeg's 6b interface does not
    // say which SOF it saw, only what it implies.
    facts.baseline = cinfo->data_precision == 8 && !cinfo->arith_code && !cinfo->progressive_mode;
    facts.progressive = cinfo->progressive_mode;
    facts.jfif = cinfo->saw_JFIF_marker;
    facts.densityUnit = cinfo->density_unit;
    facts.xDensity = cinfo->X_density;
    facts.yDensity = cinfo->Y_density;

    jpeg_start_decompress(cinfo);
    job->row.resize(std::size_t(cinfo->output_width) * std::size_t(cinfo->output_components));
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = job->row.data();
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

// The start-of-frame marker of a JPEG stream (0xC0 for baseline, 0xC1 extended, 0xC2
// progressive, ...), found by walking the marker segments from the start; 0 if none.
int frameMarker(const QByteArray& data) {
    const auto byte = [&](qsizetype i) { return i < data.size() ? uchar(data[i]) : 0; };
    if (byte(0) != 0xFF || byte(1) != 0xD8)
        return 0;
    qsizetype at = 2;
    while (at + 4 <= data.size()) {
        if (byte(at) != 0xFF)
            return 0;
        const int marker = byte(at + 1);
        const bool isFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame)
            return marker;
        if (marker == 0xDA) // start of scan before any frame header: not a valid stream
            return 0;
        at += 2 + ((byte(at + 2) << 8) | byte(at + 3));
    }
    return 0;
}

} // namespace

bool encodeJpeg(const QImage& image, const JpegEncoding& encoding, QByteArray* out,
                QString* error) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    auto job = std::make_unique<CompressJob>();
    job->pixels = rgb.constBits();
    job->width = rgb.width();
    job->height = rgb.height();
    job->stride = rgb.bytesPerLine();
    job->encoding = encoding;

    const bool ok = runCompress(job.get());
    if (ok) {
        *out = QByteArray(reinterpret_cast<const char*>(job->buffer), qsizetype(job->size));
    } else if (error) {
        *error = QString::fromLocal8Bit(job->trap.Message);
    }
    std::free(job->buffer); // jpeg_mem_dest's buffer outlives the compressor
    return ok;
}

bool examineJpeg(const QByteArray& data, JpegFacts* facts, QString* error) {
    auto job = std::make_unique<DecompressJob>();
    job->data = reinterpret_cast<const unsigned char*>(data.constData());
    job->size = static_cast<unsigned long>(data.size());

    const bool ok = runDecompress(job.get());
    if (ok) {
        *facts = job->facts;
        facts->baseline = facts->baseline && frameMarker(data) == 0xC0;
    } else if (error) {
        *error = QString::fromLocal8Bit(job->trap.Message);
    }
    return ok;
}

#pragma once

// Baseline JPEG files through libjpeg itself: the program decodes its information page
// with libjpeg, so the page is written by the same library with settings it reads back.

#include <QByteArray>
#include <QImage>
#include <QString>

struct JpegEncoding {
    int quality = 92;       // libjpeg's 0..100 scale; 92 keeps small text free of ringing
    int dotsPerInch = 300;  // stored in the JFIF header (density unit 1: dots per inch)
    bool fullChroma = true; // 4:4:4, so thin coloured strokes keep their colour
};

// What a file's header says, and whether the whole image decodes.
struct JpegFacts {
    int width = 0;
    int height = 0;
    int components = 0;
    bool baseline = false; // SOF0: 8-bit sequential Huffman
    bool progressive = false;
    bool jfif = false;
    int densityUnit = 0; // 1: dots per inch, 2: dots per centimetre
    int xDensity = 0;
    int yDensity = 0;
};

// Encodes an image as a baseline, sequential, colour JPEG. Returns false and sets *error
// when libjpeg refuses.
bool encodeJpeg(const QImage& image, const JpegEncoding& encoding, QByteArray* out, QString* error);

// Reads the header and decodes every scanline, so a truncated file fails here.
bool examineJpeg(const QByteArray& data, JpegFacts* facts, QString* error);

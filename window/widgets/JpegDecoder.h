// Decodes a JPEG held in memory with libjpeg: the information page is carried as a baseline
// JPEG in the program's resources and decoded once at start-up.
#pragma once

#include <QImage>

#include <cstddef>
#include <string>

struct TJpegPicture {
    QImage Image;             // RGB888, 1:1 with the JPEG's pixels
    bool Progressive = false; // coded progressively rather than in one sequential scan
    bool Arithmetic = false;  // arithmetic rather than Huffman entropy coding
    int Precision = 8;        // bits per sample
    bool HasJfif = false;     // a JFIF header was read; the density below comes from it
    int DensityUnit = 0;      // 0: aspect ratio only, 1: dots per inch, 2: dots per centimetre
    int XDensity = 0;
    int YDensity = 0;
    std::string Error; // libjpeg's message when decoding failed, empty otherwise

    // Sequential, Huffman-coded, 8 bits per sample: what libjpeg calls baseline.
    bool Baseline() const { return !Progressive && !Arithmetic && Precision == 8; }
};

// Decodes Size bytes at Bytes. On a damaged or truncated stream the result has a null Image and
// Error says why; libjpeg's own handling, which would end the program, is never reached.
TJpegPicture DecodeJpeg(const unsigned char* Bytes, std::size_t Size);

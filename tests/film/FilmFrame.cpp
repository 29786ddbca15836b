// wimmelfeld-film-frame FILM INDEX PICTURE: writes frame INDEX (from 0) of FILM, as a player
// decodes it, to PICTURE as an 800 x 600 PNG: how the README's picture of a film is made.
// wimmelfeld-film-frame --count FILM: prints the number of FILM's frames, as a player decodes
// them (the browser tests compare it with the frames the page took). It
// reads the film with the tests' reader (libavformat, libavcodec) and turns each pixel back from
// BT.709 in limited range, the films' colours, taking the chroma of its 2 x 2 block.
#include "AtomicFile.h"
#include "DecodedFilm.h"
#include "FieldPicture.h"
#include "PngWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::uint8_t Channel(double Value) {
    return std::uint8_t(std::clamp(Value + 0.5, 0.0, 255.0));
}

} // namespace

int main(int argc, char** argv) {
    using namespace wimmelfeld;
    if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
        const test::TDecodedFilm Film = test::DecodeFilmFrame(argv[2], 0);
        if (!Film.Error.empty()) {
            std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[2], Film.Error.c_str());
            return 1;
        }
        std::printf("%zu\n", Film.Count);
        return 0;
    }
    char* End = nullptr;
    const unsigned long long Index = argc == 4 ? std::strtoull(argv[2], &End, 10) : 0;
    if (argc != 4 || End == argv[2] || *End != '\0') {
        std::fprintf(stderr, "usage: %s FILM INDEX PICTURE, or %s --count FILM\n",
                     argc > 0 ? argv[0] : "", argc > 0 ? argv[0] : "");
        return 2;
    }
    const test::TDecodedFilm Film = test::DecodeFilmFrame(argv[1], std::size_t(Index));
    if (!Film.Error.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], Film.Error.c_str());
        return 1;
    }
    if (Film.Width != FieldWidth || Film.Height != FieldHeight) {
        std::fprintf(stderr, "%s: %s: the film is %d x %d, not the field's %d x %d\n", argv[0],
                     argv[1], Film.Width, Film.Height, FieldWidth, FieldHeight);
        return 1;
    }
    TFieldPicture Picture;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            const double L = 1.164 * (Film.Luma(0, X, Y) - 16);
            const double Cb = Film.Blue(0, X, Y) - 128, Cr = Film.Red(0, X, Y) - 128;
            Picture.SetPixel(X, Y,
                             RGB(Channel(L + 1.793 * Cr), Channel(L - 0.213 * Cb - 0.533 * Cr),
                                 Channel(L + 2.112 * Cb)));
        }
    if (const auto Fault = WriteFileAtomically(argv[3], EncodePng(Picture))) {
        std::fprintf(stderr, "%s: cannot write '%s': %s\n", argv[0], argv[3],
                     std::strerror(Fault->Errno));
        return 1;
    }
    return 0;
}

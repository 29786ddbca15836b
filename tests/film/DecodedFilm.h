// A film read back through libavformat and libavcodec, as a player would: its codec, its
// size and every frame's planes, for the tests of the film writer and of the runner's --film.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wimmelfeld::test {

struct TDecodedFilm {
    std::string Error;         // empty: the film was read to its end
    std::string Codec;         // the decoder's name of the video stream's codec: "h264", "vp9"
    std::string PixelFormat;   // "yuv420p"
    int Width = 0, Height = 0; // of the stream, and checked for every frame
    double FramesPerSecond = 0;
    // Each frame's Y, U and V planes, one after the other, without the rows' padding.
    std::vector<std::vector<std::uint8_t>> Frames;
    std::size_t Count = 0; // the frames decoded, kept or not

    // Y, U and V at pixel (X, Y) of frame Index (the chroma of its 2 x 2 block).
    std::uint8_t Luma(std::size_t Index, int X, int Y) const;
    std::uint8_t Blue(std::size_t Index, int X, int Y) const;
    std::uint8_t Red(std::size_t Index, int X, int Y) const;
};

TDecodedFilm DecodeFilm(const std::string& Path);
// Decodes the whole film but keeps frame Index alone, as Frames[0]: for a long film, whose
// frames would not all fit into memory. No such frame is an error.
TDecodedFilm DecodeFilmFrame(const std::string& Path, std::size_t Index);

} // namespace wimmelfeld::test

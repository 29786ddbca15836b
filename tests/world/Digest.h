// Digests of a world for tests that compare runs: 64-bit FNV-1a over the beast table and over
// the picture, in a byte order that does not depend on the machine or the raster's storage.
#pragma once

#include "World.h"

#include <cstdint>

namespace wimmelfeld::test {

// 64-bit FNV-1a.
struct TDigest {
    std::uint64_t Value = 14695981039346656037ull;
    void Byte(std::uint8_t B) {
        Value ^= B;
        Value *= 1099511628211ull;
    }
    void Int32(std::int32_t V) { // little-endian, whatever the machine
        const auto U = std::uint32_t(V);
        for (int Shift = 0; Shift < 32; Shift += 8)
            Byte(std::uint8_t(U >> Shift));
    }
};

// Each living beast in slot order: X, Y, OldX, OldY as 32-bit, Direction as 8-bit, Age,
// Generation, Energy and genes 1..6 as 32-bit, all little-endian.
inline std::uint64_t TableDigest(const TWorld& World) {
    TDigest D;
    for (int Slot = 1; World.Beasts.Occupied(Slot); ++Slot) {
        const TBeast& B = World.Beasts[Slot];
        for (std::int32_t V : {B.X, B.Y, B.OldX, B.OldY})
            D.Int32(V);
        D.Byte(B.Direction);
        for (std::int32_t V : {B.Age, B.Generation, B.Energy})
            D.Int32(V);
        for (int K = 1; K <= GeneCount; ++K)
            D.Int32(B.Genes[K]);
    }
    return D.Value;
}

// Every pixel, row by row, as its red, green and blue bytes (the order of a PNG row).
inline std::uint64_t PictureDigest(const TFieldPicture& Picture) {
    TDigest D;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            const TColor C = Picture.Pixel(X, Y);
            D.Byte(RedOf(C));
            D.Byte(GreenOf(C));
            D.Byte(BlueOf(C));
        }
    return D.Value;
}

} // namespace wimmelfeld::test

/*
 * Hashes the field picture with 64-bit FNV-1a over each pixel's red, green and blue bytes, row by
 * row, and returns it as fixed-width hex.
 */
#include "PictureDigest.h"

#include <cstdint>

namespace wimmelfeld {

namespace {

constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

std::string HexOf(std::uint64_t Value) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string Text(16, '0');
    // Fills from the last digit back, four bits at a time, so leading zeros stay: 0x1f gives
    // fourteen '0's then "1f".
    for (int I = 15; I >= 0; --I, Value >>= 4)
        Text[std::size_t(I)] = Digits[Value & 15];
    return Text;
}

} // namespace

std::string PictureDigest(const TFieldPicture& Picture) {
    std::uint64_t Hash = FnvOffset;
    for (int Y = 0; Y < FieldHeight; ++Y)
        for (int X = 0; X < FieldWidth; ++X) {
            const TColor C = Picture.Pixel(X, Y);
            for (const std::uint8_t Byte : {RedOf(C), GreenOf(C), BlueOf(C)}) {
                // XOR before multiplying is FNV-1a's order; swapping the two steps changes every
                // stored digest.
                Hash ^= Byte;
                Hash *= FnvPrime;
            }
        }
    return HexOf(Hash);
}

} // namespace wimmelfeld

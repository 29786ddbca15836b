/*
 * Takes a PNG's bytes after the signature apart into chunks of type and data, and joins such
 * chunks back into bytes. Each chunk is framed by twelve bytes: a big-endian length before the
 * type and a CRC after the data. ReadWord and AppendWord handle the big-endian words. The split
 * never checks the CRCs it reads, and the join writes new ones with zlib's crc32, so splitting and
 * then joining makes every checksum right.
 */
#include "PngChunks.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace wimmelfeld::test {

namespace {

// A chunk's length and its CRC are 4-byte big-endian words.
std::uint32_t ReadWord(std::string_view Bytes, std::size_t At) {
    std::uint32_t Value = 0;
    for (std::size_t I = 0; I < 4; ++I)
        Value = Value << 8 | std::uint8_t(Bytes[At + I]);
    return Value;
}

void AppendWord(std::string& Out, std::uint32_t Value) {
    for (int Shift = 24; Shift >= 0; Shift -= 8)
        Out.push_back(char(Value >> Shift));
}

} // namespace

bool SplitPngChunks(std::string_view Png, std::vector<TChunk>& Chunks) {
    if (Png.size() < PngSignature.size())
        return false;
    std::size_t At = PngSignature.size();
    // Each chunk: its length, its type, its data, its CRC.
    while (At + 12 <= Png.size()) {
        const std::uint32_t Length = ReadWord(Png, At);
        // The loop guarantees at least twelve bytes remain, so this subtraction cannot wrap,
        // whereas At + 12 + Length could overflow for a length near 2^32.
        if (Length > Png.size() - At - 12)
            return false;
        Chunks.push_back(
            {std::string(Png.substr(At + 4, 4)), std::string(Png.substr(At + 8, Length))});
        At += 12 + Length;
    }
    // One to eleven stray bytes after the last whole chunk fail the split.
    return At == Png.size();
}

std::string JoinPngChunks(std::string_view Signature, const std::vector<TChunk>& Chunks) {
    std::string Bytes(Signature);
    for (const TChunk& Chunk : Chunks) {
        AppendWord(Bytes, std::uint32_t(Chunk.Data.size()));
        const std::string Body = Chunk.Type + Chunk.Data;
        Bytes += Body;
        AppendWord(Bytes, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(Body.data()),
                                              uInt(Body.size()))));
    }
    return Bytes;
}

} // namespace wimmelfeld::test
